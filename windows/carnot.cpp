// The program entry: the pupil's language, the backdrop first, which makes it the main
// window, then the calculator, then the message loop until the backdrop closes. Every way of
// ending returns or exits with status 0.

#include "form/words.h"
#include "windows/Main.h"
#include "windows/Pozadi.h"
#include "windows/Practice.h"
#include "windows/platform.h"

#include <commctrl.h>
#include <ole2.h>

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Options {
    bool diagram = false;
    std::optional<form::Language> language;   // --lang=sk; a value that is none of ours is ignored
    bool practice = false;                     // --practice, or --practice=4821 with a class code
    std::optional<std::uint32_t> code;         // a code that is not one (letters, too long) is ignored
};

// The command line's options. Without arguments shell32, which splits them, stays unloaded:
// a start without options costs what it did before they existed. Arguments the program does
// not know are ignored, as they always were.
Options options(const wchar_t *arguments)
{
    Options found;
    while (*arguments == L' ' || *arguments == L'\t')
        ++arguments;
    if (!*arguments)
        return found;
    using Split = LPWSTR *(WINAPI *)(LPCWSTR, int *);
    HMODULE shell = LoadLibraryExW(L"shell32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    const auto split = shell ? reinterpret_cast<Split>(reinterpret_cast<void *>(
                                       GetProcAddress(shell, "CommandLineToArgvW")))
                             : nullptr;
    if (!split)
        return found;
    int count = 0;
    LPWSTR *argv = split(GetCommandLineW(), &count);
    constexpr std::wstring_view lang = L"--lang=";
    constexpr std::wstring_view practice = L"--practice=";
    for (int i = 1; argv && i < count; ++i) {
        const std::wstring_view argument = argv[i];
        if (argument == L"--diagram") {
            found.diagram = true;
        } else if (argument == L"--practice") {
            found.practice = true;
        } else if (argument.substr(0, practice.size()) == practice) {
            found.practice = true;
            const std::wstring_view value = argument.substr(practice.size());
            found.code = form::practice::Session::parseCode(std::u16string(value.begin(), value.end()));
        } else if (argument.substr(0, lang.size()) == lang) {
            // A language tag is ASCII; anything else names none of ours.
            const std::wstring_view value = argument.substr(lang.size());
            std::string tag;
            for (wchar_t c : value)
                tag += c < 0x80 ? char(c) : '?';
            if (const auto language = form::languageOfTag(tag))
                found.language = language;
        }
    }
    LocalFree(argv);
    return found;
}

// A variable of the environment as ASCII, empty when it is not set.
std::string environment(const wchar_t *name)
{
    wchar_t value[256];
    const DWORD length = GetEnvironmentVariableW(name, value, DWORD(std::size(value)));
    if (length == 0 || length >= std::size(value))
        return {};
    std::string ascii;
    for (DWORD i = 0; i < length; ++i)
        ascii += value[i] < 0x80 ? char(value[i]) : '?';
    return ascii;
}

// The Windows display language and the user's other preferred languages, in their order,
// as BCP 47 tags ("sk-SK"); the first that the program has decides, Czech when none is.
// Under Wine the display language is the Unix locale, and under the C locale Wine reports
// English, which no user chose: there the Unix locale decides as it does for the desktop
// program, so that both speak the same language on one machine, Czech under C.
form::Language displayLanguage()
{
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    if (ntdll && GetProcAddress(ntdll, "wine_get_version"))
        return form::environmentLanguage(environment(L"LANGUAGE"), environment(L"LC_ALL"),
                                         environment(L"LC_MESSAGES"), environment(L"LANG"));
    ULONG count = 0;
    ULONG size = 0;
    std::vector<std::string> tags;
    if (GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, nullptr, &size) && size > 0) {
        std::wstring list(size, L'\0');
        if (GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, list.data(), &size)) {
            for (const wchar_t *tag = list.c_str(); *tag; tag += lstrlenW(tag) + 1)
                tags.emplace_back(tag, tag + lstrlenW(tag));   // tags are ASCII
        }
    }
    const std::vector<std::string_view> views(tags.begin(), tags.end());
    return form::preferredLanguage(views);
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR arguments, int)
{
    const std::wstring title = win::applicationTitle();
    const Options asked = options(arguments);
    const form::Language language = asked.language ? *asked.language : displayLanguage();
    try {
        OleInitialize(nullptr);   // COM for WIC and accessibility, OLE for dropped text
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
        InitCommonControlsEx(&controls);
        win::loadTypefaces(language);

        static TForm2 backdrop(title, language);
        static TForm1 calculator(backdrop.handle(), language);
        backdrop.setCalculator(&calculator);
        calculator.OnCue = [](std::u16string_view words) { backdrop.showCue(words); };
        if (asked.diagram)
            backdrop.showDiagram();
        // Practice, when asked for, in the calculator's place; without a class code the round
        // draws its own.
        static std::unique_ptr<TPractice> practice;
        if (asked.practice)
            practice = std::make_unique<TPractice>(calculator.handle(), language, std::random_device{}(), asked.code);
        backdrop.show();

        MSG message;
        while (GetMessageW(&message, nullptr, 0, 0) > 0) {
            // The dialog manager gives the calculator Tab, Shift+Tab and the radio group, and
            // the practice's controls, which stand in the calculator's window, as well.
            if (IsWindow(calculator.handle()) && IsDialogMessageW(calculator.handle(), &message))
                continue;
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    } catch (const std::exception &error) {
        MessageBoxW(nullptr, win::widen(error.what()).c_str(), title.c_str(), MB_OK | MB_ICONERROR);
    } catch (...) {
        win::showError(nullptr, win::say(language, form::words::kUnknownError));
    }
    return 0;
}
