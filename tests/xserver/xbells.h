#pragma once

// A second X client that counts the server's XKB bell events: how the end-to-end tests see
// a refused key on a real server, whatever rings it, and with what pitch, length and volume
// the last bell rang.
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
                && reinterpret_cast<XkbAnyEvent &>(event).xkb_type == XkbBellNotify) {
                const XkbBellNotifyEvent &bell = reinterpret_cast<XkbBellNotifyEvent &>(event);
                m_last = {bell.pitch, bell.duration, bell.percent};
                ++m_count;
            }
        }
        return m_count;
    }
    struct Bell {
        int pitch = 0;      // hertz
        int duration = 0;   // milliseconds
        int percent = 0;    // of the base volume
        friend bool operator==(const Bell &, const Bell &) = default;
    };
    // The bell counted last.
    Bell last()
    {
        count();
        return m_last;
    }
    // The keyboard's own bell settings, which a bell of another pitch must leave as they were.
    Bell settings()
    {
        XKeyboardState state;
        XGetKeyboardControl(m_display, &state);
        return {int(state.bell_pitch), int(state.bell_duration), state.bell_percent};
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
    Bell m_last;
};
