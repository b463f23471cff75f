#pragma once

// TForm1: the calculator panel, a borderless window with a 688 x 376 client area, owned by
// the backdrop. Its fields are native EDIT controls and its variants native radio buttons;
// every rule of the form (which keys pass, what a paste does, which field is computed, the
// results) is form::Calculator's, and the handlers below only hand it the events and show
// what it then holds. Where each control stands, what it is called and what the panel
// says come from form/panel.h.

#include "form/Calculator.h"
#include "form/panel.h"
#include "windows/Obrazky.h"
#include "windows/drawing.h"
#include "windows/edit.h"
#include "windows/platform.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>

class TForm1
{
public:
    static constexpr int ClientWidth = form::panel::kWidth;
    static constexpr int ClientHeight = form::panel::kHeight;

    explicit TForm1(HWND owner);
    TForm1(const TForm1 &) = delete;
    TForm1 &operator=(const TForm1 &) = delete;
    ~TForm1();

    HWND handle() const { return m_window; }
    const form::Calculator &calculator() const { return m_calc; }
    // Centred on the monitor the backdrop covers, together with what stands below it.
    void centre();
    // The pixels below the panel that are centred with it (the caption band and the diagram).
    void setRoomBelow(int pixels) { m_roomBelow = pixels; }

    // The commentary's words to show now (empty: none), for the backdrop to show below.
    std::function<void(std::u16string_view words)> OnCue;
    // The form as the fields now show it, each time they are shown.
    std::function<void(const form::Calculator &calculator)> OnShow;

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
    // A piece of typing in a field (a character, a control character, a surrogate pair or
    // an input method's commit): the core decides; a refusal beeps.
    void txtT1KeyPress(controls::TEdit &sender, std::u16string_view typed);
    // The field's text changed by something other than the keys and the program (another
    // program or UI Automation setting it, the context menu's Delete or Cut, the Delete
    // key): a write from outside, which the core takes or refuses.
    void txtT1Change(controls::TEdit &sender);
    // A paste or drop into a field.
    void txtT1Paste(controls::TEdit &sender, std::u16string_view text);

private:
    friend LRESULT CALLBACK win::formProc<TForm1>(HWND, UINT, WPARAM, LPARAM);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handleRadio(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    void createControls();
    std::unique_ptr<controls::TImage2> makeButton(form::panel::Role role);
    void layout();
    // Shows the core's three fields; `active` gets the caret where the rules left it.
    void render(int active = -1);
    void check(calc::TCalcVariant variant);
    void selectVariant(calc::TCalcVariant variant);
    void captionClick(POINT at);
    void moveFocusFromRadio(HWND radio, int step);
    void readDecimalSeparator();
    void typingPaused();
    void typed(form::Field field);
    // The commentary's caption for the time it has played, and a timer for the next change.
    void showCue();
    void stopCues();
    const win::Picture &picture(std::string_view name) const;

    form::Field fieldOf(const controls::TEdit &edit) const;
    controls::TEdit &edit(form::Field field) { return *m_edits[int(field)]; }
    HWND radio(calc::TCalcVariant variant) const { return m_radios[int(variant)]; }
    HWND tabStop(form::panel::Role role) const;

    HWND m_window = nullptr;
    HWND m_owner = nullptr;
    int m_dpi = 96;
    form::Calculator m_calc;
    std::array<HWND, 3> m_radios{};                            // by variant
    std::array<std::unique_ptr<controls::TEdit>, 3> m_edits;   // by field
    std::array<HWND, 3> m_labels{};                            // by field
    std::unique_ptr<controls::TImage2> Image21;
    std::unique_ptr<controls::TImage2> Image22;
    std::unique_ptr<controls::TImage2> Image5;
    HWND m_liveRegion = nullptr;
    HWND m_focus = nullptr;          // the control to give the focus back to on activation
    std::unique_ptr<drawing::Fonts> m_fonts;
    HBRUSH m_panelBrush = nullptr;
    HBRUSH m_whiteBrush = nullptr;
    std::map<std::string_view, win::Picture> m_pictures;   // by the panel's picture names
    ULONGLONG m_playStart = 0;
    bool m_playing = false;
    int m_roomBelow = 0;
};

extern TForm1 *Form1;
