#pragma once

// A second X client that counts the server's XKB bell events: how the end-to-end tests see
// a refused key on a real server, whatever rings it.
#include <X11/XKBlib.h>

class XBells
{
public:
    XBells() : m_display(XOpenDisplay(nullptr))
    {
        int opcode, error, major = XkbMajorVersion, minor = XkbMinorVersion;
        if (m_display && XkbQueryExtension(m_display, &opcode, &m_xkbEvent, &error, &major, &minor))
            XkbSelectEvents(m_display, XkbUseCoreKbd, XkbBellNotifyMask, XkbBellNotifyMask);
    }
    ~XBells()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }
    XBells(const XBells &) = delete;
    XBells &operator=(const XBells &) = delete;

    bool ok() const { return m_display && m_xkbEvent >= 0; }

    // Bells rung since the last reset().
    int count()
    {
        XSync(m_display, False);
        while (XPending(m_display)) {
            XEvent event;
            XNextEvent(m_display, &event);
            if (event.type == m_xkbEvent
                && reinterpret_cast<XkbAnyEvent &>(event).xkb_type == XkbBellNotify)
                ++m_count;
        }
        return m_count;
    }
    void reset()
    {
        count();
        m_count = 0;
    }

private:
    Display *m_display;
    int m_xkbEvent = -1;
    int m_count = 0;
};
