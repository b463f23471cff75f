#include "windows/Pozadi.h"

#include "form/stack.h"

#include "windows/Diagram.h"
#include "windows/Main.h"
#include "windows/drawing.h"
#include "windows/ids.h"
#include "windows/platform.h"

#include <stdexcept>

TForm2 *Form2 = nullptr;

namespace {

// The commentary's words are drawn no smaller than this, in the panel's pixels.
constexpr int kSmallestCue = 12;

} // namespace

TForm2::TForm2(const std::wstring &title, form::Language language)
    : m_language(language)
{
    Form2 = this;
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &win::formProc<TForm2>;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    windowClass.lpszClassName = L"TForm2";
    windowClass.hIcon = LoadIconW(windowClass.hInstance, MAKEINTRESOURCEW(1));
    windowClass.hIconSm = static_cast<HICON>(LoadImageW(windowClass.hInstance, MAKEINTRESOURCEW(1), IMAGE_ICON,
                                                        GetSystemMetrics(SM_CXSMICON),
                                                        GetSystemMetrics(SM_CYSMICON), 0));
    RegisterClassExW(&windowClass);

    // No caption bar and no frame; the system menu and minimize box give the task-bar
    // entry its Restore, Minimize and Close.
    m_window = CreateWindowExW(WS_EX_APPWINDOW, L"TForm2", title.c_str(),
                               WS_POPUP | WS_CLIPCHILDREN | WS_SYSMENU | WS_MINIMIZEBOX, 0, 0, 1, 1,
                               nullptr, nullptr, windowClass.hInstance, this);
    if (!m_window)
        win::fail(language, form::words::kNoBackdrop);
    // Hidden and empty until the commentary plays: the black costs nothing more meanwhile.
    // A STATIC takes no focus and, shown with SW_SHOWNA, activates nothing.
    m_cue = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | SS_CENTER | SS_NOPREFIX, 0, 0, 0, 0, m_window,
                            reinterpret_cast<HMENU>(INT_PTR(ids::commentary)), windowClass.hInstance, nullptr);
    cover();
}

TForm2::~TForm2() = default;

void TForm2::showDiagram()
{
    if (!m_calculator || m_diagram)
        return;
    m_diagram = std::make_unique<TDiagram>(m_window, m_language);
    m_calculator->OnShow = [this](const form::Snapshot &shown) {
        if (shown.drawing)
            m_diagram->show(*shown.drawing);
    };
    if (const form::Snapshot shown = m_calculator->showDiagram(); shown.drawing)
        m_diagram->show(*shown.drawing);
    placeDiagram();
}

void TForm2::placeDiagram()
{
    if (!m_calculator || !m_diagram)
        return;
    const int dpi = win::dpiOf(m_window);
    RECT client;
    GetClientRect(m_window, &client);
    RECT panel;
    GetWindowRect(m_calculator->handle(), &panel);
    const int band = win::scaled(m_band.height, dpi);
    const form::Stack stack = form::stackOn(form::Face::Windows, {0, 0, double(client.right), double(client.bottom)},
                                            panel.right - panel.left, panel.bottom - panel.top, band, true, dpi);
    // The calculator centres itself on the backdrop, which covers the monitor, with the band
    // and the diagram below it: where the core stands it.
    m_calculator->setRoomBelow(band + int(stack.diagram.height));
    m_calculator->centre();
    SetWindowPos(m_diagram->handle(), nullptr, int(stack.diagram.x), int(stack.diagram.y), int(stack.diagram.width),
                 int(stack.diagram.height), SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm2::placeCue()
{
    if (!m_calculator)
        return;
    const int dpi = win::dpiOf(m_window);
    RECT panel;
    GetWindowRect(m_calculator->handle(), &panel);
    MapWindowPoints(HWND_DESKTOP, m_window, reinterpret_cast<POINT *>(&panel), 2);
    const int side = win::scaled(m_band.side, dpi);
    const int top = win::scaled(m_band.top, dpi);
    SetWindowPos(m_cue, nullptr, panel.left + side, panel.bottom + top, panel.right - panel.left - 2 * side,
                 win::scaled(m_band.height, dpi) - top, SWP_NOZORDER | SWP_NOACTIVATE);
    fitCue();
}

// The words in the band's size, or smaller where a language's sentence would not fit the
// band's one line: a STATIC wraps what is too long, and the band has no room for a second
// line.
void TForm2::fitCue()
{
    wchar_t text[256] = {};
    const int length = GetWindowTextW(m_cue, text, int(std::size(text)));
    RECT room;
    GetClientRect(m_cue, &room);
    const int dpi = win::dpiOf(m_window);
    const int smallest = win::scaled(kSmallestCue, dpi);
    HDC dc = GetDC(m_cue);
    HFONT font = nullptr;
    for (int pixels = win::scaled(m_band.textPixels, dpi);; --pixels) {
        font = drawing::makeFont(form::panel::Typeface::Narrow, pixels, false);
        HGDIOBJ old = SelectObject(dc, font);
        SIZE extent{};
        GetTextExtentPoint32W(dc, text, length, &extent);
        SelectObject(dc, old);
        if (extent.cx <= room.right || pixels <= smallest)
            break;
        DeleteObject(font);
    }
    ReleaseDC(m_cue, dc);
    SendMessageW(m_cue, WM_SETFONT, WPARAM(font), TRUE);
    if (m_cueFont)
        DeleteObject(m_cueFont);
    m_cueFont = font;
}

void TForm2::showCue(std::u16string_view words)
{
    const std::wstring text(words.begin(), words.end());   // UTF-16 both
    wchar_t shown[256] = {};
    GetWindowTextW(m_cue, shown, int(std::size(shown)));
    if (text == shown)
        return;
    if (text.empty()) {
        ShowWindow(m_cue, SW_HIDE);
        SetWindowTextW(m_cue, L"");
        return;
    }
    SetWindowTextW(m_cue, text.c_str());
    if (!IsWindowVisible(m_cue)) {
        placeCue();
        ShowWindow(m_cue, SW_SHOWNA);
    } else {
        fitCue();
    }
}

void TForm2::cover()
{
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(m_window, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT &area = monitor.rcMonitor;
    SetWindowPos(m_window, nullptr, area.left, area.top, area.right - area.left, area.bottom - area.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm2::show()
{
    ShowWindow(m_window, SW_SHOW);
    UpdateWindow(m_window);
    FormActivate();
}

void TForm2::FormActivate()
{
    if (!m_calculator)
        return;
    HWND calculator = m_calculator->handle();
    ShowWindow(calculator, SW_SHOW);
    SetWindowPos(calculator, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetForegroundWindow(calculator);
    SetActiveWindow(calculator);
}

LRESULT TForm2::handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;   // a click on the black leaves the calculator active
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam))
            PostMessageW(m_window, WM_APP, 0, 0);   // once the activation has settled
        return 0;
    case WM_APP:
        if (!IsIconic(m_window))
            FormActivate();
        return 0;
    case WM_DISPLAYCHANGE:
    case WM_DPICHANGED:
        cover();
        if (m_calculator)
            m_calculator->centre();
        placeDiagram();
        placeCue();
        return 0;
    case WM_QUERYENDSESSION:
        // Before log-off or shut-down the calculator's close query is asked too, and it
        // ends the program at once.
        if (m_calculator)
            m_calculator->FormCloseQuery();
        return TRUE;
    case WM_CTLCOLORSTATIC:
        if (reinterpret_cast<HWND>(lParam) == m_cue) {
            HDC dc = reinterpret_cast<HDC>(wParam);
            SetTextColor(dc, RGB(255, 255, 255));
            SetBkColor(dc, RGB(0, 0, 0));
            return reinterpret_cast<LRESULT>(GetStockObject(BLACK_BRUSH));
        }
        break;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(m_window, message, wParam, lParam);
}
