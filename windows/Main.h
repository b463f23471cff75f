#pragma once

// TForm1: the calculator panel, a borderless window with a 688 x 376 client area, owned by
// the backdrop. Its fields are native EDIT controls and its variants native radio buttons;
// every rule of the form (which keys pass, what a paste does, which field is computed, the
// results) is the core's (form::View), and the handlers below only hand it the events and
// show the snapshot it answers with. Where each control stands, what it is called and what
// the panel says, in the pupil's language, come from the core's description of the panel.

#include "form/view.h"
#include "windows/Obrazky.h"
#include "windows/drawing.h"
#include "windows/edit.h"
#include "windows/platform.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TForm1
{
public:
    static constexpr int ClientWidth = form::panel::kWidth;
    static constexpr int ClientHeight = form::panel::kHeight;

    TForm1(HWND owner, form::Language language);
    TForm1(const TForm1 &) = delete;
    TForm1 &operator=(const TForm1 &) = delete;
    ~TForm1();

    HWND handle() const { return m_window; }
    const form::Calculator &calculator() const { return m_view.calculator(); }
    const form::Description &description() const { return m_description; }
    // From now on every snapshot carries the diagram; the one of the form as it stands.
    form::Snapshot showDiagram();
    // Centred on the monitor the backdrop covers, together with what stands below it.
    void centre();
    // The pixels below the panel that are centred with it (the caption band and the diagram).
    void setRoomBelow(int pixels) { m_roomBelow = pixels; }

    // The commentary's words to show now (empty: none), for the backdrop to show below.
    std::function<void(std::u16string_view words)> OnCue;
    // Each snapshot the panel shows, after it has shown it.
    std::function<void(const form::Snapshot &shown)> OnShow;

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
    void makeButton(const form::ControlView &view);
    void layout();
    // Shows the snapshot: every field whose text changed, and the field the event came from
    // unless the core kept its selection, with the caret where the core has it; read-only
    // states, colours, the refusal tone, the typing pause and the diagram.
    void render(const form::Snapshot &shown, std::optional<form::Field> active = std::nullopt);
    void check(calc::TCalcVariant variant);
    void selectVariant(calc::TCalcVariant variant);
    void captionClick(POINT at);
    void moveFocusFromRadio(HWND radio, int step);
    void readDecimalSeparator();
    void typingPaused();
    // The picture button of a role under the pointer or not.
    void hover(form::panel::Role role, bool inside);
    // The commentary's caption for the time it has played, and a timer for the next change.
    void showCue();
    void stopCues();
    const win::Picture &picture(std::string_view name) const;
    std::string_view titlePicture() const;

    form::Field fieldOf(const controls::TEdit &edit) const;
    controls::TEdit &edit(form::Field field) { return *m_edits[int(field)]; }
    HWND radio(calc::TCalcVariant variant) const { return m_radios[int(variant)]; }
    HWND tabStop(form::panel::Role role) const;
    form::panel::Role roleOf(HWND control) const;

    // A picture button with the description's row it was built from.
    struct Button {
        const form::ControlView *view;
        std::unique_ptr<controls::TImage2> image;
    };

    HWND m_window = nullptr;
    HWND m_owner = nullptr;
    int m_dpi = 96;
    form::Description m_description;
    form::View m_view;
    form::Snapshot m_shown;                                    // what the panel shows now
    std::array<HWND, 3> m_radios{};                            // by variant
    std::array<std::unique_ptr<controls::TEdit>, 3> m_edits;   // by field
    std::array<HWND, 3> m_labels{};                            // by field
    std::vector<Button> m_buttons;                             // Image5, Image21, Image22
    std::vector<HWND> m_captions;                              // by the description's captions
    HWND m_liveRegion = nullptr;
    HWND m_focus = nullptr;          // the control to give the focus back to on activation
    std::unique_ptr<drawing::Fonts> m_fonts;
    HBRUSH m_panelBrush = nullptr;
    HBRUSH m_whiteBrush = nullptr;
    std::map<std::string, win::Picture, std::less<>> m_pictures;   // by the description's picture names
    ULONGLONG m_playStart = 0;
    bool m_playing = false;
    int m_roomBelow = 0;
};

extern TForm1 *Form1;
