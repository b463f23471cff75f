/*
 * Puts a subclass over an owner-drawn button window and handles its mouse input itself. Pointer
 * messages become the enter, leave and click events, while painting runs separately: a new picture
 * only invalidates the window, and draw() paints it when called with the draw item. The window is
 * created with an empty box, so place() must size it before anything shows.
 */
#include "windows/Obrazky.h"

#include <windowsx.h>

namespace controls {

TImage2::TImage2(HWND parent, int id, const wchar_t *name)
{
    m_window = CreateWindowExW(0, L"BUTTON", name, WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 0, 0, 0, 0,
                               parent, reinterpret_cast<HMENU>(INT_PTR(id)), nullptr, nullptr);
    win::subclass<&TImage2::onMessage>(m_window, this);
}

void TImage2::setPicture(const win::Picture *picture)
{
    if (picture == m_picture)
        return;
    m_picture = picture;
    // No erase is requested, since draw() fills the whole box before the picture.
    InvalidateRect(m_window, nullptr, FALSE);
}

void TImage2::place(int x, int y, int width, int height)
{
    SetWindowPos(m_window, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void TImage2::draw(const DRAWITEMSTRUCT &item, COLORREF background, int dpi) const
{
    HBRUSH brush = CreateSolidBrush(background);
    FillRect(item.hDC, &item.rcItem, brush);
    DeleteObject(brush);
    if (m_picture)
        win::drawPicture(item.hDC, *m_picture, 0, 0, dpi);
}

void TImage2::fire(const Event &event)
{
    if (event)
        event(*this);
}

LRESULT TImage2::onMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_MOUSEMOVE:
        if (!m_inside) {
            m_inside = true;
            // A leave request is used up by one WM_MOUSELEAVE, so each entry asks again.
            TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, m_window, 0};
            TrackMouseEvent(&track);
            fire(OnMouseEnter);
        }
        return 0;
    case WM_MOUSELEAVE:
        m_inside = false;
        fire(OnMouseLeave);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // A picture takes no focus: the field being typed in keeps it.
        m_pressed = true;
        // With the capture, the release arrives here even when the pointer has left the box.
        SetCapture(m_window);
        return 0;
    case WM_LBUTTONUP: {
        if (!m_pressed)
            return 0;
        // ReleaseCapture sends WM_CAPTURECHANGED, which clears the flag too, so it is tested
        // first.
        m_pressed = false;
        ReleaseCapture();
        RECT box;
        GetClientRect(m_window, &box);
        // Captured coordinates can be negative; LOWORD would turn -5 into 65531.
        const POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        if (PtInRect(&box, at))
            fire(OnClick);
        return 0;
    }
    case WM_CAPTURECHANGED:
        m_pressed = false;
        return 0;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
        return 0;   // never focused by the keyboard; assistive tools press it with BM_CLICK
    case WM_SETCURSOR:
        SetCursor(LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_HAND)));
        return TRUE;
    default:
        break;
    }
    return DefSubclassProc(m_window, message, wParam, lParam);
}

} // namespace controls
