#include "windows/Main.h"

#include "windows/accessible.h"
#include "windows/drop.h"
#include "windows/ids.h"

#include <commctrl.h>
#include <imm.h>
#include <mmsystem.h>
#include <windowsx.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

TForm1 *Form1 = nullptr;

namespace {

constexpr COLORREF kWindowColor = RGB(247, 247, 239);
constexpr UINT_PTR kAnnouncementTimer = 1;
constexpr UINT kTypingPause = 500;   // ms without input before a result is said

enum class CaptionFont { Narrow27, Narrow21, Narrow13, Symbol27, Symbol27Italic, Symbol21Italic };

struct Caption {
    int x;
    int y;
    const wchar_t *text;
    CaptionFont font;
};

// The static face of the panel, one row per label of the desktop window (Label9, Label16,
// ... in its order), at the same places. A caption leaves blanks after each "T" for the
// subscript that follows it. The Symbol rows are written with the letters that face draws
// (η for its "h", ∈ for its "Î") and shown in DejaVu Serif, as on the desktop.
constexpr Caption kCaptions[] = {
    {8, 72, L"Varianta", CaptionFont::Narrow27},
    {120, 72, L"Známe T  a  T", CaptionFont::Narrow27},
    {208, 88, L"1", CaptionFont::Narrow13},
    {256, 88, L"2", CaptionFont::Narrow13},
    {120, 116, L"Známe T  a ", CaptionFont::Narrow27},
    {208, 136, L"1", CaptionFont::Narrow13},
    {248, 112, L"η ", CaptionFont::Symbol27Italic},
    {120, 160, L"Známe T  a", CaptionFont::Narrow27},
    {208, 176, L"2", CaptionFont::Narrow13},
    {248, 152, L"η ", CaptionFont::Symbol27Italic},
    {407, 16, L"Podmínky pro vkládaná data:", CaptionFont::Narrow21},
    {407, 63, L"T      (0K; 4000K>", CaptionFont::Narrow21},
    {416, 79, L"1", CaptionFont::Narrow13},
    {425, 54, L"∈", CaptionFont::Symbol27},
    {407, 95, L"T      (0K; T >", CaptionFont::Narrow21},
    {416, 111, L"2", CaptionFont::Narrow13},
    {425, 86, L"∈", CaptionFont::Symbol27},
    {498, 110, L"1", CaptionFont::Narrow13},
    {408, 127, L"η", CaptionFont::Symbol21Italic},
    {425, 121, L"∈", CaptionFont::Symbol27},
    {444, 128, L" <0%; 100%)", CaptionFont::Narrow21},
    {8, 250, L"T  =", CaptionFont::Narrow27},
    {20, 266, L"1", CaptionFont::Narrow13},
    {176, 250, L"K", CaptionFont::Narrow27},
    {232, 250, L"T  =", CaptionFont::Narrow27},
    {244, 266, L"2", CaptionFont::Narrow13},
    {400, 250, L"K", CaptionFont::Narrow27},
    {464, 250, L"η = ", CaptionFont::Symbol27Italic},
    {648, 250, L"%", CaptionFont::Narrow27},
    {56, 296, L"Ohřívač T", CaptionFont::Narrow27},
    {152, 312, L"1", CaptionFont::Narrow13},
    {288, 296, L"Chladič T", CaptionFont::Narrow27},
    {380, 311, L"2", CaptionFont::Narrow13},
    {533, 296, L"Účinnost", CaptionFont::Narrow27},
};

// The variant captions' click areas (Image2, Image3, Image4), 153 x 33.
constexpr POINT kCaptionAreas[] = {{120, 72}, {120, 120}, {120, 160}};
constexpr SIZE kCaptionArea = {153, 33};

struct Described {
    const wchar_t *name;
    const wchar_t *description;
};

constexpr Described kRadios[] = {
    {L"Známe T₁ a T₂", L"Zadáte teploty ohřívače a chladiče, spočítá se účinnost η"},
    {L"Známe T₁ a η", L"Zadáte teplotu ohřívače a účinnost, spočítá se teplota chladiče T₂"},
    {L"Známe T₂ a η", L"Zadáte teplotu chladiče a účinnost, spočítá se teplota ohřívače T₁"},
};
constexpr Described kFields[] = {
    {L"T₁ – teplota ohřívače [K]", L"Teplota ohřívače v kelvinech, větší než 0 a nejvýše 4000"},
    {L"T₂ – teplota chladiče [K]", L"Teplota chladiče v kelvinech, větší než 0 a nejvýše T₁"},
    {L"η – účinnost [%]", L"Účinnost v procentech, nejméně 0 a méně než 100"},
};
constexpr int kRadioIds[] = {ids::chkT1T2, ids::chkT1E, ids::chkT2E};
constexpr int kFieldIds[] = {ids::txtT1, ids::txtT2, ids::txtE};
constexpr int kLabelIds[] = {ids::labelT1, ids::labelT2, ids::labelE};
constexpr POINT kRadioPlaces[] = {{288, 80}, {288, 124}, {288, 168}};
constexpr POINT kFieldPlaces[] = {{53, 245}, {285, 245}, {527, 245}};
constexpr calc::TCalcVariant kVariants[] = {calc::cvT1T2, calc::cvT1E, calc::cvT2E};

// Line metrics of the design's Symbol face, in ems: its letters stand on the baseline that
// face would have had (its ascent above the label's top).
constexpr int kSymbolAscent = 2059;
constexpr int kSymbolEm = 2048;

std::wstring toWide(std::u16string_view text)
{
    return {text.begin(), text.end()};   // wchar_t is UTF-16 on Windows
}

std::u16string toU16(std::wstring_view text)
{
    return {text.begin(), text.end()};
}

std::wstring windowText(HWND window)
{
    std::wstring text(std::size_t(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(std::size_t(GetWindowTextW(window, text.data(), int(text.size()))));
    return text;
}

HFONT makeFont(const wchar_t *family, int pixels, bool italic)
{
    LOGFONTW font{};
    font.lfHeight = -pixels;   // the em, as the design measures its fonts
    font.lfWeight = FW_NORMAL;
    font.lfItalic = italic;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfOutPrecision = OUT_TT_ONLY_PRECIS;
    font.lfQuality = ANTIALIASED_QUALITY;
    lstrcpynW(font.lfFaceName, family, LF_FACESIZE);
    return CreateFontIndirectW(&font);
}

// The face's ascent as GDI rounds it (from the OS/2 table), which is also the baseline the
// desktop's labels stand on.
int ascentOf(HDC dc, HFONT font)
{
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    return metrics.tmAscent;
}

} // namespace

struct TForm1::Fonts {
    struct Face {
        HFONT font = nullptr;
        int baseline = 0;   // from the label's top
    };
    Face faces[6];

    Fonts(HWND window, int dpi)
    {
        HDC dc = GetDC(window);
        const auto make = [&](CaptionFont which, const wchar_t *family, int design, bool italic, bool symbol) {
            const int pixels = win::scaled(design, dpi);
            Face &face = faces[int(which)];
            face.font = makeFont(family, pixels, italic);
            face.baseline = ascentOf(dc, face.font);
            if (symbol)
                face.baseline = std::max(face.baseline, (pixels * kSymbolAscent + kSymbolEm - 1) / kSymbolEm);
        };
        make(CaptionFont::Narrow27, L"Liberation Sans Narrow", 27, false, false);
        make(CaptionFont::Narrow21, L"Liberation Sans Narrow", 21, false, false);
        make(CaptionFont::Narrow13, L"Liberation Sans Narrow", 13, false, false);
        make(CaptionFont::Symbol27, L"DejaVu Serif", 27, false, true);
        make(CaptionFont::Symbol27Italic, L"DejaVu Serif", 27, true, true);
        make(CaptionFont::Symbol21Italic, L"DejaVu Serif", 21, true, true);
        ReleaseDC(window, dc);
    }
    ~Fonts()
    {
        for (Face &face : faces)
            DeleteObject(face.font);
    }
    Fonts(const Fonts &) = delete;
    Fonts &operator=(const Fonts &) = delete;
    const Face &operator[](CaptionFont which) const { return faces[int(which)]; }
};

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

    Image1 = win::decodePicture(L"TITLE");
    Kom = win::decodePicture(L"KOM");
    KomCer = win::decodePicture(L"KOMCER");
    KomNop = win::decodePicture(L"KOMNOP");
    KomCerNop = win::decodePicture(L"KOMCERNOP");
    m_close = win::decodePicture(L"CLOSE");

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

void TForm1::createControls()
{
    HINSTANCE instance = GetModuleHandleW(nullptr);
    const auto child = [&](const wchar_t *cls, const wchar_t *text, DWORD style, DWORD exStyle, int id) {
        return CreateWindowExW(exStyle, cls, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, m_window,
                               reinterpret_cast<HMENU>(INT_PTR(id)), instance, nullptr);
    };

    // Creation order is the tab order: the three radio buttons (one group, only the checked
    // one a tab stop), then the fields. The radio buttons' text is their name for assistive
    // technology; at 15 pixels wide a button shows only its circle.
    for (int i = 0; i < 3; ++i) {
        DWORD style = BS_AUTORADIOBUTTON | (i == 0 ? WS_GROUP | WS_TABSTOP : 0);
        m_radios[i] = child(L"BUTTON", kRadios[i].name, style, 0, kRadioIds[i]);
        SetWindowSubclass(m_radios[i], &TForm1::radioProc, UINT_PTR(i), reinterpret_cast<DWORD_PTR>(this));
        accessible::describe(m_radios[i], kRadios[i].name, kRadios[i].description);
    }
    SendMessageW(m_radios[0], BM_SETCHECK, BST_CHECKED, 0);

    for (int i = 0; i < 3; ++i) {
        Edit &e = m_edits[i];
        // A label of no size before each field carries its name: what Windows reads as an
        // edit control's name when nothing else names it.
        e.label = child(L"STATIC", kFields[i].name, SS_LEFT | SS_NOPREFIX | (i == 0 ? WS_GROUP : 0), 0,
                        kLabelIds[i]);
        e.window = child(L"EDIT", L"", WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, kFieldIds[i]);
        SendMessageW(e.window, EM_LIMITTEXT, form::kMaxLength, 0);
        SetWindowSubclass(e.window, &TForm1::editProc, UINT_PTR(i), reinterpret_cast<DWORD_PTR>(this));
        const auto field = form::Field(i);
        drop::accept(e.window, {[this, field] { return !m_core.readOnly(field); },
                                [this, field](const std::u16string &text, int at) {
                                    SendMessageW(edit(field).window, EM_SETSEL, WPARAM(at), LPARAM(at));
                                    txtT1Paste(field, text);
                                }});
        accessible::describe(e.window, kFields[i].name, kFields[i].description);
    }

    Image21 = std::make_unique<controls::TImage2>(m_window, ids::Image21, L"Přehrát komentář");
    Image22 = std::make_unique<controls::TImage2>(m_window, ids::Image22, L"Zastavit komentář");
    Image5 = std::make_unique<controls::TImage2>(m_window, ids::Image5, L"Zavřít");
    accessible::describe(Image21->handle(), L"Přehrát komentář", L"Přehraje nahraný komentář od začátku");
    accessible::describe(Image22->handle(), L"Zastavit komentář", L"Zastaví přehrávání komentáře");
    accessible::describe(Image5->handle(), L"Zavřít", L"Ukončí program");
    Image21->setPicture(&Kom);
    Image22->setPicture(&KomNop);
    Image5->setPicture(&m_close);
    Image21->OnClick = [this](controls::TImage2 &) { Image6Click(); };
    Image22->OnClick = [this](controls::TImage2 &) { Image7Click(); };
    Image5->OnClick = [this](controls::TImage2 &) { Image5Click(); };
    Image21->OnMouseEnter = [this](controls::TImage2 &) { Image21MouseEnter(); };
    Image21->OnMouseLeave = [this](controls::TImage2 &) { Image21MouseLeave(); };
    Image22->OnMouseEnter = [this](controls::TImage2 &) { Image22MouseEnter(); };
    Image22->OnMouseLeave = [this](controls::TImage2 &) { Image22MouseLeave(); };

    m_liveRegion = child(L"STATIC", L"", SS_LEFT | SS_NOPREFIX, 0, ids::announcer);
    accessible::makeLiveRegion(m_liveRegion);
    accessible::describe(m_window, L"Účinnost Carnotova stroje", L"");

    m_focus = m_radios[0];
}

void TForm1::layout()
{
    const auto s = [this](int pixels) { return win::scaled(pixels, m_dpi); };
    m_fonts = std::make_unique<Fonts>(m_window, m_dpi);
    const HFONT fieldFont = (*m_fonts)[CaptionFont::Narrow27].font;

    SetWindowPos(m_window, nullptr, 0, 0, s(ClientWidth), s(ClientHeight), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    for (int i = 0; i < 3; ++i) {
        SetWindowPos(m_radios[i], nullptr, s(kRadioPlaces[i].x), s(kRadioPlaces[i].y), s(15), s(25), SWP_NOZORDER);
        SendMessageW(m_radios[i], WM_SETFONT, WPARAM(fieldFont), FALSE);
        SetWindowPos(m_edits[i].window, nullptr, s(kFieldPlaces[i].x), s(kFieldPlaces[i].y), s(110), s(39),
                     SWP_NOZORDER);
        SendMessageW(m_edits[i].window, WM_SETFONT, WPARAM(fieldFont), FALSE);
        SendMessageW(m_edits[i].window, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(s(2), s(2)));
        SetWindowPos(m_edits[i].label, nullptr, s(kFieldPlaces[i].x), s(kFieldPlaces[i].y), 0, 0, SWP_NOZORDER);
    }
    Image21->place(s(528), s(344), s(Kom.width), s(Kom.height));
    Image22->place(s(648), s(344), s(KomNop.width), s(KomNop.height));
    Image5->place(s(672), s(3), s(m_close.width), s(m_close.height));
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
                 area.top + (area.bottom - area.top - height) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

HWND TForm1::tabOrder(int i) const
{
    return i < 3 ? m_radios[std::size_t(i)] : m_edits[std::size_t(i - 3)].window;
}

void TForm1::paint(HDC target)
{
    RECT client;
    GetClientRect(m_window, &client);
    HDC dc = CreateCompatibleDC(target);
    HBITMAP buffer = CreateCompatibleBitmap(target, client.right, client.bottom);
    HGDIOBJ oldBitmap = SelectObject(dc, buffer);
    FillRect(dc, &client, m_panelBrush);
    win::drawPicture(dc, Image1, win::scaled(8, m_dpi), win::scaled(8, m_dpi), m_dpi);
    paintCaptions(dc);
    BitBlt(target, 0, 0, client.right, client.bottom, dc, 0, 0, SRCCOPY);
    SelectObject(dc, oldBitmap);
    DeleteObject(buffer);
    DeleteDC(dc);
}

void TForm1::paintCaptions(HDC dc)
{
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetTextAlign(dc, TA_LEFT | TA_BASELINE | TA_NOUPDATECP);
    HGDIOBJ old = SelectObject(dc, (*m_fonts)[CaptionFont::Narrow27].font);
    for (const Caption &c : kCaptions) {
        const Fonts::Face &face = (*m_fonts)[c.font];
        SelectObject(dc, face.font);
        TextOutW(dc, win::scaled(c.x, m_dpi), win::scaled(c.y, m_dpi) + face.baseline, c.text, lstrlenW(c.text));
    }
    SelectObject(dc, old);
}

void TForm1::render(int active)
{
    m_rendering = true;
    for (int i = 0; i < 3; ++i) {
        const auto field = form::Field(i);
        HWND window = m_edits[i].window;
        const std::wstring text = toWide(m_core.text(field));
        if (windowText(window) != text) {
            SetWindowTextW(window, text.c_str());
            if (i != active) {
                // A text the program wrote shows from its beginning.
                SendMessageW(window, EM_SETSEL, 0, 0);
                SendMessageW(window, EM_SCROLLCARET, 0, 0);
            }
        }
        // Undo would bring back a text that never went through the rules.
        SendMessageW(window, EM_EMPTYUNDOBUFFER, 0, 0);
        const bool readOnly = m_core.readOnly(field);
        if (bool(GetWindowLongPtrW(window, GWL_STYLE) & ES_READONLY) != readOnly)
            SendMessageW(window, EM_SETREADONLY, readOnly, 0);
        InvalidateRect(window, nullptr, TRUE);
    }
    if (active >= 0) {
        const int caret = m_core.caret(form::Field(active));
        SendMessageW(m_edits[active].window, EM_SETSEL, WPARAM(caret), LPARAM(caret));
        SendMessageW(m_edits[active].window, EM_SCROLLCARET, 0, 0);
    }
    m_rendering = false;
}

HBRUSH TForm1::fieldBrush()
{
    return m_core.whiteBackground() ? m_whiteBrush : GetSysColorBrush(COLOR_WINDOW);
}

void TForm1::readDecimalSeparator()
{
    wchar_t separator[8] = L".";
    if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, separator, int(std::size(separator))) <= 1)
        lstrcpyW(separator, L".");
    m_core.setDecimalSeparator(toU16(separator));
}

void TForm1::typingPaused()
{
    KillTimer(m_window, kAnnouncementTimer);
    const std::u16string words = m_core.takeAnnouncement();
    if (words.empty())
        return;
    const form::Field result = form::variantFields(m_core.variant()).result;
    accessible::announce(m_edits[int(result)].window, m_liveRegion, toWide(words));
}

// ---- the handlers ------------------------------------------------------------------------

void TForm1::txtT1KeyPress(form::Field field, std::u16string_view typed)
{
    HWND window = edit(field).window;
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(window, EM_GETSEL, WPARAM(&start), LPARAM(&end));
    const auto answer = m_core.type(field, typed, int(start), int(end) - int(start));
    if (answer.beep()) {
        MessageBeep(MB_OK);
        return;
    }
    render(answer.keepSelection ? -1 : int(field));
    SetTimer(m_window, kAnnouncementTimer, kTypingPause, nullptr);
}

void TForm1::txtT1Change(form::Field field)
{
    HWND window = edit(field).window;
    const std::u16string now = toU16(windowText(window));
    const std::u16string &was = m_core.text(field);
    if (now == was)
        return;
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(window, EM_GETSEL, WPARAM(&start), LPARAM(&end));
    // What the field inserted on its own (its context menu's Paste, for one) is a paste:
    // it goes through the paste rule over what it replaced. A change that only removed
    // text (Delete, Cut) is an edit.
    std::size_t prefix = 0;
    while (prefix < now.size() && prefix < was.size() && now[prefix] == was[prefix])
        ++prefix;
    std::size_t suffix = 0;
    while (suffix < now.size() - prefix && suffix < was.size() - prefix
           && now[now.size() - 1 - suffix] == was[was.size() - 1 - suffix])
        ++suffix;
    const std::u16string inserted = now.substr(prefix, now.size() - prefix - suffix);
    if (!inserted.empty())
        m_core.paste(field, inserted, int(prefix), int(was.size() - prefix - suffix));
    else
        m_core.edited(field, now, int(start));
    render(int(field));
    SetTimer(m_window, kAnnouncementTimer, kTypingPause, nullptr);
}

void TForm1::txtT1Paste(form::Field field, std::u16string_view text)
{
    HWND window = edit(field).window;
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(window, EM_GETSEL, WPARAM(&start), LPARAM(&end));
    m_core.paste(field, text, int(start), int(end) - int(start));
    render(int(field));
    SetTimer(m_window, kAnnouncementTimer, kTypingPause, nullptr);
}

void TForm1::pasteClipboard(form::Field field)
{
    if (!OpenClipboard(m_window))
        return;
    std::u16string text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto *chars = static_cast<const char16_t *>(GlobalLock(data))) {
            text = chars;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    txtT1Paste(field, text);
}

void TForm1::check(int radio)
{
    for (int i = 0; i < 3; ++i) {
        SendMessageW(m_radios[i], BM_SETCHECK, i == radio ? BST_CHECKED : BST_UNCHECKED, 0);
        const LONG_PTR style = GetWindowLongPtrW(m_radios[i], GWL_STYLE);
        SetWindowLongPtrW(m_radios[i], GWL_STYLE, i == radio ? style | WS_TABSTOP : style & ~LONG_PTR(WS_TABSTOP));
    }
    if (m_core.variant() == kVariants[radio])
        return;
    switch (radio) {
    case 0: chkT1T2Click(); break;
    case 1: chkT1EClick(); break;
    default: chkT2EClick(); break;
    }
}

void TForm1::selectVariant(int radio)
{
    m_core.selectVariant(kVariants[radio]);
    render();
}

void TForm1::chkT1T2Click() { selectVariant(0); }
void TForm1::chkT1EClick() { selectVariant(1); }
void TForm1::chkT2EClick() { selectVariant(2); }

// The caption areas check their variant and leave the keyboard focus where it is.
void TForm1::Image2Click() { check(0); }
void TForm1::Image3Click() { check(1); }
void TForm1::Image4Click() { check(2); }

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
}

void TForm1::Image7Click()
{
    PlaySoundA(nullptr, nullptr, 0);
}

void TForm1::Image21MouseEnter() { Image21->setPicture(&KomCer); }
void TForm1::Image21MouseLeave() { Image21->setPicture(&Kom); }
void TForm1::Image22MouseEnter() { Image22->setPicture(&KomCerNop); }
void TForm1::Image22MouseLeave() { Image22->setPicture(&KomNop); }

// Arrow keys on a radio button walk the whole tab order, wrapping around; a radio button
// reached so is checked, and a field reached so has its text selected.
void TForm1::moveFocusFromRadio(int index, int step)
{
    const int next = (index + step + 6) % 6;
    SetFocus(tabOrder(next));
    if (next < 3)
        check(next);
    else
        SendMessageW(tabOrder(next), EM_SETSEL, 0, -1);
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
        paint(dc);
        EndPaint(m_window, &ps);
        return 0;
    }
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC: {
        HDC dc = reinterpret_cast<HDC>(wParam);
        const HWND control = reinterpret_cast<HWND>(lParam);
        for (int i = 0; i < 3; ++i) {
            if (control == m_edits[i].window) {
                const form::Rgb colour = m_core.colour(form::Field(i));
                SetTextColor(dc, RGB(colour.r, colour.g, colour.b));
                SetBkColor(dc, m_core.whiteBackground() ? RGB(255, 255, 255) : GetSysColor(COLOR_WINDOW));
                return reinterpret_cast<LRESULT>(fieldBrush());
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
        const int id = LOWORD(wParam);
        const int code = HIWORD(wParam);
        for (int i = 0; i < 3; ++i) {
            if (id == kRadioIds[i] && (code == BN_CLICKED || code == BN_DOUBLECLICKED))
                check(i);
            if (id == kFieldIds[i] && code == EN_CHANGE && !m_rendering && !m_edits[i].composing)
                txtT1Change(form::Field(i));
        }
        return 0;   // Enter and Escape (IDOK, IDCANCEL) do nothing here
    }
    case WM_LBUTTONDOWN: {
        const POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        for (int i = 0; i < 3; ++i) {
            const RECT area{win::scaled(kCaptionAreas[i].x, m_dpi), win::scaled(kCaptionAreas[i].y, m_dpi),
                            win::scaled(kCaptionAreas[i].x + kCaptionArea.cx, m_dpi),
                            win::scaled(kCaptionAreas[i].y + kCaptionArea.cy, m_dpi)};
            if (PtInRect(&area, at)) {
                switch (i) {
                case 0: Image2Click(); break;
                case 1: Image3Click(); break;
                default: Image4Click(); break;
                }
            }
        }
        return 0;
    }
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            HWND focus = GetFocus();
            if (focus && IsChild(m_window, focus))
                m_focus = focus;
        } else {
            SetFocus(m_focus ? m_focus : m_radios[0]);
        }
        return 0;
    case WM_TIMER:
        if (wParam == kAnnouncementTimer)
            typingPaused();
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

LRESULT CALLBACK TForm1::radioProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR index,
                                   DWORD_PTR self)
{
    if (message == WM_NCDESTROY)
        RemoveWindowSubclass(window, &TForm1::radioProc, index);
    try {
        return reinterpret_cast<TForm1 *>(self)->handleRadio(int(index), message, wParam, lParam);
    } catch (const std::exception &error) {
        win::showError(GetParent(window), win::widen(error.what()));
    }
    return 0;
}

LRESULT TForm1::handleRadio(int index, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND window = m_radios[std::size_t(index)];
    switch (message) {
    case WM_GETDLGCODE:
        return DefSubclassProc(window, message, wParam, lParam) | DLGC_WANTARROWS;
    case WM_KEYDOWN:
        switch (wParam) {
        case VK_LEFT:
        case VK_UP:
            moveFocusFromRadio(index, -1);
            return 0;
        case VK_RIGHT:
        case VK_DOWN:
            moveFocusFromRadio(index, +1);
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

LRESULT CALLBACK TForm1::editProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR field,
                                  DWORD_PTR self)
{
    if (message == WM_NCDESTROY)
        RemoveWindowSubclass(window, &TForm1::editProc, field);
    try {
        return reinterpret_cast<TForm1 *>(self)->handleEdit(form::Field(field), message, wParam, lParam);
    } catch (const std::exception &error) {
        win::showError(GetParent(window), win::widen(error.what()));
    }
    return 0;
}

LRESULT TForm1::handleEdit(form::Field field, UINT message, WPARAM wParam, LPARAM lParam)
{
    Edit &e = edit(field);
    HWND window = e.window;
    switch (message) {
    case WM_GETDLGCODE: {
        // Enter and Escape are keys for the field (they are refused there), not the
        // dialog's default and cancel buttons.
        LRESULT code = DefSubclassProc(window, message, wParam, lParam);
        if (lParam && (wParam == VK_RETURN || wParam == VK_ESCAPE))
            code |= DLGC_WANTMESSAGE;
        return code;
    }
    case WM_CHAR:
    case WM_IME_CHAR: {
        const auto c = wchar_t(wParam);
        if (message == WM_CHAR) {
            switch (c) {
            case 0x01:   // Ctrl+A
                SendMessageW(window, EM_SETSEL, 0, -1);
                return 0;
            case 0x03:   // Ctrl+C
                SendMessageW(window, WM_COPY, 0, 0);
                return 0;
            case 0x16:   // Ctrl+V
                SendMessageW(window, WM_PASTE, 0, 0);
                return 0;
            case 0x18:   // Ctrl+X
                SendMessageW(window, WM_CUT, 0, 0);
                return 0;
            default:
                break;
            }
        }
        // A character beyond the Basic Multilingual Plane comes in two messages; it is
        // one piece of typing.
        if (IS_HIGH_SURROGATE(c)) {
            e.highSurrogate = c;
            return 0;
        }
        std::u16string typed;
        if (IS_LOW_SURROGATE(c) && e.highSurrogate)
            typed += char16_t(e.highSurrogate);
        e.highSurrogate = 0;
        typed += char16_t(c);
        txtT1KeyPress(field, typed);
        return 0;
    }
    case WM_KEYDOWN: {
        const bool shift = GetKeyState(VK_SHIFT) < 0;
        const bool control = GetKeyState(VK_CONTROL) < 0;
        if (wParam == VK_INSERT && shift && !control) {
            SendMessageW(window, WM_PASTE, 0, 0);
            return 0;
        }
        if (wParam == VK_DELETE && shift && !control) {
            SendMessageW(window, WM_CUT, 0, 0);
            return 0;
        }
        break;   // Delete and the rest: the field edits, EN_CHANGE tells the core
    }
    case WM_PASTE:
        pasteClipboard(field);
        return 0;
    case WM_UNDO:
    case EM_UNDO:
    case EM_CANUNDO:
        return 0;
    case WM_IME_STARTCOMPOSITION:
        e.composing = true;
        SendMessageW(window, EM_GETSEL, WPARAM(&e.compositionStart), LPARAM(&e.compositionEnd));
        break;
    case WM_IME_COMPOSITION:
        if (lParam & GCS_RESULTSTR) {
            // The commit goes through the key rules as one piece of typing, typed where
            // the composition began.
            std::u16string committed;
            if (HIMC context = ImmGetContext(window)) {
                const LONG bytes = ImmGetCompositionStringW(context, GCS_RESULTSTR, nullptr, 0);
                if (bytes > 0) {
                    committed.resize(std::size_t(bytes) / sizeof(char16_t));
                    ImmGetCompositionStringW(context, GCS_RESULTSTR, committed.data(), DWORD(bytes));
                }
                ImmReleaseContext(window, context);
            }
            render();
            SendMessageW(window, EM_SETSEL, e.compositionStart, e.compositionEnd);
            if (!committed.empty())
                txtT1KeyPress(field, committed);
            if (lParam & GCS_COMPSTR)
                return DefSubclassProc(window, message, wParam, lParam & ~LPARAM(GCS_RESULTSTR));
            return 0;
        }
        break;
    case WM_IME_ENDCOMPOSITION: {
        const LRESULT result = DefSubclassProc(window, message, wParam, lParam);
        e.composing = false;
        if (toU16(windowText(window)) != m_core.text(field))
            render();   // a composition given up leaves what the field held
        return result;
    }
    default:
        break;
    }
    return DefSubclassProc(window, message, wParam, lParam);
}
