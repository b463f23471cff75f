#pragma once

// TForm2: the black backdrop that covers the monitor. It is the program's main window and
// owns its one task-bar entry, titled after the program file; the calculator is owned by it
// and comes to the front whenever the backdrop is activated.

#include "windows/platform.h"

#include <windows.h>

#include <string>

class TForm1;

class TForm2
{
public:
    explicit TForm2(const std::wstring &title);
    TForm2(const TForm2 &) = delete;
    TForm2 &operator=(const TForm2 &) = delete;

    HWND handle() const { return m_window; }
    void setCalculator(TForm1 *calculator) { m_calculator = calculator; }
    void show();

    void FormActivate();

private:
    friend LRESULT CALLBACK win::formProc<TForm2>(HWND, UINT, WPARAM, LPARAM);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    // Covers the monitor the window is on (the primary one at start).
    void cover();

    HWND m_window = nullptr;
    TForm1 *m_calculator = nullptr;
};

extern TForm2 *Form2;
