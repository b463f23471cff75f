#include "toolkit/picture.h"

#include "toolkit/accessible.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPainter>

#include <optional>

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

void TImage::leave()
{
    watchParent(false);
    m_pointerInside = false;
    deliver(CM_MOUSELEAVE);
}

bool TImage::event(QEvent *event)
{
    // Qt can repeat an Enter or Leave (on show, hide or re-parenting); the flag keeps
    // the messages strictly alternating. Hiding is no leave: a window being destroyed
    // hides its controls, and its handlers must not run then.
    switch (event->type()) {
    case QEvent::Enter:
        watchParent(false);
        if (!m_pointerInside) {
            m_pointerInside = true;
            m_footprint = geometry();
            deliver(CM_MOUSEENTER);
            m_footprint = m_footprint.united(geometry());
        }
        break;
    case QEvent::Leave:
        if (m_pointerInside) {
            // A handler may shrink the control on entering (a hover picture a row shorter).
            // The pointer resting on the row it gave up has not left: otherwise every
            // movement there would switch the look back and forth. It leaves once it is
            // off all that the control covered while entered.
            const QWidget *parent = parentWidget();
            if (parent && m_footprint.contains(parent->mapFromGlobal(QCursor::pos())))
                watchParent(true);
            else
                leave();
        }
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

// While the pointer rests on what the control gave up, every pointer event of the
// application is looked at, since it may move from there onto any other control.
void TImage::watchParent(bool watch)
{
    QWidget *parent = parentWidget();
    if (!parent || watch == m_watchingParent)
        return;
    m_watchingParent = watch;
    if (watch) {
        m_parentTracked = parent->hasMouseTracking();
        parent->setMouseTracking(true);   // moves over the parent itself, with no button held
        qApp->installEventFilter(this);
    } else {
        qApp->removeEventFilter(this);
        parent->setMouseTracking(m_parentTracked);
    }
}

bool TImage::eventFilter(QObject *watched, QEvent *event)
{
    if (m_watchingParent && m_pointerInside) {
        std::optional<QPointF> global;
        if (event->type() == QEvent::MouseMove)
            global = static_cast<QMouseEvent *>(event)->globalPosition();
        else if (event->type() == QEvent::Enter)
            global = static_cast<QEnterEvent *>(event)->globalPosition();
        if (global && !m_footprint.contains(parentWidget()->mapFromGlobal(global->toPoint())))
            leave();
        else if (event->type() == QEvent::Leave && watched == window())
            leave();                      // off the window altogether
    }
    return QWidget::eventFilter(watched, event);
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
