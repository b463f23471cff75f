// The program entry: the backdrop first, which makes it the main window, then the
// calculator, then the message loop until the backdrop closes. Every way of ending
// returns or exits with status 0.

#include "windows/Main.h"
#include "windows/Pozadi.h"
#include "windows/platform.h"

#include <commctrl.h>
#include <ole2.h>

#include <exception>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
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
