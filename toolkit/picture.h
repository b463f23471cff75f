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

private:
    void deliver(unsigned msg);

    Host &m_host;
    QImage m_picture;
    bool m_pointerInside = false;
    bool m_pressed = false;
};

} // namespace toolkit
