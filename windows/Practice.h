#pragma once

// TPractice: the practice panel. It takes the calculator's place inside the calculator's
// own window, a child as large as its client area, so that the window keeps its size, place,
// scale, owner and activation; while it shows, the calculator's controls are hidden (the
// dialog manager, the mouse and screen readers then find only the practice's), except the
// close picture, which stays where it is above it. Its controls are standard windows: the
// levels radio BUTTONs, the class code and the answer EDITs (controls::TEdit, whose every key
// goes to the core), push BUTTONs and STATICs. Every rule (which keys pass, what a check
// says, the points) is the core's practice session; the handlers only hand it the events
// and show the snapshot it answers with.
//
// Below the calculator, in its caption band on the backdrop, a "Procvičování" button brings
// the practice back after "Kalkulačka" has left it; it steps aside while the commentary's
// words show in the band.

#include "form/practice.h"
#include "form/view.h"
#include "windows/drawing.h"
#include "windows/edit.h"
#include "windows/platform.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TPractice
{
public:
    // Built inside the calculator's window and shown at once; the band's button goes on the
    // calculator's owner, the backdrop.
    TPractice(HWND calculator, form::Language language, std::uint32_t entropy, std::optional<std::uint32_t> code);
    TPractice(const TPractice &) = delete;
    TPractice &operator=(const TPractice &) = delete;
    ~TPractice();

    HWND handle() const { return m_window; }
    bool practising() const { return m_practising; }
    // The practice in the calculator's place, the keyboard on its first control.
    void show();
    // The calculator back, and the band's button to return.
    void showCalculator();

    // The handlers, named after their controls and events.
    void rbLevelClick(int level);
    void txtCodeKeyPress(controls::TEdit &sender, std::u16string_view typed);
    void txtCodeExit();
    void txtAnswerKeyPress(controls::TEdit &sender, std::u16string_view typed);
    void btnCheckClick();
    void btnSolutionClick();
    void btnNextClick();
    void btnCalculatorClick();
    void btnPracticeClick();

private:
    friend LRESULT CALLBACK win::formProc<TPractice>(HWND, UINT, WPARAM, LPARAM);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handleCalculator(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handleBackdrop(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handleButton(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handleCue(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    void createControls();
    void layout();
    void placeBandButton();
    // The band's button shows with the calculator, but not over the commentary's words.
    void showBandButton();
    // Shows the snapshot: texts, carets (in the field the event came from, unless the core
    // kept its selection), read-only and enabled states, the tones and what is said.
    void render(const form::practice::Snapshot &shown, const controls::TEdit *active = nullptr);
    void setText(HWND window, const std::u16string &text);
    void keepFocusUsable();
    void codeChanged(controls::TEdit &sender);
    void answerChanged(controls::TEdit &sender);
    HWND control(form::practice::Role role) const;
    const form::practice::ControlView &viewOf(form::practice::Role role) const;
    void click(HWND button);

    HWND m_window = nullptr;
    HWND m_calculator = nullptr;
    HWND m_backdrop = nullptr;
    HWND m_bandButton = nullptr;
    HWND m_announcer = nullptr;
    HWND m_focus = nullptr;             // the practice's control to give the focus back to
    HWND m_calculatorFocus = nullptr;   // the calculator's, while the practice shows
    std::wstring m_calculatorTitle;     // the backdrop's title while the calculator shows
    int m_dpi = 96;
    bool m_practising = false;
    bool m_cueShown = false;            // the commentary's words in the band
    form::practice::Description m_description;
    form::practice::Session m_session;
    form::practice::Snapshot m_shown;
    std::u16string m_roundCode;         // the code the round was started with
    std::vector<HWND> m_controls;       // by the description's rows
    std::vector<HWND> m_hidden;         // the calculator's controls hidden while practising
    std::unique_ptr<controls::TEdit> m_code;
    std::unique_ptr<controls::TEdit> m_answer;
    std::unique_ptr<drawing::Fonts> m_fonts;
    HFONT m_bandFont = nullptr;
    HBRUSH m_panelBrush = nullptr;
};
