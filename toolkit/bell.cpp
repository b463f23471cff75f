#include "toolkit/bell.h"

#include <QApplication>
#include <QGuiApplication>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>

namespace toolkit {

void ringBell(int hertz, int milliseconds, int percent)
{
    const auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection) {
        QApplication::beep();
        return;
    }
    xcb_get_keyboard_control_reply_t *old =
        xcb_get_keyboard_control_reply(connection, xcb_get_keyboard_control(connection), nullptr);
    // A bell request's own percent only moves the volume from the keyboard's base volume, so
    // the base volume itself is set to ours, and the bell rung at it.
    constexpr uint32_t settings = XCB_KB_BELL_PERCENT | XCB_KB_BELL_PITCH | XCB_KB_BELL_DURATION;
    const uint32_t ours[] = {uint32_t(std::clamp(percent, 0, 100)), uint32_t(hertz), uint32_t(milliseconds)};
    xcb_change_keyboard_control(connection, settings, ours);
    xcb_bell(connection, 0);
    if (old) {
        const uint32_t back[] = {uint32_t(old->bell_percent), uint32_t(old->bell_pitch), uint32_t(old->bell_duration)};
        xcb_change_keyboard_control(connection, settings, back);
        std::free(old);
    }
    xcb_flush(connection);
}

} // namespace toolkit
