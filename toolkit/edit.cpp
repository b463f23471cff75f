#include "toolkit/edit.h"

#include <QKeyEvent>

namespace toolkit {

Edit::Edit(Host &host, QWidget *parent)
    : QLineEdit(parent), m_host(host)
{
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (onChange)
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

QChar typedCharacter(const QKeyEvent &event)
{
    const QString text = event.text();
    if (text.size() != 1 || event.key() == Qt::Key_Delete || event.key() == Qt::Key_Tab
        || event.key() == Qt::Key_Backtab)
        return {};
    if (event.modifiers() & (Qt::AltModifier | Qt::MetaModifier))
        return {};
    const QChar key = text.front();
    if (key.unicode() == 127 || key.isSurrogate())
        return {};
    return key;
}

void Edit::keyPressEvent(QKeyEvent *event)
{
    QChar key = typedCharacter(*event);
    if (key.isNull() || !onKeyPress) {
        if (event->modifiers() & (Qt::AltModifier | Qt::MetaModifier)) {
            event->ignore();        // Alt+key belongs to the window (Alt+F4), never to the text
            return;
        }
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (!runHandler(m_host, this, [&] { onKeyPress(*this, key); }))
        return;                 // consumed: the field never sees it
    // Backspace must reach the field as the Backspace key whether it came from that key
    // or from Ctrl+H; any other character is delivered as typed text, perhaps rewritten.
    if (key.unicode() == 8) {
        QKeyEvent erase(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier, QString(key));
        QLineEdit::keyPressEvent(&erase);
        return;
    }
    QKeyEvent delivered(QEvent::KeyPress, key == u'.' ? Qt::Key_Period : event->key(),
                        event->modifiers() & ~Qt::ControlModifier, QString(key));
    QLineEdit::keyPressEvent(&delivered);
}

} // namespace toolkit
