#include "ui/keyfilter.h"

namespace ui {

namespace {

constexpr char16_t kBackspace = 8;   // also what Ctrl+H types

// Only the ASCII digits: QChar::isDigit() would let other scripts' digits in, which the
// number reader then stops at.
bool isAsciiDigit(QChar key)
{
    return key >= u'0' && key <= u'9';
}

// A rewrite of the field: in the read-only field nothing is written and the key just
// disappears, so typing can never leave a result there that was not computed.
KeyDecision rewrite(const KeyState &state, QChar key, const QString &text,
                    std::optional<int> caret)
{
    KeyDecision decision;
    decision.action = KeyDecision::Action::Consume;
    decision.key = key;
    if (state.readOnly)
        return decision;
    if (text != state.text)
        decision.newText = text;
    decision.newCaret = caret;
    return decision;
}

KeyDecision beep(QChar key)
{
    KeyDecision decision;
    decision.action = KeyDecision::Action::Beep;
    decision.key = key;
    return decision;
}

} // namespace

KeyDecision decideNumericKey(const KeyState &state, QChar key)
{
    if (key == u',')
        key = u'.';

    const QString &text = state.text;
    const int length = int(text.size());
    const int pointPos = int(text.indexOf(u'.')) + 1;   // counted from 1, 0 without a point
    const bool isDigit = isAsciiDigit(key);
    bool refused = false;

    if (isDigit || key == u'.') {
        if (key == u'.' && pointPos > 0)
            refused = true;
        // Only typing behind the point is limited: a point put in front of existing digits
        // may leave more than four after it.
        if (pointPos > 0 && pointPos <= state.caret && length - pointPos >= 4)
            return beep(key);
        if (state.selected == length && isDigit)
            return rewrite(state, key, QString(key), 1);
        if (!refused && text == u"0") {
            if (isDigit)
                return rewrite(state, key, QString(key), 1);   // the zero does not stay in front
            if (state.caret == 0)
                return rewrite(state, key, QStringLiteral("0."), 2);
            // A point behind the zero is ordinary typing.
        }
    } else {
        refused = true;
    }

    if (refused && key != kBackspace)
        return beep(key);

    // Backspace never empties the field, and a point over the whole text or into an empty
    // field stands for "0". Where the caret goes after this write is up to the field.
    if ((key == kBackspace && length == 1) || state.selected == length)
        return rewrite(state, key, QStringLiteral("0"), std::nullopt);

    KeyDecision decision;
    decision.key = key;
    return decision;
}

} // namespace ui
