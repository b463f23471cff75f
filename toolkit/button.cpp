#include "toolkit/button.h"

#include <QKeyEvent>

namespace toolkit {

Button::Button(Host &host, QWidget *parent)
    : QPushButton(parent), m_host(host)
{
    // Enter on a focused button clicks it; no button of a window is its default one, so
    // Enter in a field stays the field's own.
    setAutoDefault(false);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (onClick)
            runHandler(m_host, this, [this] { onClick(*this); });
    });
}

// A push button that is no window's default ignores Enter in Qt; this one clicks, as Space
// does, so that every button of the program can be pressed from the keyboard either way.
void Button::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && !(event->modifiers() & ~Qt::KeypadModifier) && !event->isAutoRepeat()) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

} // namespace toolkit
