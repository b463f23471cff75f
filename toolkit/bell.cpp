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
    const uint32_t ours[] = {uint32_t(hertz), uint32_t(milliseconds)};
    xcb_change_keyboard_control(connection, XCB_KB_BELL_PITCH | XCB_KB_BELL_DURATION, ours);
    // The bell's percent is relative to the base volume: the server rings at
    // base - base * (100 - percent) / 100 for a positive one.
    xcb_bell(connection, int8_t(std::clamp(percent, -100, 100)));
    if (old) {
        const uint32_t back[] = {uint32_t(old->bell_pitch), uint32_t(old->bell_duration)};
        xcb_change_keyboard_control(connection, XCB_KB_BELL_PITCH | XCB_KB_BELL_DURATION, back);
        std::free(old);
    }
    xcb_flush(connection);
}

} // namespace toolkit
