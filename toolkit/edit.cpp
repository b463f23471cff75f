#include "toolkit/edit.h"

#include "toolkit/accessible.h"

#include <QAccessible>
#include <QAction>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>

namespace toolkit {

Edit::Edit(Host &host, QWidget *parent)
    : QLineEdit(parent), m_host(host)
{
    installAccessibility();
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (onChange && !m_quiet)
            runHandler(m_host, this, [this] { onChange(*this); });
    });
}

void Edit::setTextColor(const QColor &color)
{
    QPalette p = palette();
    p.setColor(QPalette::Text, color);
    setPalette(p);
}

QColor Edit::textColor() const
{
    return palette().color(QPalette::Text);
}

void Edit::setBackgroundColor(const QColor &color)
{
    QPalette p = palette();
    p.setColor(QPalette::Base, color);
    setPalette(p);
}

QColor Edit::backgroundColor() const
{
    return palette().color(QPalette::Base);
}

QString typedText(const QKeyEvent &event)
{
    const QString text = event.text();
    if (text.isEmpty() || event.key() == Qt::Key_Delete || event.key() == Qt::Key_Tab
        || event.key() == Qt::Key_Backtab)
        return {};
    if (event.modifiers() & (Qt::AltModifier | Qt::MetaModifier))
        return {};
    if (text == QStringLiteral("\x7f"))
        return {};
    return text;
}

bool Edit::letThrough(QString &typed)
{
    if (!onKeyPress)
        return true;
    return runHandler(m_host, this, [&] { onKeyPress(*this, typed); }) && !typed.isEmpty();
}

void Edit::keyPressEvent(QKeyEvent *event)
{
    QString typed = typedText(*event);
    if (typed.isEmpty()) {
        if (event->modifiers() & (Qt::AltModifier | Qt::MetaModifier)) {
            event->ignore();        // Alt+key belongs to the window (Alt+F4), never to the text
            return;
        }
        // Shift+Insert types nothing and pastes; Ctrl+V types a control character, which the
        // handler sees above like any other.
        if (event->matches(QKeySequence::Paste)) {
            // Ctrl+Shift+Insert pastes the X selection, as in QLineEdit itself.
            const bool selection = event->key() == Qt::Key_Insert
                                   && event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier);
            paste(selection ? QClipboard::Selection : QClipboard::Clipboard);
            return;
        }
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (!letThrough(typed))
        return;                 // consumed: the field never sees it
    // Backspace must reach the field as the Backspace key whether it came from that key
    // or from Ctrl+H; a single character is delivered as typed text, perhaps rewritten.
    if (typed == QStringLiteral("\b")) {
        QKeyEvent erase(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier, typed);
        QLineEdit::keyPressEvent(&erase);
        return;
    }
    if (isReadOnly())
        return;
    if (typed.size() == 1) {
        QKeyEvent delivered(QEvent::KeyPress, typed == u"." ? Qt::Key_Period : event->key(),
                            event->modifiers() & ~Qt::ControlModifier, typed);
        QLineEdit::keyPressEvent(&delivered);
        return;
    }
    insert(typed);
}

// A compose sequence (a dead key and a letter) or an input method commits its text here
// rather than as a key press, so the same handler decides on it. While it is still being
// composed, the preedit shows in an editable field; a refused commit clears it, and the
// read-only field shows none at all.
void Edit::inputMethodEvent(QInputMethodEvent *event)
{
    QString typed = event->commitString();
    if (typed.isEmpty()) {
        if (isReadOnly()) {
            QInputMethodEvent nothing;
            QLineEdit::inputMethodEvent(&nothing);
            event->accept();
            return;
        }
        // A preedit alone is not text yet; replacing the text around the caret, which some
        // input methods ask for, would pass by the rules.
        QInputMethodEvent preedit(event->preeditString(), event->attributes());
        QLineEdit::inputMethodEvent(&preedit);
        event->accept();
        return;
    }
    QInputMethodEvent clear;    // no preedit, no commit: whatever was being composed goes
    QLineEdit::inputMethodEvent(&clear);
    event->accept();
    if (letThrough(typed) && !isReadOnly()) {
        if (typed == QStringLiteral("\b"))
            backspace();
        else
            insert(typed);
    }
    // An input method may start composing the next character in the same event.
    if (!event->preeditString().isEmpty() && !isReadOnly()) {
        QInputMethodEvent next(event->preeditString(), event->attributes());
        QLineEdit::inputMethodEvent(&next);
    }
}

void Edit::paste(QClipboard::Mode mode)
{
    if (isReadOnly())
        return;
    const QString text = QGuiApplication::clipboard()->text(mode);
    if (text.isEmpty() && !hasSelectedText())
        return;
    pasteText(text, selectionStartOrCaret(), selectionLength());
}

void Edit::pasteText(const QString &text, int caret, int selected)
{
    if (isReadOnly())
        return;
    if (onPaste) {
        runHandler(m_host, this, [&] { onPaste(*this, text, caret, selected); });
        return;
    }
    if (selected > 0)
        setSelection(caret, selected);
    else
        setCursorPosition(caret);
    insert(text);   // one change, and the notification with it
}

void Edit::write(const QString &text, int caret, int selected)
{
    if (onWrite) {
        runHandler(m_host, this, [&] { onWrite(*this, text, caret, selected); });
        return;
    }
    pasteText(text, caret, selected);
}

// The middle button pastes the X selection at the point clicked (the press has put the caret
// there), as every X program does, but through the field's paste.
void Edit::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
        if (!isReadOnly()) {
            deselect();
            paste(QClipboard::Selection);
        }
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

// A drop goes in where it lands, in front of any selection, which stays as it was, through
// the field's paste. It is always taken as a copy: a move would have the source field cut
// its text past the rules.
void Edit::dropEvent(QDropEvent *event)
{
    const QString text = event->mimeData()->text();
    QDragLeaveEvent leave;      // QLineEdit's own tidying of its drag caret
    QLineEdit::dragLeaveEvent(&leave);
    if (isReadOnly() || text.isNull()) {
        event->ignore();
        return;
    }
    pasteText(text, cursorPositionAt(event->position().toPoint()), 0);
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void Edit::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createFieldContextMenu(*this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
    event->accept();
}

namespace {

void holdBack(QAccessibleEvent *) {}

} // namespace

// A screen reader says which field the pupil enters when it hears of the focus. Qt tells
// assistive technologies of the focus only after this handler, in which the line edit selects
// the text (entering with Tab) and reports the caret and the selection; Orca takes such a
// report as the focus having moved there already, and says nothing of the field when the focus
// event follows. Those two reports are held back here: the focus event comes first and alone,
// and the screen reader reads the field, its text and selection as it announces it.
void Edit::focusInEvent(QFocusEvent *event)
{
    const QAccessible::UpdateHandler previous = QAccessible::installUpdateHandler(holdBack);
    QLineEdit::focusInEvent(event);
    QAccessible::installUpdateHandler(previous);
}

QMenu *createFieldContextMenu(Edit &edit)
{
    auto *menu = new QMenu(&edit);
    const bool readOnly = edit.isReadOnly();
    const bool selection = edit.hasSelectedText();
    // Qt's own words, so that its translation gives them in the user's language.
    const auto add = [&](const char *name, const char *text, bool enabled, auto slot) {
        QAction *action = menu->addAction(QIcon::fromTheme(QString::fromLatin1(name)),
                                          QCoreApplication::translate("QLineEdit", text));
        action->setObjectName(QString::fromLatin1(name));
        action->setEnabled(enabled);
        QObject::connect(action, &QAction::triggered, &edit, slot);
    };
    if (!readOnly)
        add("edit-cut", "Cu&t", selection, [&edit] { edit.cut(); });
    add("edit-copy", "&Copy", selection, [&edit] { edit.copy(); });
    if (!readOnly) {
        const QMimeData *clipboard = QGuiApplication::clipboard()->mimeData();
        add("edit-paste", "&Paste", clipboard && clipboard->hasText(), [&edit] { edit.paste(); });
        add("edit-delete", "Delete", selection, [&edit] { edit.del(); });
    }
    menu->addSeparator();
    add("select-all", "Select All", !edit.text().isEmpty() && edit.selectedText() != edit.text(),
        [&edit] { edit.selectAll(); });
    return menu;
}

} // namespace toolkit
