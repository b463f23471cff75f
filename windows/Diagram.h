#pragma once

// TDiagram: the picture of the engine that carnot.exe --diagram shows on the black below the
// calculator: the shapes and texts of form::draw, scaled evenly into the room the backdrop
// gives it. It is a STATIC child of the backdrop: it takes no focus, and a click goes
// through it to the black, which activates nothing. For assistive technology it is one
// image named "Diagram" in the pupil's language, described by the split in words. Nothing of it exists, and its
// typeface and GDI+ stay unloaded, unless the option asks for it.

#include "form/diagram.h"
#include "form/words.h"

#include <windows.h>

#include <string>

class TDiagram
{
public:
    TDiagram(HWND backdrop, form::Language language);
    TDiagram(const TDiagram &) = delete;
    TDiagram &operator=(const TDiagram &) = delete;
    ~TDiagram();

    HWND handle() const { return m_window; }
    // Draws the core's drawing of the form as it stands now, with the result field.
    void show(const form::Drawing &drawing);

private:
    LRESULT handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void paint(HDC target);

    HWND m_window = nullptr;
    HWND m_description = nullptr;   // a hidden STATIC holding the sentence
    form::Drawing m_drawing;
    ULONG_PTR m_gdiplus = 0;        // GDI+'s token, 0 without it
};
