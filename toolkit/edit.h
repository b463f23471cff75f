#pragma once

#include "toolkit/host.h"

#include <QLineEdit>

#include <functional>

namespace toolkit {

// A single-line edit field with two named events: onChange, run synchronously inside
// whatever call changed the text (never for an identical text), and onKeyPress, which sees
// each typed character before the field does and may rewrite it, or consume it by throwing
// SilentAbort. Keys that type no character (arrows, Home, End, Delete, Shift selections)
// go straight to the field.
class Edit : public QLineEdit
{
public:
    Edit(Host &host, QWidget *parent);

    std::function<void(Edit &sender)> onChange;
    std::function<void(Edit &sender, QChar &key)> onKeyPress;

    void setTextColor(const QColor &color);
    QColor textColor() const;
    void setBackgroundColor(const QColor &color);
    QColor backgroundColor() const;

    int selectionLength() const { return selectedText().size(); }
    // Start of the selection, or the caret position when nothing is selected.
    int selectionStartOrCaret() const { return hasSelectedText() ? selectionStart() : cursorPosition(); }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    Host &m_host;
};

// The one character a key press types, or a null QChar for keys that type none.
// Control characters count (Backspace and Ctrl+H are 8, Enter 13, Escape 27);
// Delete (127) and anything typed with Alt or Meta held do not.
QChar typedCharacter(const QKeyEvent &event);

} // namespace toolkit
