#include "windows/Pozadi.h"

#include "windows/Main.h"
#include "windows/platform.h"

#include <stdexcept>

TForm2 *Form2 = nullptr;

TForm2::TForm2(const std::wstring &title)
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
        throw std::runtime_error("Okno pozadí nelze vytvořit");
    cover();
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
        return 0;
    case WM_QUERYENDSESSION:
        // Before log-off or shut-down the calculator's close query is asked too, and it
        // ends the program at once.
        if (m_calculator)
            m_calculator->FormCloseQuery();
        return TRUE;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(m_window, message, wParam, lParam);
}
