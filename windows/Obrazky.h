#pragma once

// TImage2: a picture that acts as a button and lights up under the pointer. It is a BUTTON
// child window drawn by its owner, so that Narrator and NVDA find a push button with a
// name that they can press; the mouse clicks it without taking the keyboard focus, as a
// picture would, and TrackMouseEvent reports the pointer entering and leaving it.

#include "windows/platform.h"

#include <functional>

namespace controls {

class TImage2
{
public:
    using Event = std::function<void(TImage2 &)>;

    // name: the window text, which assistive technology reads as the button's name.
    TImage2(HWND parent, int id, const wchar_t *name);
    TImage2(const TImage2 &) = delete;
    TImage2 &operator=(const TImage2 &) = delete;

    HWND handle() const { return m_window; }

    // The picture shown (not owned); the button keeps the box it was placed with, so that
    // the one-row-shorter hover pictures do not make it flicker on that row.
    void setPicture(const win::Picture *picture);
    void place(int x, int y, int width, int height);
    // WM_DRAWITEM from the parent.
    void draw(const DRAWITEMSTRUCT &item, COLORREF background, int dpi) const;

    Event OnClick;
    Event OnMouseEnter;
    Event OnMouseLeave;

private:
    LRESULT onMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void fire(const Event &event);

    HWND m_window = nullptr;
    const win::Picture *m_picture = nullptr;
    bool m_inside = false;
    bool m_pressed = false;
};

} // namespace controls
