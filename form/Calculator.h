#pragma once

#include "form/rules.h"

#include <string>
#include <string_view>

namespace form {

// The whole form as state: the one place where the form's behaviour lives, for every face.
// Every change runs the whole cascade at once: the change itself, the recalculation, the
// result written in answer and its own change notification, the empty-input rule. Each
// call returns nothing more than the key's action; the face then reads all three texts,
// carets, read-only states and colours back and shows them.
class Calculator
{
public:
    explicit Calculator(std::u16string decimalSeparator = u".", Language language = Language::Czech);

    calc::TCalcVariant variant() const { return m_variant; }
    const std::u16string &text(Field field) const { return m_fields[int(field)].text; }
    bool readOnly(Field field) const { return m_look.readOnly[int(field)]; }
    Rgb colour(Field field) const { return m_look.colour[int(field)]; }
    // The fields' background: the window's until the first computation, then white.
    bool whiteBackground() const { return m_white; }
    // Where the caret of the field stands: the caret (selection start) the face reported
    // with its last call about the field, moved as the change moved it; a computed result is
    // shown from its beginning, so its caret stands at 0. After a Beep, or typing swallowed
    // by the read-only field, nothing changed: the face may keep its own selection.
    int caret(Field field) const { return m_fields[int(field)].caret; }

    // The language of the computed field's words ("CHYBA" in Czech, "ERROR" in English) and
    // of the announcements. A change rewrites a word the computed field shows; a number stays.
    Language language() const { return m_language; }
    void setLanguage(Language language);
    // Whether the computed field shows a number, rather than one of the model's words or
    // nothing.
    bool resultIsNumber() const;
    // What the computed field shows when it is not empty: a number or which word.
    calc::TResultKind resultKind() const { return m_resultKind; }

    // The separator of results from the next computation on.
    const std::u16string &decimalSeparator() const { return m_separator; }
    void setDecimalSeparator(std::u16string separator) { m_separator = std::move(separator); }

    // What became of a piece of typing. On Beep the face sounds the refusal tone. When
    // keepSelection is set the typing moved nothing (a refusal, or a key the computed field
    // swallows): the face leaves its own selection as it is rather than placing the caret.
    struct KeyAnswer {
        KeyDecision::Action action;
        bool keepSelection;
        bool beep() const { return action == KeyDecision::Action::Beep; }
    };

    // One piece of typing (one key's character, or a composed or input-method commit of one
    // or more UTF-16 units; Backspace as u"\b", which is also what Ctrl+H types) into a
    // field with the caret and selection it had. Every other control character (Enter,
    // Escape, Ctrl with a letter: Ctrl+A, C, V, X included) is refused like a letter.
    KeyAnswer type(Field field, std::u16string_view typed, int caret, int selected);
    // An edit that types no character (Delete, Cut, ...): the field's new text and caret.
    // The read-only field keeps its text.
    void edited(Field field, std::u16string_view newText, int caret);
    // A paste or drop at the caret, over the selection. The read-only field ignores it.
    void paste(Field field, std::u16string_view clipboard, int caret, int selected);
    // A write from outside the keyboard: an assistive technology, dictation, an on-screen
    // keyboard or a script setting the field. `text` replaces `selected` units at `caret`.
    // Only what the write changes meets the rule: the units it has in common with the text
    // it replaces, at either end, stay as the field had them (a tool that rewrites the whole
    // field to add one digit adds that digit). What it inserts is refused whole if it holds
    // anything but digits, a point or a comma, as the keys would refuse it, and so is every
    // write into the computed field; otherwise it goes in as a paste goes (the comma mended)
    // and is recalculated. An empty text deletes. Returns whether it was taken; a refused
    // write changes nothing.
    bool write(Field field, std::u16string_view text, int caret, int selected);
    // The same rule for a face that learns only the field's whole new text.
    bool writeText(Field field, std::u16string_view newText);
    // A click on a variant's radio button or caption: nothing when it is the current one.
    void selectVariant(calc::TCalcVariant variant);

    // What to say once typing pauses (the face times the pause): the announcement of the
    // computed field when its text changed since the last call, otherwise nothing, so that
    // a result is said once however many keystrokes led to it.
    std::u16string takeAnnouncement();

private:
    struct Entry {
        std::u16string text;
        int caret = 0;
    };

    Entry &at(Field field) { return m_fields[int(field)]; }
    FieldTexts texts() const;
    // The program sets a field's text: a different text raises the change notification at
    // once, an identical one nothing. The caret goes to the end, as a line edit puts it.
    void setText(Field field, std::u16string text);
    // The user changed a field's text directly (typing let through, a paste, Delete).
    void userChanged(Field field, std::u16string text, int caret);
    void changed(Field field);

    calc::TCalcVariant m_variant = calc::cvT1T2;
    VariantLook m_look;
    Entry m_fields[3];
    std::u16string m_separator;
    bool m_white = false;
    bool m_resultChanged = false;
    Language m_language;
    calc::TResultKind m_resultKind = calc::rkNumber;   // of the computed field's last result
};

} // namespace form
