// The program entry: the backdrop first, which makes it the main window, then the
// calculator, then the message loop until the backdrop closes. Every way of ending
// returns or exits with status 0.

#include "windows/Main.h"
#include "windows/Pozadi.h"
#include "windows/platform.h"

#include <commctrl.h>
#include <ole2.h>

#include <exception>

namespace {

// Whether the command line holds --diagram. Without arguments shell32, which splits them,
// stays unloaded: a start without the option costs what it did before the option existed.
bool diagramAsked(const wchar_t *arguments)
{
    while (*arguments == L' ' || *arguments == L'\t')
        ++arguments;
    if (!*arguments)
        return false;
    using Split = LPWSTR *(WINAPI *)(LPCWSTR, int *);
    HMODULE shell = LoadLibraryExW(L"shell32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    const auto split = shell ? reinterpret_cast<Split>(reinterpret_cast<void *>(
                                       GetProcAddress(shell, "CommandLineToArgvW")))
                             : nullptr;
    if (!split)
        return false;
    int count = 0;
    LPWSTR *argv = split(GetCommandLineW(), &count);
    bool asked = false;
    for (int i = 1; argv && i < count; ++i)
        asked = asked || lstrcmpW(argv[i], L"--diagram") == 0;
    LocalFree(argv);
    return asked;
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR arguments, int)
{
    const std::wstring title = win::applicationTitle();
    try {
        OleInitialize(nullptr);   // COM for WIC and accessibility, OLE for dropped text
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
        InitCommonControlsEx(&controls);
        win::loadTypefaces();

        static TForm2 backdrop(title);
        static TForm1 calculator(backdrop.handle());
        backdrop.setCalculator(&calculator);
        calculator.OnCue = [](std::u16string_view words) { backdrop.showCue(words); };
        if (diagramAsked(arguments))
            backdrop.showDiagram();
        backdrop.show();

        MSG message;
        while (GetMessageW(&message, nullptr, 0, 0) > 0) {
            // The dialog manager gives the calculator Tab, Shift+Tab and the radio group.
            if (IsWindow(calculator.handle()) && IsDialogMessageW(calculator.handle(), &message))
                continue;
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    } catch (const std::exception &error) {
        MessageBoxW(nullptr, win::widen(error.what()).c_str(), title.c_str(), MB_OK | MB_ICONERROR);
    }
    return 0;
}
