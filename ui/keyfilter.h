#pragma once

#include <QChar>
#include <QString>

#include <optional>

namespace ui {

// What the key-press handler of the three number fields sees when a character arrives.
struct KeyState {
    QString text;            // the field's text
    int caret = 0;           // selection start, or the caret position without a selection
    int selected = 0;        // selection length, 0 without a selection
    bool readOnly = false;   // the computed field: its result is never rewritten by typing
};

// What the handler does with the key. Beep means beep and consume; a consumed key never
// reaches the field. newText is set only when it differs from the field's text, because
// writing an identical text must change nothing, and QLineEdit::setText() would still move
// the caret to the end. Write newText first, then place the caret if newCaret is set.
struct KeyDecision {
    enum class Action { LetThrough, Consume, Beep };
    Action action = Action::LetThrough;
    QChar key;                       // the key to deliver when let through: ',' arrives as '.'
    std::optional<QString> newText;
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
KeyDecision decideNumericKey(const KeyState &state, QChar key);

} // namespace ui
