#include "toolkit/picture.h"

#include "toolkit/accessible.h"

#include <QMouseEvent>
#include <QPainter>

namespace toolkit {

TImage::TImage(Host &host, QWidget *parent)
    : QWidget(parent), m_host(host)
{
    setAttribute(Qt::WA_Hover, false);
    installAccessibility();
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
    // On a high-resolution screen the widget's pixels are larger than the picture's, and
    // the picture is scaled up: filtered, it stays smooth instead of turning blocky. At
    // the design's 96 dpi nothing is scaled and the hint changes nothing.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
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
    if (click)
        this->click();
}

void TImage::click()
{
    if (onClick)
        runHandler(m_host, this, [this] { onClick(*this); });
}

} // namespace toolkit
