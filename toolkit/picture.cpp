#include "toolkit/picture.h"

#include <QMouseEvent>
#include <QPainter>

namespace toolkit {

TImage::TImage(Host &host, QWidget *parent)
    : QWidget(parent), m_host(host)
{
    setAttribute(Qt::WA_Hover, false);
}

void TImage::setPicture(const QImage &picture)
{
    m_picture = picture;
    resize(picture.size());
    update();
}

void TImage::Dispatch(Message &)
{
}

void TImage::deliver(unsigned msg)
{
    Message message{msg};
    runHandler(m_host, this, [&] { Dispatch(message); });
}

bool TImage::event(QEvent *event)
{
    // Qt can repeat an Enter or Leave (on show, hide or re-parenting); the flag keeps
    // the messages strictly alternating. Hiding is no leave: a window being destroyed
    // hides its controls, and its handlers must not run then.
    switch (event->type()) {
    case QEvent::Enter:
        if (!m_pointerInside) {
            m_pointerInside = true;
            deliver(CM_MOUSEENTER);
        }
        break;
    case QEvent::Leave:
        if (m_pointerInside) {
            m_pointerInside = false;
            deliver(CM_MOUSELEAVE);
        }
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void TImage::paintEvent(QPaintEvent *)
{
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(0, 0, m_picture);
}

void TImage::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
}

void TImage::mouseReleaseEvent(QMouseEvent *event)
{
    const bool click = m_pressed && event->button() == Qt::LeftButton
                       && rect().contains(event->position().toPoint());
    m_pressed = false;
    if (click && onClick)
        runHandler(m_host, this, [this] { onClick(*this); });
}

} // namespace toolkit
