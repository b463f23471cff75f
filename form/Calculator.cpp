#include "form/Calculator.h"

#include <algorithm>

namespace form {

Calculator::Calculator(std::u16string decimalSeparator, Language language)
    : m_look(variantLook(calc::cvT1T2)), m_separator(std::move(decimalSeparator)), m_language(language)
{
}

void Calculator::setLanguage(Language language)
{
    m_language = language;
    Entry &result = at(variantFields(m_variant).result);
    if (!result.text.empty() && m_resultKind != calc::rkNumber) {
        result.text = resultWord(m_resultKind, language);
        result.caret = 0;
    }
}

bool Calculator::resultIsNumber() const
{
    return m_resultKind == calc::rkNumber && !text(variantFields(m_variant).result).empty();
}

FieldTexts Calculator::texts() const
{
    return {m_fields[int(Field::T1)].text, m_fields[int(Field::T2)].text, m_fields[int(Field::E)].text};
}

void Calculator::setText(Field field, std::u16string text)
{
    Entry &state = at(field);
    if (state.text == text)
        return;
    state.text = std::move(text);
    state.caret = int(state.text.size());
    if (field == variantFields(m_variant).result)
        m_resultChanged = true;
    changed(field);
}

void Calculator::userChanged(Field field, std::u16string text, int caret)
{
    Entry &state = at(field);
    const bool differs = state.text != text;
    state.text = std::move(text);
    state.caret = std::clamp(caret, 0, int(state.text.size()));
    if (differs)
        changed(field);
}

// The change notification: a change of an input recomputes the result, and whichever field
// changed, a missing input empties the result. Writing the result raises the notification
// again for the result field, where only the empty-input rule runs; so it nests at most two
// levels deep, as on the desktop.
void Calculator::changed(Field field)
{
    const Field result = variantFields(m_variant).result;
    if (auto computed = recalculated(m_variant, field, texts(), m_separator, m_language)) {
        m_white = true;
        m_resultKind = computed->kind;
        setText(result, std::move(computed->text));
        at(result).caret = 0;   // a long result shows its first digits
    }
    if (inputMissing(m_variant, texts()))
        setText(result, u"");
}

Calculator::KeyAnswer Calculator::type(Field field, std::u16string_view typed, int caret, int selected)
{
    Entry &state = at(field);
    const int length = int(state.text.size());
    caret = std::clamp(caret, 0, length);
    selected = std::clamp(selected, 0, length - caret);
    state.caret = caret;   // where the face had it, unless the typing moves it
    const KeyState key{state.text, caret, selected, readOnly(field)};
    const KeyDecision decision = decideNumericKey(key, typed);
    const std::u16string before = decision.action == KeyDecision::Action::Beep ? std::u16string() : state.text;
    switch (decision.action) {
    case KeyDecision::Action::Beep:
        break;
    case KeyDecision::Action::Consume:
        if (decision.newText)
            setText(field, *decision.newText);
        if (decision.newCaret)
            at(field).caret = std::clamp(*decision.newCaret, 0, int(at(field).text.size()));
        break;
    case KeyDecision::Action::LetThrough:
        if (!key.readOnly) {
            FieldState after = letThrough(key, decision.key);
            userChanged(field, std::move(after.text), after.caret);
        }
        break;
    }
    const bool unmoved = decision.action == KeyDecision::Action::Beep
                         || (at(field).text == before && at(field).caret == caret);
    return {decision.action, unmoved};
}

void Calculator::edited(Field field, std::u16string_view newText, int caret)
{
    if (readOnly(field)) {
        at(field).caret = std::clamp(caret, 0, int(at(field).text.size()));
        return;
    }
    userChanged(field, std::u16string(newText), caret);
}

void Calculator::paste(Field field, std::u16string_view clipboard, int caret, int selected)
{
    const std::u16string &text = at(field).text;
    const int length = int(text.size());
    caret = std::clamp(caret, 0, length);
    selected = std::clamp(selected, 0, length - caret);
    if (readOnly(field)) {
        at(field).caret = caret;
        return;
    }
    std::u16string pasted = pastedText(clipboard);
    // Like a line edit, the field takes no more than it holds; the rest of the paste is lost.
    const std::size_t room = std::size_t(std::max(0, kMaxLength - (length - selected)));
    if (pasted.size() > room)
        pasted.resize(room);
    std::u16string after = text.substr(0, std::size_t(caret)) + pasted
                           + text.substr(std::size_t(caret + selected));
    userChanged(field, std::move(after), caret + int(pasted.size()));
}

bool Calculator::write(Field field, std::u16string_view text, int caret, int selected)
{
    const std::u16string &was = at(field).text;
    const int length = int(was.size());
    caret = std::clamp(caret, 0, length);
    selected = std::clamp(selected, 0, length - caret);
    const std::u16string_view replaced = std::u16string_view(was).substr(std::size_t(caret), std::size_t(selected));
    // The change is one run of removed units and one of inserted ones, found by what the
    // old and the new text share at their start and then at their end.
    const std::size_t most = std::min(text.size(), replaced.size());
    std::size_t prefix = 0;
    while (prefix < most && text[prefix] == replaced[prefix])
        ++prefix;
    std::size_t suffix = 0;
    while (suffix < most - prefix && text[text.size() - 1 - suffix] == replaced[replaced.size() - 1 - suffix])
        ++suffix;
    const std::u16string_view inserted = text.substr(prefix, text.size() - prefix - suffix);
    const bool number = std::all_of(inserted.begin(), inserted.end(), [](char16_t c) {
        return (c >= u'0' && c <= u'9') || c == u'.' || c == u',';
    });
    if (readOnly(field) || !number)
        return false;
    paste(field, inserted, caret + int(prefix), int(replaced.size() - prefix - suffix));
    return true;
}

bool Calculator::writeText(Field field, std::u16string_view newText)
{
    if (newText == text(field))
        return true;
    return write(field, newText, 0, int(text(field).size()));
}

void Calculator::selectVariant(calc::TCalcVariant variant)
{
    if (variant == m_variant)
        return;
    m_variant = variant;
    const VariantLook look = variantLook(variant);
    for (int f = 0; f < 3; ++f)
        m_look.readOnly[f] = look.readOnly[f];
    // Each emptying runs the recalculation under the new variant; all end empty.
    for (Field field : kEmptyingOrder)
        setText(field, u"");
    for (int f = 0; f < 3; ++f)
        m_look.colour[f] = look.colour[f];
}

std::u16string Calculator::takeAnnouncement()
{
    if (!m_resultChanged)
        return {};
    m_resultChanged = false;
    const Field result = variantFields(m_variant).result;
    return announcement(result, text(result), resultIsNumber(), m_language);
}

} // namespace form
