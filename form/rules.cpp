#include "form/rules.h"

#include "calc/EfficiencyModel.h"
#include "form/panel.h"
#include "form/utf.h"

#include <algorithm>

namespace form {

namespace {

constexpr char16_t kBackspace = 8;   // also what Ctrl+H types

// The length of the character that starts at `at`: two units for a surrogate pair.
std::size_t characterLength(std::u16string_view text, std::size_t at)
{
    if (at + 1 < text.size() && isHighSurrogate(text[at]) && isLowSurrogate(text[at + 1]))
        return 2;
    return 1;
}

// Where the character before `caret` starts, which backspace deletes: both halves of a
// surrogate pair go together. `caret` is above 0.
std::size_t characterStartBefore(std::u16string_view text, std::size_t caret)
{
    std::size_t from = caret - 1;
    if (from > 0 && isLowSurrogate(text[from]) && isHighSurrogate(text[from - 1]))
        --from;
    return from;
}

// Only the ASCII digits: other scripts' digits would be let in, which the number reader
// then stops at.
bool isAsciiDigit(char16_t key)
{
    return key >= u'0' && key <= u'9';
}

// What the rules need to know of a field. Facts rather than the text, so that a long commit
// can be decided character by character without copying the text at every step.
struct Facts {
    int length = 0;
    int pointPos = 0;          // the first point counted from 1, 0 without a point
    bool loneZero = false;     // the text is exactly "0"
    int caret = 0;
    int selected = 0;
};

// What one character does: refused, let through (rewritten: ',' as '.'), or a rewrite of the
// whole field to `text` with the caret perhaps placed.
struct Outcome {
    enum class Kind { Beep, LetThrough, Rewrite } kind;
    char16_t key;
    std::u16string_view text = {};
    std::optional<int> caret = {};
};

Outcome decideKey(const Facts &field, char16_t key)
{
    if (key == u',')
        key = u'.';

    static constexpr char16_t kDigits[] = u"0123456789";
    const bool isDigit = isAsciiDigit(key);
    bool refused = false;

    if (isDigit || key == u'.') {
        if (key == u'.' && field.pointPos > 0)
            refused = true;
        // Only typing behind the point is limited: a point put in front of existing digits
        // may leave more than four after it.
        if (field.pointPos > 0 && field.pointPos <= field.caret && field.length - field.pointPos >= 4)
            return {Outcome::Kind::Beep, key};
        const std::u16string_view digit(kDigits + (key - u'0'), 1);
        if (field.selected == field.length && isDigit)
            return {Outcome::Kind::Rewrite, key, digit, 1};
        if (!refused && field.loneZero) {
            if (isDigit)
                return {Outcome::Kind::Rewrite, key, digit, 1};   // no zero stays in front
            if (field.caret == 0)
                return {Outcome::Kind::Rewrite, key, u"0.", 2};
            // A point behind the zero is ordinary typing.
        }
    } else {
        refused = true;
    }

    if (refused && key != kBackspace)
        return {Outcome::Kind::Beep, key};

    // Backspace never empties the field, and a point over the whole text or into an empty
    // field stands for "0". Where the caret goes after this write is up to the field.
    if ((key == kBackspace && field.length == 1) || field.selected == field.length)
        return {Outcome::Kind::Rewrite, key, u"0"};

    return {Outcome::Kind::LetThrough, key};
}

KeyDecision beep(std::u16string_view key)
{
    KeyDecision decision;
    decision.action = KeyDecision::Action::Beep;
    decision.key = std::u16string(key);
    return decision;
}

KeyDecision decideOneUnit(const KeyState &state, char16_t key)
{
    const std::u16string &text = state.text;
    const std::size_t point = text.find(u'.');
    const Facts facts{int(text.size()), point == std::u16string::npos ? 0 : int(point) + 1,
                      text == u"0", state.caret, state.selected};
    const Outcome outcome = decideKey(facts, key);

    KeyDecision decision;
    decision.key = std::u16string(1, outcome.key);
    switch (outcome.kind) {
    case Outcome::Kind::Beep:
        decision.action = KeyDecision::Action::Beep;
        break;
    case Outcome::Kind::LetThrough:
        break;
    case Outcome::Kind::Rewrite:
        // In the read-only field nothing is written and the key just disappears, so typing
        // can never leave a result there that was not computed.
        decision.action = KeyDecision::Action::Consume;
        if (state.readOnly)
            break;
        if (outcome.text != text)
            decision.newText = std::u16string(outcome.text);
        decision.newCaret = outcome.caret;
        break;
    }
    return decision;
}

// Several characters at once: typed one by one, all or nothing. The field is kept as the
// text before the caret, which typing extends and backspace shortens, and the text after
// it, which stays put; so each character costs the same however long the field is.
KeyDecision decideCommit(const KeyState &state, std::u16string_view typed)
{
    if (typed.size() > std::size_t(kMaxLength))
        return beep(typed);   // more than a field holds: no typing brings that much

    // The first character may replace a selection; after it nothing is selected.
    std::u16string before;
    std::u16string after;
    int selected = 0;
    {
        const int length = int(state.text.size());
        const int caret = std::clamp(state.caret, 0, length);
        selected = std::clamp(state.selected, 0, length - caret);
        before = state.text.substr(0, std::size_t(caret));
        after = state.text.substr(std::size_t(caret));
    }
    // Only the first point counts; when it goes, the next one (a paste may have put several
    // in) takes its place.
    const auto pointIn = [](const std::u16string &part, std::size_t from) {
        const std::size_t point = part.find(u'.', from);
        return point == std::u16string::npos ? -1 : int(point);
    };
    int pointBefore = pointIn(before, 0);   // index in `before`, -1 without
    int pointAfter = pointIn(after, 0);     // index in `after`
    std::size_t afterStart = 0;          // characters of `after` deleted by a selection

    for (std::size_t at = 0; at < typed.size();) {
        const std::size_t length = characterLength(typed, at);
        if (length == 2)
            return beep(typed);   // a character outside the Basic Multilingual Plane
        const char16_t key = typed[at++];

        const int tail = int(after.size() - afterStart);
        const int caret = int(before.size());
        Facts facts{caret + tail, 0, false, caret, selected};
        if (pointBefore >= 0)
            facts.pointPos = pointBefore + 1;
        else if (pointAfter >= int(afterStart))
            facts.pointPos = caret + (pointAfter - int(afterStart)) + 1;
        facts.loneZero = facts.length == 1 && (caret == 1 ? before : after.substr(afterStart)) == u"0";

        const Outcome outcome = decideKey(facts, key);
        switch (outcome.kind) {
        case Outcome::Kind::Beep:
            return beep(typed);
        case Outcome::Kind::Rewrite:
            if (state.readOnly)
                break;
            // A write without a caret of its own leaves it at the end, as setText() does.
            before = outcome.text.substr(0, std::size_t(outcome.caret.value_or(int(outcome.text.size()))));
            after = outcome.text.substr(before.size());
            afterStart = 0;
            pointBefore = pointIn(before, 0);
            pointAfter = pointIn(after, 0);
            break;
        case Outcome::Kind::LetThrough:
            if (state.readOnly)
                break;
            if (selected > 0) {
                afterStart += std::size_t(selected);
                if (pointAfter >= 0 && pointAfter < int(afterStart))
                    pointAfter = pointIn(after, afterStart);   // a pasted text may hold more
                if (outcome.key == kBackspace)
                    break;
            } else if (outcome.key == kBackspace) {
                if (!before.empty()) {
                    const std::size_t from = characterStartBefore(before, before.size());
                    before.resize(from);
                    if (pointBefore >= int(from))
                        pointBefore = pointIn(before, 0);
                }
                break;
            }
            if (outcome.key == u'.')
                pointBefore = int(before.size());   // let through only where no point stands
            before += outcome.key;
            break;
        }
        if (!state.readOnly)
            selected = 0;   // a read-only field keeps its selection: nothing was typed
    }

    KeyDecision decision;
    decision.action = KeyDecision::Action::Consume;
    decision.key = std::u16string(typed);
    if (state.readOnly)
        return decision;
    const int caret = int(before.size());
    std::u16string text = std::move(before);
    text.append(after, afterStart);
    if (text != state.text)
        decision.newText = std::move(text);
    if (decision.newText || caret != state.caret)
        decision.newCaret = caret;
    return decision;
}

} // namespace

KeyDecision decideNumericKey(const KeyState &state, std::u16string_view typed)
{
    if (typed.size() == 1)
        return decideOneUnit(state, typed.front());
    if (typed.size() == 2 && characterLength(typed, 0) == 2)
        return beep(typed);   // one character outside the Basic Multilingual Plane: no digit
    return decideCommit(state, typed);
}

FieldState letThrough(const KeyState &state, std::u16string_view key)
{
    FieldState field{state.text, state.caret};
    if (state.readOnly)
        return field;
    const auto caret = std::size_t(std::clamp(state.caret, 0, int(field.text.size())));
    const auto selected = std::size_t(std::clamp(state.selected, 0, int(field.text.size() - caret)));
    if (selected > 0) {
        field.text.erase(caret, selected);
        if (key == std::u16string_view(u"\b"))
            return field;
    } else if (key == std::u16string_view(u"\b")) {
        if (caret > 0) {
            const std::size_t from = characterStartBefore(field.text, caret);
            field.text.erase(from, caret - from);
            field.caret = int(from);
        }
        return field;
    }
    field.text.insert(caret, key);
    field.caret = int(caret + key.size());
    return field;
}

std::u16string pastedText(std::u16string_view clipboard)
{
    std::u16string text;
    text.reserve(clipboard.size());
    for (char16_t unit : clipboard) {
        if (unit == u'\n' || unit == u'\r')
            continue;
        text += unit == u',' ? u'.' : unit;
    }
    return text;
}

const std::u16string &textOf(const FieldTexts &texts, Field field)
{
    switch (field) {
    case Field::T1: return texts.t1;
    case Field::T2: return texts.t2;
    case Field::E: return texts.e;
    }
    return texts.e;
}

std::optional<std::u16string> recalculatedResult(calc::TCalcVariant variant, Field changed,
                                                 const FieldTexts &texts,
                                                 std::u16string_view decimalSeparator)
{
    if (auto result = recalculated(variant, changed, texts, decimalSeparator, Language::Czech))
        return std::move(result->text);
    return std::nullopt;
}

std::optional<Result> recalculated(calc::TCalcVariant variant, Field changed, const FieldTexts &texts,
                                   std::u16string_view decimalSeparator, Language language)
{
    if (changed == variantFields(variant).result)
        return std::nullopt;   // a change of the result never recomputes
    const auto read = [](const std::u16string &text) { return calc::ReadFieldValue(toUtf8(text)); };
    calc::TEvaluation evaluation = calc::Evaluate(variant, read(texts.t1), read(texts.t2), read(texts.e),
                                                  toUtf8(decimalSeparator));
    if (evaluation.kind == calc::rkNumber)
        return Result{evaluation.kind, toUtf16(evaluation.digits)};
    return Result{evaluation.kind, std::u16string(resultWord(evaluation.kind, language))};
}

std::u16string_view resultWord(calc::TResultKind kind, Language language)
{
    switch (kind) {
    case calc::rkImpossible: return translate(language, words::kImpossible);
    case calc::rkZeroKelvin: return translate(language, words::kZeroKelvin);
    case calc::rkError:
    case calc::rkNumber: break;
    }
    return translate(language, words::kError);
}

bool inputMissing(calc::TCalcVariant variant, const FieldTexts &texts)
{
    const VariantFields fields = variantFields(variant);
    return textOf(texts, fields.firstInput).empty() || textOf(texts, fields.secondInput).empty();
}

VariantLook variantLook(calc::TCalcVariant variant)
{
    const Field result = variantFields(variant).result;
    VariantLook look{};
    for (Field f : {Field::T1, Field::T2, Field::E}) {
        look.readOnly[int(f)] = f == result;
        look.colour[int(f)] = f == result ? kRed : kBlack;
    }
    return look;
}

std::u16string announcement(Field result, std::u16string_view text, bool number, Language language)
{
    if (text.empty())
        return {};
    const std::u16string_view name = translate(language, panel::quantity(result).name);
    if (!number)
        return fill(translate(language, words::kSaysWord), {{u"quantity", name}, {u"word", text}});
    const Message unit = result == Field::E ? words::kPercent : words::kKelvin;
    return fill(translate(language, words::kSaysNumber),
                {{u"quantity", name}, {u"value", text}, {u"unit", translate(language, unit)}});
}

} // namespace form
