#include "windows/Main.h"

#include "windows/accessible.h"
#include "windows/ids.h"

#include <mmsystem.h>
#include <windowsx.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

TForm1 *Form1 = nullptr;

namespace panel = form::panel;

namespace {

constexpr COLORREF kWindowColor = RGB(panel::kColour.r, panel::kColour.g, panel::kColour.b);
constexpr UINT_PTR kAnnouncementTimer = 1;
constexpr UINT_PTR kCueTimer = 2;

std::wstring toWide(std::u16string_view text)
{
    return {text.begin(), text.end()};   // wchar_t is UTF-16 on Windows
}

int idOf(panel::Role role)
{
    switch (role) {
    case panel::Role::T1T2: return ids::chkT1T2;
    case panel::Role::T1E: return ids::chkT1E;
    case panel::Role::T2E: return ids::chkT2E;
    case panel::Role::T1: return ids::txtT1;
    case panel::Role::T2: return ids::txtT2;
    case panel::Role::E: return ids::txtE;
    case panel::Role::Play: return ids::Image21;
    case panel::Role::Stop: return ids::Image22;
    case panel::Role::Close: return ids::Image5;
    case panel::Role::Title: break;
    }
    return 0;
}

int labelIdOf(form::Field field)
{
    switch (field) {
    case form::Field::T1: return ids::labelT1;
    case form::Field::T2: return ids::labelT2;
    case form::Field::E: break;
    }
    return ids::labelE;
}

bool isRadio(panel::Role role)
{
    return role == panel::Role::T1T2 || role == panel::Role::T1E || role == panel::Role::T2E;
}

// The resource a picture is built in as: its name in upper case ("KomCer" -> KOMCER).
std::wstring resourceName(std::string_view picture)
{
    std::wstring name;
    for (char c : picture)
        name += wchar_t(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return name;
}

RECT scaled(const panel::Rect &rect, int dpi)
{
    return {win::scaled(rect.x, dpi), win::scaled(rect.y, dpi), win::scaled(rect.x + rect.width, dpi),
            win::scaled(rect.y + rect.height, dpi)};
}

} // namespace

TForm1::TForm1(HWND owner)
    : m_owner(owner)
{
    Form1 = this;
    readDecimalSeparator();
    FormCreate();

    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &win::formProc<TForm1>;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    windowClass.hbrBackground = m_panelBrush;
    windowClass.lpszClassName = L"TForm1";
    windowClass.hIcon = LoadIconW(windowClass.hInstance, MAKEINTRESOURCEW(1));
    RegisterClassExW(&windowClass);

    // A popup owned by the backdrop: no caption bar, no frame, no task-bar entry of its own.
    m_window = CreateWindowExW(WS_EX_CONTROLPARENT, L"TForm1", L"Form1",
                               WS_POPUP | WS_CLIPCHILDREN | WS_SYSMENU, 0, 0, ClientWidth, ClientHeight,
                               owner, nullptr, windowClass.hInstance, this);
    if (!m_window)
        throw std::runtime_error("Okno kalkulačky nelze vytvořit");
    m_dpi = win::dpiOf(m_window);

    for (const panel::Control &control : panel::kControls) {
        for (std::string_view name : {control.picture, control.hoverPicture}) {
            if (!name.empty() && !m_pictures.count(name))
                m_pictures[name] = win::decodePicture(resourceName(name).c_str());
        }
    }

    createControls();
    layout();
    render();
    centre();
}

TForm1::~TForm1() = default;

void TForm1::FormCreate()
{
    // The panel paints through a bitmap of its own (double-buffered) in this colour.
    m_panelBrush = CreateSolidBrush(kWindowColor);
    m_whiteBrush = CreateSolidBrush(RGB(255, 255, 255));
}

const win::Picture &TForm1::picture(std::string_view name) const
{
    return m_pictures.at(name);
}

void TForm1::createControls()
{
    HINSTANCE instance = GetModuleHandleW(nullptr);
    const auto child = [&](const wchar_t *cls, const std::wstring &text, DWORD style, int id) {
        return CreateWindowExW(0, cls, text.c_str(), WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, m_window,
                               reinterpret_cast<HMENU>(INT_PTR(id)), instance, nullptr);
    };

    // Creation order is the tab order: the radio buttons (one group, only the checked one a
    // tab stop), then the fields. A radio button's text is its name for assistive
    // technology; at 15 pixels wide it shows only its circle. A label of no size before each
    // field carries the field's name: what Windows reads as an edit control's name when
    // nothing else names it.
    bool firstRadio = true;
    bool firstLabel = true;
    for (const panel::Role role : panel::kTabOrder) {
        const panel::Control &control = panel::control(role);
        const std::wstring name = toWide(control.accessibleName);
        if (isRadio(role)) {
            const calc::TCalcVariant variant = panel::variantOf(role);
            DWORD style = BS_AUTORADIOBUTTON;
            if (firstRadio)
                style |= WS_GROUP;
            if (variant == panel::kFirstVariant)
                style |= WS_TABSTOP;
            firstRadio = false;
            HWND button = child(L"BUTTON", name, style, idOf(role));
            m_radios[int(variant)] = button;
            win::subclass<&TForm1::handleRadio>(button, this);
            accessible::describe(button, name.c_str(), toWide(control.description).c_str());
            continue;
        }
        const form::Field field = panel::fieldOf(role);
        m_labels[int(field)] = child(L"STATIC", name, SS_LEFT | SS_NOPREFIX | (firstLabel ? WS_GROUP : 0),
                                     labelIdOf(field));
        firstLabel = false;
        auto &e = m_edits[int(field)];
        e = std::make_unique<controls::TEdit>(m_window, idOf(role));
        e->OnKeyPress = [this](controls::TEdit &sender, std::u16string_view text) { txtT1KeyPress(sender, text); };
        e->OnChange = [this](controls::TEdit &sender) { txtT1Change(sender); };
        e->OnPaste = [this](controls::TEdit &sender, std::u16string_view text) { txtT1Paste(sender, text); };
        e->OnRestore = [this](controls::TEdit &) { render(); };
        accessible::describe(e->handle(), name.c_str(), toWide(control.description).c_str());
    }
    SendMessageW(radio(panel::kFirstVariant), BM_SETCHECK, BST_CHECKED, 0);

    Image21 = makeButton(panel::Role::Play);
    Image22 = makeButton(panel::Role::Stop);
    Image5 = makeButton(panel::Role::Close);
    Image21->OnClick = [this](controls::TImage2 &) { Image6Click(); };
    Image22->OnClick = [this](controls::TImage2 &) { Image7Click(); };
    Image5->OnClick = [this](controls::TImage2 &) { Image5Click(); };
    Image21->OnMouseEnter = [this](controls::TImage2 &) { Image21MouseEnter(); };
    Image21->OnMouseLeave = [this](controls::TImage2 &) { Image21MouseLeave(); };
    Image22->OnMouseEnter = [this](controls::TImage2 &) { Image22MouseEnter(); };
    Image22->OnMouseLeave = [this](controls::TImage2 &) { Image22MouseLeave(); };

    m_liveRegion = child(L"STATIC", L"", SS_LEFT | SS_NOPREFIX, ids::announcer);
    accessible::makeLiveRegion(m_liveRegion);
    accessible::describe(m_window, toWide(panel::kTitle).c_str(), L"");

    m_focus = radio(panel::kFirstVariant);
}

std::unique_ptr<controls::TImage2> TForm1::makeButton(panel::Role role)
{
    const panel::Control &control = panel::control(role);
    const std::wstring name = toWide(control.accessibleName);
    auto button = std::make_unique<controls::TImage2>(m_window, idOf(role), name.c_str());
    accessible::describe(button->handle(), name.c_str(), toWide(control.description).c_str());
    button->setPicture(&picture(control.picture));
    return button;
}

void TForm1::layout()
{
    const auto place = [this](HWND window, const panel::Rect &rect) {
        const RECT box = scaled(rect, m_dpi);
        SetWindowPos(window, nullptr, box.left, box.top, box.right - box.left, box.bottom - box.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    };
    m_fonts = std::make_unique<drawing::Fonts>(m_window, m_dpi);
    const HFONT fieldFont = m_fonts->font(panel::Font::Narrow27);

    SetWindowPos(m_window, nullptr, 0, 0, win::scaled(ClientWidth, m_dpi), win::scaled(ClientHeight, m_dpi),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    for (const calc::TCalcVariant variant : {calc::cvT1T2, calc::cvT1E, calc::cvT2E}) {
        place(radio(variant), panel::radio(variant).rect);
        SendMessageW(radio(variant), WM_SETFONT, WPARAM(fieldFont), FALSE);
    }
    for (const form::Field field : {form::Field::T1, form::Field::T2, form::Field::E}) {
        const panel::Rect &rect = panel::control(field).rect;
        HWND window = edit(field).handle();
        place(window, rect);
        SendMessageW(window, WM_SETFONT, WPARAM(fieldFont), FALSE);
        const int margin = win::scaled(2, m_dpi);
        SendMessageW(window, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(margin, margin));
        place(m_labels[int(field)], {rect.x, rect.y, 0, 0});
    }
    place(Image21->handle(), panel::control(panel::Role::Play).rect);
    place(Image22->handle(), panel::control(panel::Role::Stop).rect);
    place(Image5->handle(), panel::control(panel::Role::Close).rect);
    InvalidateRect(m_window, nullptr, TRUE);
}

void TForm1::centre()
{
    RECT area;
    if (!m_owner || !GetWindowRect(m_owner, &area)) {
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        GetMonitorInfoW(MonitorFromWindow(m_window, MONITOR_DEFAULTTOPRIMARY), &monitor);
        area = monitor.rcMonitor;
    }
    RECT own;
    GetWindowRect(m_window, &own);
    const int width = own.right - own.left;
    const int height = own.bottom - own.top;
    SetWindowPos(m_window, nullptr, area.left + (area.right - area.left - width) / 2,
                 area.top + (area.bottom - area.top - height - m_roomBelow) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

form::Field TForm1::fieldOf(const controls::TEdit &e) const
{
    for (int i = 0; i < 3; ++i) {
        if (m_edits[i].get() == &e)
            return form::Field(i);
    }
    throw std::logic_error("a field the calculator does not have");
}

HWND TForm1::tabStop(panel::Role role) const
{
    return isRadio(role) ? radio(panel::variantOf(role)) : m_edits[int(panel::fieldOf(role))]->handle();
}

void TForm1::render(int active)
{
    for (int i = 0; i < 3; ++i) {
        const auto field = form::Field(i);
        controls::TEdit &e = edit(field);
        HWND window = e.handle();
        const std::u16string &text = m_calc.text(field);
        if (e.text() != text) {
            e.write(text);
            if (i != active) {
                // A text the program wrote shows from its beginning.
                e.select(0, 0);
                SendMessageW(window, EM_SCROLLCARET, 0, 0);
            }
        }
        const bool readOnly = m_calc.readOnly(field);
        if (bool(GetWindowLongPtrW(window, GWL_STYLE) & ES_READONLY) != readOnly)
            SendMessageW(window, EM_SETREADONLY, readOnly, 0);
        InvalidateRect(window, nullptr, TRUE);
    }
    if (active >= 0) {
        controls::TEdit &e = edit(form::Field(active));
        const int caret = m_calc.caret(form::Field(active));
        e.select(caret, caret);
        SendMessageW(e.handle(), EM_SCROLLCARET, 0, 0);
    }
    if (OnShow)
        OnShow(m_calc);
}

void TForm1::readDecimalSeparator()
{
    wchar_t separator[8] = L".";
    if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, separator, int(std::size(separator))) <= 1)
        lstrcpyW(separator, L".");
    m_calc.setDecimalSeparator(std::u16string(separator, separator + lstrlenW(separator)));
}

// Something went into a field: shown, and said once typing pauses.
void TForm1::typed(form::Field field)
{
    render(int(field));
    SetTimer(m_window, kAnnouncementTimer, panel::kTypingPauseMs, nullptr);
}

void TForm1::typingPaused()
{
    KillTimer(m_window, kAnnouncementTimer);
    const std::u16string words = m_calc.takeAnnouncement();
    if (words.empty())
        return;
    const form::Field result = form::variantFields(m_calc.variant()).result;
    accessible::announce(edit(result).handle(), m_liveRegion, toWide(words));
}

void TForm1::showCue()
{
    const ULONGLONG played = GetTickCount64() - m_playStart;
    if (!m_playing || played >= ULONGLONG(panel::kCommentaryMs)) {
        stopCues();
        return;
    }
    const int ms = int(played);
    if (OnCue)
        OnCue(panel::cueAt(ms));
    // PlaySound tells nothing of where it is: the next change is timed from the play click.
    int next = panel::kCommentaryMs;
    for (const panel::Cue &cue : panel::kCues) {
        if (cue.startMs > ms)
            next = std::min(next, cue.startMs);
        if (cue.endMs > ms)
            next = std::min(next, cue.endMs);
    }
    SetTimer(m_window, kCueTimer, UINT(next - ms), nullptr);
}

void TForm1::stopCues()
{
    m_playing = false;
    KillTimer(m_window, kCueTimer);
    if (OnCue)
        OnCue(u"");
}

// ---- the handlers ------------------------------------------------------------------------

void TForm1::txtT1KeyPress(controls::TEdit &sender, std::u16string_view text)
{
    const form::Field field = fieldOf(sender);
    const auto answer = m_calc.type(field, text, sender.selectionStart(), sender.selectionLength());
    if (answer.beep()) {
        MessageBeep(MB_OK);
        return;
    }
    if (answer.keepSelection)
        render();
    else
        typed(field);
}

void TForm1::txtT1Change(controls::TEdit &sender)
{
    const form::Field field = fieldOf(sender);
    if (sender.editedItself()) {
        // Delete or Cut: as the desktop hands them on, the new text with the caret.
        m_calc.edited(field, sender.text(), sender.selectionStart());
        typed(field);
    } else if (m_calc.writeText(field, sender.text())) {
        typed(field);
    } else {
        render(int(field));   // refused: the field shows the calculator's text again
    }
}

void TForm1::txtT1Paste(controls::TEdit &sender, std::u16string_view text)
{
    const form::Field field = fieldOf(sender);
    // The computed field takes no paste, and its selection stays as it is.
    if (m_calc.readOnly(field))
        return;
    m_calc.paste(field, text, sender.selectionStart(), sender.selectionLength());
    typed(field);
}

void TForm1::check(calc::TCalcVariant variant)
{
    for (const calc::TCalcVariant each : {calc::cvT1T2, calc::cvT1E, calc::cvT2E}) {
        HWND button = radio(each);
        SendMessageW(button, BM_SETCHECK, each == variant ? BST_CHECKED : BST_UNCHECKED, 0);
        const LONG_PTR style = GetWindowLongPtrW(button, GWL_STYLE);
        SetWindowLongPtrW(button, GWL_STYLE, each == variant ? style | WS_TABSTOP : style & ~LONG_PTR(WS_TABSTOP));
    }
    if (m_calc.variant() == variant)
        return;
    switch (variant) {
    case calc::cvT1T2: chkT1T2Click(); break;
    case calc::cvT1E: chkT1EClick(); break;
    case calc::cvT2E: chkT2EClick(); break;
    }
}

void TForm1::selectVariant(calc::TCalcVariant variant)
{
    m_calc.selectVariant(variant);
    render();
}

void TForm1::chkT1T2Click() { selectVariant(calc::cvT1T2); }
void TForm1::chkT1EClick() { selectVariant(calc::cvT1E); }
void TForm1::chkT2EClick() { selectVariant(calc::cvT2E); }

// The caption areas check their variant and leave the keyboard focus where it is.
void TForm1::Image2Click() { check(calc::cvT1T2); }
void TForm1::Image3Click() { check(calc::cvT1E); }
void TForm1::Image4Click() { check(calc::cvT2E); }

void TForm1::Image5Click()
{
    std::exit(0);
}

void TForm1::FormCloseQuery()
{
    std::exit(0);
}

void TForm1::Image6Click()
{
    PlaySoundA("AUDIO1", GetModuleHandleW(nullptr), SND_RESOURCE | SND_NODEFAULT | SND_ASYNC);
    m_playStart = GetTickCount64();
    m_playing = true;
    showCue();
}

void TForm1::Image7Click()
{
    PlaySoundA(nullptr, nullptr, 0);
    stopCues();
}

void TForm1::Image21MouseEnter() { Image21->setPicture(&picture(panel::control(panel::Role::Play).hoverPicture)); }
void TForm1::Image21MouseLeave() { Image21->setPicture(&picture(panel::control(panel::Role::Play).picture)); }
void TForm1::Image22MouseEnter() { Image22->setPicture(&picture(panel::control(panel::Role::Stop).hoverPicture)); }
void TForm1::Image22MouseLeave() { Image22->setPicture(&picture(panel::control(panel::Role::Stop).picture)); }

// Arrow keys on a radio button walk the whole tab order, wrapping around; a radio button
// reached so is checked, and a field reached so has its text selected.
void TForm1::moveFocusFromRadio(HWND from, int step)
{
    const int count = int(std::size(panel::kTabOrder));
    int index = 0;
    while (index < count && tabStop(panel::kTabOrder[index]) != from)
        ++index;
    const panel::Role next = panel::kTabOrder[(index + step + count) % count];
    SetFocus(tabStop(next));
    if (isRadio(next))
        check(panel::variantOf(next));
    else
        SendMessageW(tabStop(next), EM_SETSEL, 0, -1);
}

void TForm1::captionClick(POINT at)
{
    for (const calc::TCalcVariant variant : {calc::cvT1T2, calc::cvT1E, calc::cvT2E}) {
        const RECT area = scaled(panel::captionArea(variant).rect, m_dpi);
        if (!PtInRect(&area, at))
            continue;
        switch (variant) {
        case calc::cvT1T2: Image2Click(); break;
        case calc::cvT1E: Image3Click(); break;
        case calc::cvT2E: Image4Click(); break;
        }
    }
}

// ---- messages ----------------------------------------------------------------------------

LRESULT TForm1::handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(m_window, &ps);
        drawing::paintPanel(m_window, dc, *m_fonts, m_panelBrush, picture(panel::control(panel::Role::Title).picture),
                            m_dpi);
        EndPaint(m_window, &ps);
        return 0;
    }
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC: {
        HDC dc = reinterpret_cast<HDC>(wParam);
        const HWND control = reinterpret_cast<HWND>(lParam);
        for (int i = 0; i < 3; ++i) {
            if (control == m_edits[i]->handle()) {
                const form::Rgb colour = m_calc.colour(form::Field(i));
                SetTextColor(dc, RGB(colour.r, colour.g, colour.b));
                SetBkColor(dc, m_calc.whiteBackground() ? RGB(255, 255, 255) : GetSysColor(COLOR_WINDOW));
                return reinterpret_cast<LRESULT>(m_calc.whiteBackground() ? m_whiteBrush
                                                                          : GetSysColorBrush(COLOR_WINDOW));
            }
        }
        SetBkColor(dc, kWindowColor);
        return reinterpret_cast<LRESULT>(m_panelBrush);
    }
    case WM_DRAWITEM: {
        const auto &item = *reinterpret_cast<const DRAWITEMSTRUCT *>(lParam);
        for (const auto *button : {Image21.get(), Image22.get(), Image5.get()}) {
            if (button->handle() == item.hwndItem)
                button->draw(item, kWindowColor, m_dpi);
        }
        return TRUE;
    }
    case WM_COMMAND: {
        const HWND control = reinterpret_cast<HWND>(lParam);
        const int code = HIWORD(wParam);
        for (const calc::TCalcVariant variant : {calc::cvT1T2, calc::cvT1E, calc::cvT2E}) {
            if (control == radio(variant) && (code == BN_CLICKED || code == BN_DOUBLECLICKED))
                check(variant);
        }
        for (const auto &e : m_edits) {
            if (control == e->handle() && code == EN_CHANGE)
                e->changed();
        }
        return 0;   // Enter and Escape (IDOK, IDCANCEL) do nothing here
    }
    case WM_LBUTTONDOWN:
        captionClick({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            HWND focus = GetFocus();
            if (focus && IsChild(m_window, focus))
                m_focus = focus;
        } else {
            SetFocus(m_focus ? m_focus : radio(panel::kFirstVariant));
        }
        return 0;
    case WM_TIMER:
        if (wParam == kAnnouncementTimer)
            typingPaused();
        else if (wParam == kCueTimer)
            showCue();
        return 0;
    case WM_SETTINGCHANGE:
        readDecimalSeparator();
        break;
    case WM_DPICHANGED:
        m_dpi = HIWORD(wParam);
        layout();
        centre();
        return 0;
    case WM_CLOSE:
    case WM_QUERYENDSESSION:
        FormCloseQuery();
    case WM_ENDSESSION:
        if (wParam)
            FormCloseQuery();
        return 0;
    default:
        break;
    }
    return DefWindowProcW(m_window, message, wParam, lParam);
}

LRESULT TForm1::handleRadio(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_GETDLGCODE:
        return DefSubclassProc(window, message, wParam, lParam) | DLGC_WANTARROWS;
    case WM_KEYDOWN:
        switch (wParam) {
        case VK_LEFT:
        case VK_UP:
            moveFocusFromRadio(window, -1);
            return 0;
        case VK_RIGHT:
        case VK_DOWN:
            moveFocusFromRadio(window, +1);
            return 0;
        default:
            break;
        }
        break;
    default:
        break;
    }
    return DefSubclassProc(window, message, wParam, lParam);
}
