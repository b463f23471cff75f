#pragma once

#include "toolkit/host.h"

#include <QClipboard>
#include <QLineEdit>

#include <functional>

namespace toolkit {

// A single-line edit field with four named events: onChange, run synchronously inside
// whatever call changed the text (never for an identical text); onKeyPress, which sees each
// piece of typing before the field does (a key's character, or what an input method or a
// compose sequence commits, one or more UTF-16 units) and may rewrite it, or take it by
// clearing it, so that the field never sees it; onPaste, which receives every paste and
// drop with where it lands and puts it in itself; and onWrite, which receives every write
// from outside the keyboard (an assistive technology setting, inserting, replacing or
// deleting text; a deletion is an empty text) and decides on it. Without onPaste the field
// inserts the text as it is; without onWrite a write goes in as a paste. Keys that type no character (arrows, Home, End, Delete, Shift selections) go
// straight to the field. A read-only field takes no paste or drop, and no typing reaches its
// text except through the handler.
class Edit : public QLineEdit
{
public:
    Edit(Host &host, QWidget *parent);

    std::function<void(Edit &sender)> onChange;
    std::function<void(Edit &sender, QString &typed)> onKeyPress;
    std::function<void(Edit &sender, const QString &text, int caret, int selected)> onPaste;
    std::function<void(Edit &sender, const QString &text, int caret, int selected)> onWrite;

    // While one lives, the field's text changes raise no onChange (Qt's own textChanged still
    // goes out): for writing back a state that the handlers have already worked out.
    class QuietChanges
    {
    public:
        explicit QuietChanges(Edit &edit) : m_edit(edit), m_was(edit.m_quiet) { edit.m_quiet = true; }
        ~QuietChanges() { m_edit.m_quiet = m_was; }
        QuietChanges(const QuietChanges &) = delete;
        QuietChanges &operator=(const QuietChanges &) = delete;

    private:
        Edit &m_edit;
        bool m_was;
    };

    void setTextColor(const QColor &color);
    QColor textColor() const;
    void setBackgroundColor(const QColor &color);
    QColor backgroundColor() const;

    int selectionLength() const { return selectedText().size(); }
    // Start of the selection, or the caret position when nothing is selected.
    int selectionStartOrCaret() const { return hasSelectedText() ? selectionStart() : cursorPosition(); }

    // A paste from the clipboard, or from the X selection as a middle click pastes, through
    // onPaste. It hides QLineEdit::paste(), which would put the text in untouched.
    void paste(QClipboard::Mode mode = QClipboard::Clipboard);
    // Text dropped or pasted at `caret`, replacing `selected` characters, through onPaste.
    void pasteText(const QString &text, int caret, int selected);
    // A write from outside the keyboard: `text` over `selected` characters at `caret`,
    // through onWrite.
    void write(const QString &text, int caret, int selected);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    // Runs onKeyPress; true when the (perhaps rewritten) text is to go in as typed, false when
    // the handler took it (cleared it) or failed.
    bool letThrough(QString &typed);

    Host &m_host;
    bool m_quiet = false;
};

// The text a key press types, empty for keys that type none. Control characters count
// (Backspace and Ctrl+H are 8, Enter 13, Escape 27); Delete (127), Tab and anything typed
// with Alt or Meta held do not. A character outside the Basic Multilingual Plane is two
// UTF-16 units.
QString typedText(const QKeyEvent &event);

// The field's context menu, in Qt's words (and so in the language of its translation),
// offering only what works in a field whose key rules refuse every Ctrl+letter: Cut, Copy,
// Paste (through the field's own paste), Delete and Select All, with no shortcuts shown and
// no Undo or Redo, which could bring back a text the rules never allowed; a read-only field
// offers Copy and Select All.
QMenu *createFieldContextMenu(Edit &edit);

} // namespace toolkit
