#pragma once

// What the windows of this program need from Windows beyond plain window messages: the
// application title, the error box, the resources built into the program (pictures through
// WIC, the typefaces), the screen's scale and a small owner of COM pointers. What it says
// when something fails is in the pupil's language.

#include "form/words.h"

#include <windows.h>
#include <commctrl.h>

#include <exception>
#include <string>
#include <string_view>
#include <utility>

namespace win {

// The task-bar entry's text and the error box's caption: the program file's name without
// its folder, cut at its first full stop, its first letter as it is and the rest in lower
// case ("CARNOT.EXE" -> "Carnot").
std::wstring applicationTitle();

// The standard error box with the application title, for an error no handler expected.
void showError(HWND owner, const std::wstring &message);
std::wstring widen(std::string_view utf8);
std::string narrow(std::wstring_view utf16);

// A message of the core in the language, with its values filled in.
std::wstring say(form::Language language, const form::Message &message,
                 std::initializer_list<form::Value> values = {});
// Throws what the error box then shows: the message in the language.
[[noreturn]] void fail(form::Language language, const form::Message &message,
                       std::initializer_list<form::Value> values = {});

// The bytes of a resource built into the program; throws, in the language, when it is missing.
std::string_view resourceBytes(const wchar_t *name, const wchar_t *type, form::Language language);

// A picture decoded from a resource (JPEG or BMP) by the Windows Imaging Component.
struct Picture {
    HBITMAP bitmap = nullptr;
    int width = 0;
    int height = 0;
};
Picture decodePicture(const wchar_t *resource, form::Language language);
// Draws the picture at (x, y) in its own size times dpi / 96, smoothed when scaled.
void drawPicture(HDC dc, const Picture &picture, int x, int y, int dpi);

// The typefaces the captions and fields use, private to this process, so that the program
// looks the same on every PC whatever fonts it has.
void loadTypefaces(form::Language language);
// One more typeface built in as the resource `name`, for this process only.
void loadTypeface(const wchar_t *name, form::Language language);

// Pixels per inch of the monitor the window is on (96 at 100 %).
int dpiOf(HWND window);
inline int scaled(int pixels, int dpi)
{
    return MulDiv(pixels, dpi, 96);
}

// Owns one COM interface pointer.
template <typename T>
class Com
{
public:
    Com() = default;
    Com(const Com &) = delete;
    Com &operator=(const Com &) = delete;
    ~Com()
    {
        if (m_p)
            m_p->Release();
    }
    T **put() { return &m_p; }
    void **putVoid() { return reinterpret_cast<void **>(&m_p); }
    T *operator->() const { return m_p; }
    T *get() const { return m_p; }
    explicit operator bool() const { return m_p != nullptr; }

private:
    T *m_p = nullptr;
};

// The window procedure of a form class: the form given to CreateWindowExW keeps its window
// (Form::m_window) and handles every message (Form::handle); an exception that no handler
// expected goes to the error box, and the program carries on. A form declares it a friend.
template <typename Form>
LRESULT CALLBACK formProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto *self = reinterpret_cast<Form *>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message == WM_NCCREATE) {
        self = static_cast<Form *>(reinterpret_cast<CREATESTRUCTW *>(lParam)->lpCreateParams);
        self->m_window = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    if (!self)
        return DefWindowProcW(window, message, wParam, lParam);
    try {
        return self->handle(message, wParam, lParam);
    } catch (const std::exception &error) {
        showError(window, widen(error.what()));
    }
    return 0;
}

// Subclasses a control so that its messages go to owner->*handler(window, message, wParam,
// lParam) first; the handler passes on what it leaves alone with DefSubclassProc. As with a
// form, an exception that no handler expected goes to the error box. One instantiation per
// handler, so that one owner can subclass several controls with different handlers.
template <auto handler, typename Owner>
LRESULT CALLBACK subclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                              DWORD_PTR owner)
{
    if (message == WM_NCDESTROY)
        RemoveWindowSubclass(window, &subclassProc<handler, Owner>, 0);
    try {
        return (reinterpret_cast<Owner *>(owner)->*handler)(window, message, wParam, lParam);
    } catch (const std::exception &error) {
        showError(GetParent(window), widen(error.what()));
    }
    return 0;
}

template <auto handler, typename Owner>
void subclass(HWND window, Owner *owner)
{
    SetWindowSubclass(window, &subclassProc<handler, Owner>, 0, reinterpret_cast<DWORD_PTR>(owner));
}

// Throws with a readable message when a Windows call failed.
void check(HRESULT result, const char *what);

} // namespace win
