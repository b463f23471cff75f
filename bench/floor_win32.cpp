// The start-up floor of carnot.exe: the least a plain Win32 program can do to show what
// carnot.exe shows at start. The same two windows with the same classes' styles and colours
// (a black backdrop covering the screen and the 688 x 376 panel owned by it, in front), and
// in the panel the same controls as carnot.exe's with the same fonts and places, read from
// the same description of the panel (form/panel.h): the 34 captions as STATICs, 3 radio
// buttons, 3 edit fields and a plain STATIC where carnot.exe has each of its picture
// buttons. The typefaces come from the program's resources, as carnot.exe's do, and the
// same manifest gives it the same common controls and scaling. Nothing else: no model, no
// pictures, no sound, no accessibility, no handlers. bench/windows.sh measures carnot.exe
// against it under the same Wine, so what carnot.exe does at start beyond this shows up as
// the difference.
#include "form/panel.h"

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <iterator>
#include <string>

namespace {

namespace panel = form::panel;

const COLORREF kPanelColour = RGB(panel::kColour.r, panel::kColour.g, panel::kColour.b);
HBRUSH g_panelBrush;
HWND g_backdrop;
HWND g_computed;   // the read-only field

// The font carnot.exe makes for a caption: Liberation Sans Narrow or DejaVu Serif, the em in
// pixels. The bench's screens are at 96 dots per inch, where the panel's pixels are the
// screen's, so nothing is scaled.
HFONT makeFont(panel::Font face)
{
    const panel::FontSpec spec = panel::fontSpec(face);
    LOGFONTW font{};
    font.lfHeight = -spec.pixels;
    font.lfWeight = FW_NORMAL;
    font.lfItalic = spec.italic;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfOutPrecision = OUT_TT_ONLY_PRECIS;
    font.lfQuality = ANTIALIASED_QUALITY;
    lstrcpynW(font.lfFaceName, spec.typeface == panel::Typeface::Narrow ? L"Liberation Sans Narrow" : L"DejaVu Serif",
              LF_FACESIZE);
    return CreateFontIndirectW(&font);
}

void loadTypeface(const wchar_t *name)
{
    HRSRC found = FindResourceW(nullptr, name, MAKEINTRESOURCEW(10) /* RT_RCDATA */);
    HGLOBAL loaded = LoadResource(nullptr, found);
    DWORD count = 0;
    AddFontMemResourceEx(LockResource(loaded), SizeofResource(nullptr, found), nullptr, &count);
}

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CTLCOLORSTATIC: {
        // The captions and radio buttons on the panel's colour; the computed field, being
        // read-only, asks here too and stays white as an editable one.
        HDC dc = reinterpret_cast<HDC>(wParam);
        if (reinterpret_cast<HWND>(lParam) == g_computed) {
            SetBkColor(dc, GetSysColor(COLOR_WINDOW));
            return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
        }
        SetBkColor(dc, kPanelColour);
        return reinterpret_cast<LRESULT>(g_panelBrush);
    }
    case WM_DESTROY:
        if (window == g_backdrop)
            PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

void registerClass(const wchar_t *name, HBRUSH background)
{
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    windowClass.hbrBackground = background;
    windowClass.lpszClassName = name;
    RegisterClassExW(&windowClass);
}

HWND child(HWND parent, const wchar_t *cls, const wchar_t *text, DWORD style, const panel::Rect &r,
           DWORD exStyle = 0)
{
    return CreateWindowExW(exStyle, cls, text, WS_CHILD | WS_VISIBLE | style, r.x, r.y, r.width, r.height, parent,
                           nullptr, nullptr, nullptr);
}

// The captions as STATICs of their text's size. carnot.exe paints them later over earlier
// ones; a child created first lies on top of those created after it, so they are created
// from the last, each clipped by those above it. A Symbol caption's letters stand on that
// face's own baseline, as carnot.exe draws them.
void addCaptions(HWND window)
{
    HFONT fonts[6];
    int drop[6];
    HDC dc = GetDC(window);
    HGDIOBJ old = GetCurrentObject(dc, OBJ_FONT);
    for (int i = 0; i < 6; ++i) {
        const panel::FontSpec spec = panel::fontSpec(panel::Font(i));
        fonts[i] = makeFont(panel::Font(i));
        SelectObject(dc, fonts[i]);
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc, &metrics);
        const int baseline = spec.typeface == panel::Typeface::Symbol
                                     ? (spec.pixels * panel::kSymbolAscent + panel::kSymbolEm - 1) / panel::kSymbolEm
                                     : 0;
        drop[i] = std::max(0, baseline - int(metrics.tmAscent));
    }
    for (auto c = std::rbegin(panel::kCaptions); c != std::rend(panel::kCaptions); ++c) {
        const std::wstring text(c->text.begin(), c->text.end());   // UTF-16 both
        const int face = int(c->font);
        SelectObject(dc, fonts[face]);
        SIZE size{};
        GetTextExtentPoint32W(dc, text.c_str(), int(text.size()), &size);
        HWND caption = child(window, L"STATIC", text.c_str(), SS_LEFTNOWORDWRAP | SS_NOPREFIX | WS_CLIPSIBLINGS,
                             {c->x, c->y + drop[face], int(size.cx), int(size.cy)});
        SendMessageW(caption, WM_SETFONT, WPARAM(fonts[face]), FALSE);
    }
    SelectObject(dc, old);
    ReleaseDC(window, dc);
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    for (const wchar_t *name : {L"NARROW", L"SERIF", L"SERIFITALIC"})
        loadTypeface(name);

    g_panelBrush = CreateSolidBrush(kPanelColour);
    registerClass(L"Backdrop", static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    registerClass(L"Panel", g_panelBrush);

    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    g_backdrop = CreateWindowExW(WS_EX_APPWINDOW, L"Backdrop", L"Floor",
                                 WS_POPUP | WS_CLIPCHILDREN | WS_SYSMENU | WS_MINIMIZEBOX, 0, 0, width, height,
                                 nullptr, nullptr, instance, nullptr);
    HWND window = CreateWindowExW(WS_EX_CONTROLPARENT, L"Panel", L"Floor", WS_POPUP | WS_CLIPCHILDREN | WS_SYSMENU,
                                  (width - panel::kWidth) / 2, (height - panel::kHeight) / 2, panel::kWidth,
                                  panel::kHeight, g_backdrop, nullptr, instance, nullptr);

    addCaptions(window);
    HFONT fieldFont = makeFont(panel::Font::Narrow27);
    bool firstRadio = true;
    const panel::Role computed = panel::control(form::variantFields(panel::kFirstVariant).result).role;
    for (const panel::Control &c : panel::kControls) {
        HWND control = nullptr;
        switch (c.kind) {
        case panel::Kind::Radio: {
            const bool checked = panel::variantOf(c.role) == panel::kFirstVariant;
            control = child(window, L"BUTTON", L"",
                            BS_AUTORADIOBUTTON | (firstRadio ? WS_GROUP : 0) | (checked ? WS_TABSTOP : 0), c.rect);
            SendMessageW(control, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
            firstRadio = false;
            break;
        }
        case panel::Kind::Field:
            control = child(window, L"EDIT", L"",
                            WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL | (c.role == computed ? ES_READONLY : 0), c.rect,
                            WS_EX_CLIENTEDGE);
            if (c.role == computed)
                g_computed = control;
            break;
        case panel::Kind::Button:
            child(window, L"STATIC", L"", SS_LEFT, c.rect);
            break;
        case panel::Kind::Title:         // painted by carnot.exe, no control
        case panel::Kind::CaptionArea:   // a place for clicks, no control
            break;
        }
        if (control)
            SendMessageW(control, WM_SETFONT, WPARAM(fieldFont), FALSE);
    }

    ShowWindow(g_backdrop, SW_SHOW);
    ShowWindow(window, SW_SHOW);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
