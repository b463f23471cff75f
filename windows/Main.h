#pragma once

// TForm1: the calculator panel, a borderless window with a 688 x 376 client area, owned by
// the backdrop. Its fields are native EDIT controls and its variants native radio buttons;
// every rule of the form (which keys pass, what a paste does, which field is computed, the
// results) is form::Calculator's, and the handlers below only hand it the events and show
// what it then holds.

#include "form/Calculator.h"
#include "windows/Obrazky.h"
#include "windows/platform.h"

#include <array>
#include <memory>
#include <string>

class TForm1
{
public:
    static constexpr int ClientWidth = 688;
    static constexpr int ClientHeight = 376;

    explicit TForm1(HWND owner);
    TForm1(const TForm1 &) = delete;
    TForm1 &operator=(const TForm1 &) = delete;
    ~TForm1();

    HWND handle() const { return m_window; }
    // Centred on the monitor the backdrop covers.
    void centre();

    // The handlers, named after their controls and events.
    void FormCreate();
    [[noreturn]] void FormCloseQuery();
    [[noreturn]] void Image5Click();
    void Image2Click();
    void Image3Click();
    void Image4Click();
    void Image6Click();
    void Image7Click();
    void Image21MouseEnter();
    void Image21MouseLeave();
    void Image22MouseEnter();
    void Image22MouseLeave();
    void chkT1T2Click();
    void chkT1EClick();
    void chkT2EClick();
    // A piece of typing in a field (one character, a surrogate pair or an input method's
    // commit): the core decides; a refusal beeps.
    void txtT1KeyPress(form::Field field, std::u16string_view typed);
    // The field's text changed by an edit that typed nothing (Delete, cut, or a change the
    // field made on its own): the core hears the new text.
    void txtT1Change(form::Field field);
    // A paste or drop into a field.
    void txtT1Paste(form::Field field, std::u16string_view text);

private:
    struct Fonts;
    struct Edit {
        HWND window = nullptr;
        HWND label = nullptr;
        wchar_t highSurrogate = 0;
        bool composing = false;
        DWORD compositionStart = 0;
        DWORD compositionEnd = 0;
    };

    friend LRESULT CALLBACK win::formProc<TForm1>(HWND, UINT, WPARAM, LPARAM);
    static LRESULT CALLBACK editProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                     UINT_PTR field, DWORD_PTR self);
    static LRESULT CALLBACK radioProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                      UINT_PTR index, DWORD_PTR self);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handleEdit(form::Field field, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handleRadio(int index, UINT message, WPARAM wParam, LPARAM lParam);

    void createControls();
    void layout();
    void paint(HDC dc);
    void paintCaptions(HDC dc);
    // Shows the core's three fields; `active` gets the caret where the rules left it.
    void render(int active = -1);
    void check(int radio);
    void selectVariant(int radio);
    void moveFocusFromRadio(int index, int step);
    void pasteClipboard(form::Field field);
    void fieldChangedOnItsOwn(form::Field field);
    void readDecimalSeparator();
    void typingPaused();
    HBRUSH fieldBrush();

    Edit &edit(form::Field field) { return m_edits[int(field)]; }
    HWND tabOrder(int i) const;

    HWND m_window = nullptr;
    HWND m_owner = nullptr;
    int m_dpi = 96;
    form::Calculator m_core;
    std::array<HWND, 3> m_radios{};
    std::array<Edit, 3> m_edits{};
    std::unique_ptr<controls::TImage2> Image21;
    std::unique_ptr<controls::TImage2> Image22;
    std::unique_ptr<controls::TImage2> Image5;
    HWND m_liveRegion = nullptr;
    HWND m_focus = nullptr;          // the control to give the focus back to on activation
    bool m_rendering = false;        // the program itself is writing the fields
    std::unique_ptr<Fonts> m_fonts;
    HBRUSH m_panelBrush = nullptr;
    HBRUSH m_whiteBrush = nullptr;
    win::Picture Image1;             // the title
    win::Picture Kom, KomCer, KomNop, KomCerNop, m_close;
};

extern TForm1 *Form1;
