#pragma once

#include "toolkit/host.h"

#include <QImage>
#include <QWidget>

#include <functional>

namespace toolkit {

// Mouse notifications reach picture controls as numbered messages, so that a subclass
// can route them in one place by overriding Dispatch().
inline constexpr unsigned CM_MOUSEENTER = 0xB013;
inline constexpr unsigned CM_MOUSELEAVE = 0xB014;

struct Message {
    unsigned msg = 0;
};

// A picture control: paints its own copy of a picture and sizes itself to it, and offers
// a click event. The pointer's entering and leaving arrive through Dispatch(), strictly
// alternating: exactly one enter before each leave. Assistive technologies see one with a
// click handler as a button they can press (toolkit/accessible.h), and the rest as graphics.
class TImage : public QWidget
{
public:
    TImage(Host &host, QWidget *parent);

    std::function<void(TImage &sender)> onClick;

    void setPicture(const QImage &picture);
    const QImage &picture() const { return m_picture; }

    // Runs onClick as a mouse click does; a screen reader's press action comes here.
    void click();

    virtual void Dispatch(Message &message);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

    Host &host() const { return m_host; }

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void deliver(unsigned msg);
    void leave();
    void watchParent(bool watch);

    Host &m_host;
    QImage m_picture;
    bool m_pointerInside = false;
    bool m_pressed = false;
    QRect m_footprint;          // in the parent: what the control covered while entered
    bool m_watchingParent = false;  // the pointer rests on what the control gave up
    bool m_parentTracked = false;   // the parent's own mouse tracking, restored afterwards
};

} // namespace toolkit
