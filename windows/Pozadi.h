#pragma once

// TForm2: the black backdrop that covers the monitor. It is the program's main window and
// owns its one task-bar entry, titled after the program file; the calculator is owned by it
// and comes to the front whenever the backdrop is activated. While the commentary plays,
// its words show on the black below the calculator.

#include "form/view.h"
#include "windows/platform.h"

#include <windows.h>

#include <memory>
#include <string>
#include <string_view>

class TForm1;
class TDiagram;

class TForm2
{
public:
    TForm2(const std::wstring &title, form::Language language);
    ~TForm2();
    TForm2(const TForm2 &) = delete;
    TForm2 &operator=(const TForm2 &) = delete;

    HWND handle() const { return m_window; }
    void setCalculator(TForm1 *calculator) { m_calculator = calculator; }
    // The diagram below the calculator and its caption band (carnot.exe --diagram), the
    // three centred as one stack; it follows every change the calculator shows.
    void showDiagram();
    void show();
    // The commentary's words below the calculator; empty hides them.
    void showCue(std::u16string_view words);

    void FormActivate();

private:
    friend LRESULT CALLBACK win::formProc<TForm2>(HWND, UINT, WPARAM, LPARAM);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    // Covers the monitor the window is on (the primary one at start).
    void cover();
    // The caption band below the calculator, as wide as the panel.
    void placeCue();
    void fitCue();
    // The diagram as large as the black leaves room for, below the caption band.
    void placeDiagram();

    HWND m_window = nullptr;
    form::Language m_language;
    form::Band m_band = form::band(form::Face::Windows);   // the caption band's sizes
    TForm1 *m_calculator = nullptr;
    HWND m_cue = nullptr;     // a STATIC, hidden while nothing plays
    HFONT m_cueFont = nullptr;
    std::unique_ptr<TDiagram> m_diagram;   // only with the option
};

extern TForm2 *Form2;
