#pragma once

// The rules of the calculator's three fields, free of any toolkit: what a piece of typing
// does to a field, what a paste puts in, which field a variant computes and when, and what a
// variant switch sets. Every face (the desktop window, the web page and carnot.exe) runs
// them through form::Calculator and only shows its answers. Texts are UTF-16, as text
// fields hold them, so carets and lengths count the same units on every face.

#include "calc/Variant.h"
#include "form/words.h"

#include <optional>
#include <string>
#include <string_view>

namespace form {

enum class Field { T1, T2, E };

// Which field a variant computes and which two it reads.
//   cvT1T2 -> result E,  inputs T1, T2
//   cvT1E  -> result T2, inputs T1, E
//   cvT2E  -> result T1, inputs T2, E
struct VariantFields {
    Field result;
    Field firstInput;
    Field secondInput;
};

constexpr VariantFields variantFields(calc::TCalcVariant variant)
{
    switch (variant) {
    case calc::cvT1E:
        return {Field::T2, Field::T1, Field::E};
    case calc::cvT2E:
        return {Field::T1, Field::T2, Field::E};
    case calc::cvT1T2:
        break;
    }
    return {Field::E, Field::T1, Field::T2};
}

// The field as a piece of typing finds it.
struct KeyState {
    std::u16string text;     // the field's text
    int caret = 0;           // selection start, or the caret position without a selection
    int selected = 0;        // selection length, 0 without a selection
    bool readOnly = false;   // the computed field: its result is never rewritten by typing
};

// What to do with the typing. Beep means beep and consume; a consumed key never reaches
// the field. newText is set only when it differs from the field's text, because writing an
// identical text must change nothing (a toolkit's setText() would still move the caret).
// Write newText first, then place the caret if newCaret is set.
struct KeyDecision {
    enum class Action { LetThrough, Consume, Beep };
    Action action = Action::LetThrough;
    std::u16string key;                      // what to insert when let through: ',' as '.'
    std::optional<std::u16string> newText;
    std::optional<int> newCaret;
};

// Lets digits and one point into a number field, at most four characters after the point
// when typing behind it, and keeps a lone leading zero from sticking. Backspace (also
// Ctrl+H, character 8) never empties the field. In a read-only field the rules that would
// write a text consume the key silently instead; refused keys beep there too.
//   "" + '7'                     -> Consume, text "7", caret 1
//   "" + '.' or ','              -> Consume, text "0"
//   "12.3456", caret 7, + '1'    -> Beep
//   "12.3456", caret 0, + '9'    -> LetThrough '9'
//   "0", caret 0, + '.'          -> Consume, text "0.", caret 2
//   "0", caret 1, + '.'          -> LetThrough '.'
//   "5" + backspace              -> Consume, text "0"
//   "1.5" + '.', 'a', '-', Enter -> Beep
// What arrives as one piece of typing may be more than one UTF-16 unit: a character outside
// the Basic Multilingual Plane (a surrogate pair) is one character and refused like any
// letter. A commit of several characters at once (an input method, a compose sequence that
// yields more than one) counts as those characters typed one after another, all or nothing:
// if any of them would be refused, the whole commit beeps and nothing changes; otherwise it
// is consumed with the text and caret that typing them one by one leaves.
//   "" + "12"  -> Consume, text "12", caret 2      "5" + "1a" -> Beep
//   "" + u"😀"  -> Beep                             "" + ""    -> Consume, nothing written
KeyDecision decideNumericKey(const KeyState &state, std::u16string_view typed);

// What a field does with a key the rules let through: the key replaces the selection or is
// inserted at the caret; backspace deletes the selection or the character before the caret
// (both halves of a surrogate pair). A read-only field keeps its text.
struct FieldState {
    std::u16string text;
    int caret = 0;
};
FieldState letThrough(const KeyState &state, std::u16string_view key);

// The longest text a field holds, as in Qt's line edit; a paste beyond it is cut short.
inline constexpr int kMaxLength = 32767;

// A paste or drop goes straight into the field, and so to the recalculation, without the
// key rules; only the decimal comma becomes a point, so that what the field shows and what
// is computed agree ("93,73" would otherwise read as 93), and line breaks are dropped, as a
// single-line field drops them.
//   "93,73" -> "93.73"    "1,5e3\n" -> "1.5e3"    "abc" -> "abc"
std::u16string pastedText(std::u16string_view clipboard);

// The texts of the three fields as they stand.
struct FieldTexts {
    std::u16string t1, t2, e;
};
const std::u16string &textOf(const FieldTexts &texts, Field field);

// The recalculation after a change of `changed`: the text the computed field gets, or
// nothing when the changed field is the computed one (then only the empty-input rule
// applies). The decimal separator is that of the results; input is always read with a point.
//   cvT1T2, T1 "500" changed, T2 "300" -> "40.00"      cvT1T2, E changed -> nothing
std::optional<std::u16string> recalculatedResult(calc::TCalcVariant variant, Field changed,
                                                 const FieldTexts &texts,
                                                 std::u16string_view decimalSeparator);

// The same recalculation as a kind and the text in the pupil's language: the digits, or the
// model's word translated ("CHYBA" stays "CHYBA" in Czech, is "ERROR" in English).
struct Result {
    calc::TResultKind kind;
    std::u16string text;
};
std::optional<Result> recalculated(calc::TCalcVariant variant, Field changed, const FieldTexts &texts,
                                   std::u16string_view decimalSeparator, Language language);

// The word of a result kind other than a number, in the language.
std::u16string_view resultWord(calc::TResultKind kind, Language language);

// The empty-input rule: true when an input of the variant is empty; the result is emptied.
bool inputMissing(calc::TCalcVariant variant, const FieldTexts &texts);

// What a variant switch sets: read-only states first, then the fields are emptied in
// kEmptyingOrder (each emptying runs the recalculation under the new variant), then the
// text colours. The computed field is read-only and red, the two given ones black.
struct Rgb {
    unsigned char r, g, b;
    friend bool operator==(const Rgb &, const Rgb &) = default;
};
inline constexpr Rgb kRed{255, 0, 0};
inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kWhite{255, 255, 255};   // the fields' background after a computation

struct VariantLook {
    bool readOnly[3];    // indexed by Field
    Rgb colour[3];
};
VariantLook variantLook(calc::TCalcVariant variant);
inline constexpr Field kEmptyingOrder[3] = {Field::E, Field::T1, Field::T2};

// What a screen reader says of the computed field once typing pauses, the same on every
// face: the quantity as its caption names it and the field's text, a number with its unit,
// an error word after a colon. An empty field says nothing.
//   E, "50,00"      -> "Účinnost 50,00 %"      T2, "CHYBA"      -> "Chladič T₂: CHYBA"
//   T1, "300.00"    -> "Ohřívač T₁ 300.00 K"   T2, "0K - Nelze" -> "Chladič T₂: 0K - Nelze"
//   E, ""           -> ""
// `number` tells a number from a word (the kind the recalculation gave), in the language's
// words and order.
std::u16string announcement(Field result, std::u16string_view text, bool number,
                            Language language = Language::Czech);

} // namespace form
