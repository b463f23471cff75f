// Drives the running carnot.exe by window messages, as assistive tools and test robots do:
// it finds the controls by window class and Czech name, types into the fields with
// WM_CHAR, clicks with BM_CLICK, pastes with WM_PASTE and reads back with WM_GETTEXT.
// Then it ends the program each way a user or the system can, and checks the status 0.
// Built with mingw-w64 and run under Wine by tests/windows/run.sh.
// Usage: tst_windows.exe <path of carnot.exe> [argument for every start, e.g. --lang=cs]
//        tst_windows.exe --field T1|T2|E   prints the text of a field of the running program
//        tst_windows.exe --type T1|T2 TEXT types the text into a field of the running program
//        tst_windows.exe --language CODE   checks that the running program speaks the
//            language (cs, sk, en, uk, qps) and that its captions fit, then leaves it
//            showing the error word of 300 K and 500 K for a screenshot (with --diagram,
//            the diagram of 600 K and 300 K)
// Prints a line per failure and "N passed, N failed"; the exit status is the failures.

#include "form/view.h"
#include "tests/windows/clipboard.h"
#include "windows/ids.h"

#include <windows.h>
#include <oleacc.h>
#include <ole2.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

int passed = 0;
int failed = 0;
std::wstring everyStart;   // an argument given to carnot.exe at every start (--lang=cs)

std::string narrow(const std::wstring &text)
{
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(std::size_t(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), out.data(), length, nullptr, nullptr);
    return out;
}

void expect(bool ok, const std::string &what)
{
    if (ok) {
        ++passed;
    } else {
        ++failed;
        std::printf("FAIL %s\n", what.c_str());
        std::fflush(stdout);
    }
}

void expectText(const std::wstring &actual, const std::wstring &wanted, const std::string &what)
{
    expect(actual == wanted, what + ": \"" + narrow(actual) + "\", expected \"" + narrow(wanted) + "\"");
}

// Waits until the condition holds, checking every 20 ms; false if it never did in 10 s.
template <typename Condition>
bool waitFor(Condition condition)
{
    const ULONGLONG until = GetTickCount64() + 10000;
    while (!condition()) {
        if (GetTickCount64() > until)
            return condition();
        Sleep(20);
    }
    return true;
}

std::wstring textOf(HWND window)
{
    wchar_t buffer[512] = {};
    SendMessageW(window, WM_GETTEXT, WPARAM(std::size(buffer)), LPARAM(buffer));
    return buffer;
}

// The running program.
struct Carnot {
    PROCESS_INFORMATION process{};
    HWND backdrop = nullptr;
    HWND form = nullptr;

    explicit Carnot(const std::wstring &exe, const std::wstring &arguments = L"")
    {
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        std::wstring command = L"\"" + exe + L"\"";
        for (const std::wstring &argument : {arguments, everyStart}) {
            if (!argument.empty())
                command += L" " + argument;
        }
        // Right after the previous run ended, Wine now and then refuses to start the program
        // while it is still tearing that process down; it starts once that is over.
        bool started = false;
        DWORD error = 0;
        for (int attempt = 0; attempt < 50 && !started; ++attempt) {
            started = CreateProcessW(exe.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                     &startup, &process);
            if (!started) {
                error = GetLastError();
                Sleep(200);
            }
        }
        if (!started) {
            std::printf("FAIL cannot start %s (error %lu)\n", narrow(exe).c_str(), error);
            return;
        }
        WaitForInputIdle(process.hProcess, 30000);
        for (int i = 0; i < 600 && !(form && IsWindowVisible(form)); ++i) {
            Sleep(50);
            form = FindWindowW(L"TForm1", nullptr);
            backdrop = FindWindowW(L"TForm2", nullptr);
        }
    }
    ~Carnot()
    {
        if (process.hProcess) {
            if (WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT) {
                TerminateProcess(process.hProcess, 99);
                WaitForSingleObject(process.hProcess, 5000);
            }
            CloseHandle(process.hThread);
            CloseHandle(process.hProcess);
        }
    }
    Carnot(const Carnot &) = delete;
    Carnot &operator=(const Carnot &) = delete;

    bool running() const { return form != nullptr; }

    // Whether the program has loaded the DLL (a base name such as "gdiplus.dll").
    bool loaded(const wchar_t *dll) const
    {
        HMODULE modules[512];
        DWORD bytes = 0;
        if (!EnumProcessModules(process.hProcess, modules, sizeof modules, &bytes))
            return false;
        for (DWORD i = 0; i < bytes / sizeof(HMODULE) && i < std::size(modules); ++i) {
            wchar_t name[MAX_PATH] = {};
            GetModuleBaseNameW(process.hProcess, modules[i], name, MAX_PATH);
            if (lstrcmpiW(name, dll) == 0)
                return true;
        }
        return false;
    }

    HWND diagram() const { return backdrop ? FindWindowExW(backdrop, nullptr, L"STATIC", L"Diagram") : nullptr; }

    // The exit status once the program has ended, or -1 if it is still running after 10 s.
    long exitStatus() const
    {
        if (WaitForSingleObject(process.hProcess, 10000) != WAIT_OBJECT_0)
            return -1;
        DWORD status = 0;
        GetExitCodeProcess(process.hProcess, &status);
        return long(status);
    }
};

struct Controls {
    HWND radios[3] = {};
    HWND fields[3] = {};
    HWND play = nullptr;
    HWND stop = nullptr;
    HWND close = nullptr;
    HWND announcement = nullptr;
};

constexpr const wchar_t *kRadioNames[] = {L"Známe T₁ a T₂", L"Známe T₁ a η", L"Známe T₂ a η"};
constexpr const wchar_t *kFieldNames[] = {L"T₁ – teplota ohřívače [K]", L"T₂ – teplota chladiče [K]",
                                          L"η – účinnost [%]"};
constexpr int kRadioIds[] = {ids::chkT1T2, ids::chkT1E, ids::chkT2E};
constexpr int kFieldIds[] = {ids::txtT1, ids::txtT2, ids::txtE};

// Finds the controls the way a screen reader's user or a robot would: radio buttons and
// picture buttons by class and name, each field as the EDIT after the label naming it.
Controls findControls(HWND form)
{
    Controls c;
    for (int i = 0; i < 3; ++i) {
        c.radios[i] = FindWindowExW(form, nullptr, L"BUTTON", kRadioNames[i]);
        expect(c.radios[i] != nullptr, "radio button " + narrow(kRadioNames[i]) + " found");
        expect(c.radios[i] && (GetWindowLongW(c.radios[i], GWL_STYLE) & BS_TYPEMASK) == BS_AUTORADIOBUTTON,
               "radio button " + narrow(kRadioNames[i]) + " is BS_AUTORADIOBUTTON");
        expect(GetDlgCtrlID(c.radios[i]) == kRadioIds[i], "radio button's control id");

        HWND label = FindWindowExW(form, nullptr, L"STATIC", kFieldNames[i]);
        c.fields[i] = label ? GetWindow(label, GW_HWNDNEXT) : nullptr;
        wchar_t cls[32] = {};
        if (c.fields[i])
            GetClassNameW(c.fields[i], cls, int(std::size(cls)));
        expect(lstrcmpiW(cls, L"EDIT") == 0, "field " + narrow(kFieldNames[i]) + " is an EDIT after its label");
        expect(GetDlgCtrlID(c.fields[i]) == kFieldIds[i], "field's control id");
    }
    c.play = FindWindowExW(form, nullptr, L"BUTTON", L"Přehrát komentář");
    c.stop = FindWindowExW(form, nullptr, L"BUTTON", L"Zastavit komentář");
    c.close = FindWindowExW(form, nullptr, L"BUTTON", L"Zavřít");
    expect(c.play && c.stop && c.close, "play, stop and close are buttons with their names");
    c.announcement = GetDlgItem(form, ids::announcer);
    return c;
}

std::wstring separator()
{
    wchar_t text[8] = L".";
    GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, text, int(std::size(text)));
    return text;
}

// "40.00" with the user's decimal separator.
std::wstring localised(std::wstring number)
{
    const auto point = number.find(L'.');
    if (point != std::wstring::npos)
        number.replace(point, 1, separator());
    return number;
}

void type(HWND field, const std::wstring &keys)
{
    for (wchar_t key : keys)
        SendMessageW(field, WM_CHAR, key, 1);
}

bool checked(HWND radio)
{
    return SendMessageW(radio, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

bool readOnly(HWND field)
{
    return (GetWindowLongW(field, GWL_STYLE) & ES_READONLY) != 0;
}

// Checks a variant with a fresh start: another variant first, so that the fields empty.
void select(const Controls &c, int variant)
{
    SendMessageW(c.radios[(variant + 1) % 3], BM_CLICK, 0, 0);
    SendMessageW(c.radios[variant], BM_CLICK, 0, 0);
}

// Drags text onto the screen point as a pupil would drag it from another program: the
// clipboard's data object, dropped after a few rounds of OLE's drag loop.
class DropSource final : public IDropSource
{
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void **object) override
    {
        *object = iid == IID_IUnknown || iid == IID_IDropSource ? this : nullptr;
        return *object ? S_OK : E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL, DWORD) override
    {
        return ++m_rounds < 10 ? S_OK : DRAGDROP_S_DROP;
    }
    HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }

private:
    int m_rounds = 0;
};

void dropText(HWND target, const std::wstring &text)
{
    setClipboard(text);
    IDataObject *data = nullptr;
    if (FAILED(OleGetClipboard(&data)) || !data)
        return;
    RECT box;
    GetWindowRect(target, &box);
    SetCursorPos((box.left + box.right) / 2, (box.top + box.bottom) / 2);
    DropSource source;
    DWORD effect = 0;
    DoDragDrop(data, &source, DROPEFFECT_COPY, &effect);
    data->Release();
}

// Typed calculations in all three variants, digit by digit.
void typedCalculations(const Controls &c)
{
    struct Row {
        const char *name;
        int variant;
        int first, second, result;   // field indices
        const wchar_t *firstKeys, *secondKeys, *wanted;
    };
    const Row rows[] = {
        {"cvT1T2 500/300", 0, 0, 1, 2, L"500", L"300", L"40.00"},
        {"cvT1E 400/25", 1, 0, 2, 1, L"400", L"25", L"300.00"},
        {"cvT2E 4000/99.9999", 2, 1, 2, 0, L"4000", L"99.9999", L"3999999999.87"},
        {"cvT2E comma typed as point", 2, 1, 2, 0, L"300", L"25,5", L"402.68"},
        {"cvT1T2 T1 beyond 4000", 0, 0, 1, 2, L"5000", L"300", L"CHYBA"},
        {"cvT1E at 100 %", 1, 0, 2, 1, L"400", L"100", L"0K - Nelze"},
    };
    for (const Row &row : rows) {
        select(c, row.variant);
        type(c.fields[row.first], row.firstKeys);
        expectText(textOf(c.fields[row.result]), L"", std::string(row.name) + ": result waits for the second input");
        type(c.fields[row.second], row.secondKeys);
        expectText(textOf(c.fields[row.result]), localised(row.wanted), row.name);
    }
}

void refusedKeys(const Controls &c)
{
    select(c, 0);
    type(c.fields[0], L"12.5");
    const wchar_t refused[] = {L'a', L'e', L'-', L' ', L'+', L'\r', 0x1b, 0x1a /* Ctrl+Z */, L'.', L'é'};
    for (wchar_t key : refused) {
        SendMessageW(c.fields[0], WM_CHAR, key, 1);
        expectText(textOf(c.fields[0]), L"12.5", "key " + std::to_string(int(key)) + " refused");
    }
    // A character beyond the Basic Multilingual Plane arrives as a surrogate pair.
    SendMessageW(c.fields[0], WM_CHAR, 0xD83D, 1);
    SendMessageW(c.fields[0], WM_CHAR, 0xDE00, 1);
    expectText(textOf(c.fields[0]), L"12.5", "surrogate pair refused");
    // Backspace never empties a field; an input method's commit is typing too.
    type(c.fields[1], L"7");
    SendMessageW(c.fields[1], WM_CHAR, L'\b', 1);
    expectText(textOf(c.fields[1]), L"0", "backspace leaves 0");
    SendMessageW(c.fields[1], WM_IME_CHAR, L'3', 1);
    expectText(textOf(c.fields[1]), L"3", "input method's digit replaces the 0");
    // The computed field is read-only: typing there changes nothing.
    const std::wstring result = textOf(c.fields[2]);
    SendMessageW(c.fields[2], EM_SETSEL, 0, 0);
    type(c.fields[2], L"9");
    expectText(textOf(c.fields[2]), result, "typing into the computed field");
    // Undo would restore a text the rules never saw.
    expect(SendMessageW(c.fields[0], EM_CANUNDO, 0, 0) == 0, "no undo");
}

void pastes(const Controls &c)
{
    select(c, 0);
    setClipboard(L"93,73");
    SendMessageW(c.fields[0], WM_PASTE, 0, 0);
    expectText(textOf(c.fields[0]), L"93.73", "paste of 93,73");
    setClipboard(L"50\r\n");
    SendMessageW(c.fields[1], WM_PASTE, 0, 0);
    expectText(textOf(c.fields[1]), L"50", "paste drops the line break");
    expectText(textOf(c.fields[2]), localised(L"46.66"), "paste recalculates");
    // Text set from outside (UI Automation's value pattern sets it so) is a paste too.
    SendMessageW(c.fields[1], WM_SETTEXT, 0, LPARAM(L"25,5"));
    expectText(textOf(c.fields[1]), L"25.5", "text set from outside goes through the paste rule");
    SendMessageW(c.fields[2], WM_SETTEXT, 0, LPARAM(L"1"));
    expectText(textOf(c.fields[2]), localised(L"72.79"), "the computed field keeps its result when set from outside");
    // Delete with the whole text selected empties the field and so the result.
    SendMessageW(c.fields[1], EM_SETSEL, 0, -1);
    SendMessageW(c.fields[1], WM_KEYDOWN, VK_DELETE, 1);
    expectText(textOf(c.fields[1]), L"", "Delete empties the field");
    expectText(textOf(c.fields[2]), L"", "an empty input empties the result");
    // The read-only field ignores a paste.
    SendMessageW(c.fields[2], WM_PASTE, 0, 0);
    expectText(textOf(c.fields[2]), L"", "paste into the computed field");
    // Text dropped onto a field is a paste at the drop point.
    dropText(c.fields[1], L"41,5");
    expectText(textOf(c.fields[1]), L"41.5", "text dropped onto a field");
    expectText(textOf(c.fields[2]), localised(L"55.72"), "a drop recalculates");
}

void variantSwitches(HWND form, const Controls &c)
{
    select(c, 0);
    type(c.fields[0], L"500");
    type(c.fields[1], L"300");
    expect(readOnly(c.fields[2]) && !readOnly(c.fields[0]) && !readOnly(c.fields[1]), "cvT1T2: txtE read-only");

    // Clicking the current variant's radio button changes nothing.
    SendMessageW(c.radios[0], BM_CLICK, 0, 0);
    expectText(textOf(c.fields[2]), localised(L"40.00"), "clicking the checked variant keeps the values");

    SendMessageW(c.radios[1], BM_CLICK, 0, 0);
    for (int i = 0; i < 3; ++i)
        expectText(textOf(c.fields[i]), L"", "a variant switch empties field " + std::to_string(i));
    expect(checked(c.radios[1]) && !checked(c.radios[0]) && !checked(c.radios[2]), "cvT1E checked alone");
    expect(readOnly(c.fields[1]) && !readOnly(c.fields[0]) && !readOnly(c.fields[2]), "cvT1E: txtT2 read-only");
    expect((GetWindowLongW(c.radios[1], GWL_STYLE) & WS_TABSTOP) && !(GetWindowLongW(c.radios[0], GWL_STYLE) & WS_TABSTOP),
           "only the checked radio button is a tab stop");

    // The caption beside a radio button checks its variant.
    SendMessageW(form, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(130, 170));
    SendMessageW(form, WM_LBUTTONUP, 0, MAKELPARAM(130, 170));
    expect(checked(c.radios[2]) && readOnly(c.fields[0]), "the caption Známe T₂ a η checks cvT2E");

    // Arrow keys on a radio button walk the tab order and check the radio button reached.
    SendMessageW(c.radios[2], WM_KEYDOWN, VK_UP, 1);
    expect(checked(c.radios[1]), "Up from cvT2E checks cvT1E");
    SendMessageW(c.radios[1], WM_KEYDOWN, VK_UP, 1);
    expect(checked(c.radios[0]), "Up from cvT1E checks cvT1T2");
}

void announcement(const Controls &c)
{
    select(c, 0);
    type(c.fields[0], L"500");
    type(c.fields[1], L"300");
    // The program speaks once typing has paused for half a second.
    const std::wstring wanted = L"Účinnost " + localised(L"40.00") + L" %";
    waitFor([&] { return textOf(c.announcement) == wanted; });
    expectText(textOf(c.announcement), wanted, "announcement");
}

HWND focusOf(HWND form)
{
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(GetWindowThreadProcessId(form, nullptr), &info);
    return info.hwndFocus;
}

// While the commentary plays, its words show on the black below the panel, timed from the
// play click; showing them takes neither the focus nor the activation.
void commentaryCaptions(const Carnot &app, const Controls &c)
{
    const auto cue = [](int i) {
        const std::u16string_view text = form::panel::kCues[i].text;
        return std::wstring(text.begin(), text.end());
    };
    HWND caption = GetDlgItem(app.backdrop, ids::commentary);
    expect(caption && !IsWindowVisible(caption) && textOf(caption).empty(), "no commentary caption before playing");
    const HWND focus = focusOf(app.form);

    SendMessageW(c.play, BM_CLICK, 0, 0);
    expect(waitFor([&] { return textOf(caption) == cue(0) && IsWindowVisible(caption); }),
           "the commentary's first words show after the play click");
    RECT panel;
    RECT band;
    GetWindowRect(app.form, &panel);
    GetWindowRect(caption, &band);
    expect(band.top >= panel.bottom && band.left >= panel.left && band.right <= panel.right
                   && (band.left + band.right) / 2 == (panel.left + panel.right) / 2,
           "the caption is centred below the panel");
    expect(focusOf(app.form) == focus && GetForegroundWindow() == app.form,
           "the caption takes neither the focus nor the activation");
    expect(waitFor([&] { return textOf(caption) == cue(1); }), "the second sentence follows in its time");

    // A new play starts the words again from the beginning; stop clears them.
    SendMessageW(c.play, BM_CLICK, 0, 0);
    expect(waitFor([&] { return textOf(caption) == cue(0); }), "a new play shows the first words again");
    SendMessageW(c.stop, BM_CLICK, 0, 0);
    expect(waitFor([&] { return textOf(caption).empty() && !IsWindowVisible(caption); }),
           "stop clears and hides the caption");
}

void geometry(const Carnot &app)
{
    RECT client;
    GetClientRect(app.form, &client);
    expect(client.right == 688 && client.bottom == 376, "client area 688 x 376");
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(app.form, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT &screen = monitor.rcMonitor;
    RECT form;
    GetWindowRect(app.form, &form);
    expect(form.left == screen.left + (screen.right - screen.left - 688) / 2
                   && form.top == screen.top + (screen.bottom - screen.top - 376) / 2,
           "calculator centred");
    expect(!(GetWindowLongW(app.form, GWL_STYLE) & (WS_CAPTION | WS_THICKFRAME)), "calculator has no frame");
    RECT backdrop;
    GetWindowRect(app.backdrop, &backdrop);
    expect(EqualRect(&backdrop, &screen) && IsWindowVisible(app.backdrop), "backdrop covers the screen");
    expect(GetWindow(app.form, GW_OWNER) == app.backdrop, "the backdrop owns the calculator");
    expectText(textOf(app.backdrop), L"carnot", "task-bar title from the program file's name (carnot.exe)");
    expect(GetWindowLongW(app.backdrop, GWL_EXSTYLE) & WS_EX_APPWINDOW, "the backdrop has the task-bar entry");
}

// Without --diagram the program is as it was before the diagram existed: no diagram window
// on the backdrop and nothing loaded for drawing one.
void withoutDiagram(const Carnot &app)
{
    expect(app.diagram() == nullptr && GetDlgItem(app.backdrop, ids::diagram) == nullptr,
           "without --diagram the backdrop has no diagram");
    expect(!app.loaded(L"gdiplus.dll"), "without --diagram GDI+ stays unloaded");
}

// carnot.exe --diagram: an image named "Diagram" on the black below the calculator and its
// caption band, which takes neither the focus nor the mouse, and whose description follows
// the result as the fields change.
void diagram(const std::wstring &exe)
{
    Carnot app(exe, L"--diagram");
    expect(app.running(), "carnot.exe --diagram shows its calculator");
    if (!app.running())
        return;
    const Controls c = findControls(app.form);
    HWND picture = app.diagram();
    expect(picture && GetDlgCtrlID(picture) == ids::diagram && IsWindowVisible(picture),
           "--diagram: a visible STATIC named Diagram on the backdrop");
    if (!picture)
        return;
    RECT form;
    RECT place;
    RECT screen;
    GetWindowRect(app.form, &form);
    GetWindowRect(picture, &place);
    GetWindowRect(app.backdrop, &screen);
    const int width = place.right - place.left;
    const int height = place.bottom - place.top;
    expect(place.top >= form.bottom + 40 && place.bottom <= screen.bottom && place.left >= screen.left
                   && place.right <= screen.right,
           "the diagram stands below the calculator and its caption band, on the screen");
    expect(width > 688 && std::abs(width * 264 - height * 688) <= 688,
           "the diagram is scaled evenly to the room (" + std::to_string(width) + " x " + std::to_string(height) + ")");
    expect(std::abs((form.top - screen.top) - (screen.bottom - (form.bottom + 40 + height))) <= 1,
           "calculator, caption band and diagram are centred as one stack");
    expect(!(GetWindowLongW(picture, GWL_STYLE) & (WS_TABSTOP | SS_NOTIFY))
                   && SendMessageW(picture, WM_NCHITTEST, 0, MAKELPARAM(place.left + 5, place.top + 5)) == HTTRANSPARENT,
           "the diagram takes neither the focus nor a click");
    expect(app.loaded(L"gdiplus.dll"), "--diagram draws its shapes smoothly with GDI+");

    HWND description = GetDlgItem(picture, ids::diagramDescription);
    const auto described = [&](const std::wstring &wanted) {
        waitFor([&] { return textOf(description) == wanted; });
        return textOf(description);
    };
    expectText(described(L"Zadejte T₁ a T₂"), L"Zadejte T₁ a T₂", "description of the empty form");
    // The computed quantity first, as its field shows it, then the split in words.
    const auto split = [&](const std::wstring &result, const wchar_t *work, const wchar_t *heat) {
        return result + L". Z tepla Q₁ odebraného ohřívači se " + work + L" % mění v práci W a " + heat
               + L" % odchází do chladiče jako teplo Q₂";
    };
    const struct {
        int variant;   // typed into the variant's two inputs, in the order of the fields
        const wchar_t *first;
        const wchar_t *second;
        std::wstring sentence;
    } steps[] = {
        {0, L"600", L"300", split(L"η = " + localised(L"50.00") + L" %", localised(L"50.00").c_str(),
                                  localised(L"50.00").c_str())},
        {0, L"600", L"450", split(L"η = " + localised(L"25.00") + L" %", localised(L"25.00").c_str(),
                                  localised(L"75.00").c_str())},
        {0, L"600", L"", L"Zadejte T₂"},
        {1, L"400", L"25", split(L"T₂ = " + localised(L"300.00") + L" K", L"25", L"75")},
        {2, L"300", L"40", split(L"T₁ = " + localised(L"500.00") + L" K", L"40", L"60")},
    };
    const int inputs[3][2] = {{0, 1}, {0, 2}, {1, 2}};
    for (const auto &step : steps) {
        select(c, step.variant);
        type(c.fields[inputs[step.variant][0]], step.first);
        type(c.fields[inputs[step.variant][1]], step.second);
        expectText(described(step.sentence), step.sentence,
                   "description in variant " + std::to_string(step.variant) + " after " + narrow(step.first)
                       + " and " + narrow(step.second));
    }
    expectText(textOf(picture), L"Diagram", "the diagram keeps its name");
}

// Each ending of the program, in a run of its own; all exit with status 0.
void endings(const std::wstring &exe)
{
    struct Ending {
        const char *name;
        std::function<void(const Carnot &)> end;
    };
    const Ending ways[] = {
        {"close glyph", [](const Carnot &app) {
             SendMessageW(FindWindowExW(app.form, nullptr, L"BUTTON", L"Zavřít"), BM_CLICK, 0, 0);
         }},
        {"Alt+F4 (close the calculator)", [](const Carnot &app) { PostMessageW(app.form, WM_CLOSE, 0, 0); }},
        {"task-bar Close (close the backdrop)", [](const Carnot &app) { PostMessageW(app.backdrop, WM_CLOSE, 0, 0); }},
        {"log-off (WM_QUERYENDSESSION)", [](const Carnot &app) {
             DWORD_PTR answer = 0;
             SendMessageTimeoutW(app.backdrop, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG, 2000, &answer);
         }},
        {"playing commentary, then close glyph", [](const Carnot &app) {
             SendMessageW(FindWindowExW(app.form, nullptr, L"BUTTON", L"Přehrát komentář"), BM_CLICK, 0, 0);
             SendMessageW(FindWindowExW(app.form, nullptr, L"BUTTON", L"Přehrát komentář"), BM_CLICK, 0, 0);
             SendMessageW(FindWindowExW(app.form, nullptr, L"BUTTON", L"Zastavit komentář"), BM_CLICK, 0, 0);
             SendMessageW(FindWindowExW(app.form, nullptr, L"BUTTON", L"Přehrát komentář"), BM_CLICK, 0, 0);
             SendMessageW(FindWindowExW(app.form, nullptr, L"BUTTON", L"Zavřít"), BM_CLICK, 0, 0);
         }},
    };
    for (const Ending &way : ways) {
        Carnot app(exe);
        if (!app.running()) {
            expect(false, std::string(way.name) + ": the program started");
            continue;
        }
        way.end(app);
        const long status = app.exitStatus();
        expect(status == 0, std::string(way.name) + " ends with status 0 (got " + std::to_string(status) + ")");
    }
}

std::wstring wide(std::u16string_view text)
{
    return {text.begin(), text.end()};   // wchar_t is UTF-16 on Windows
}

// What assistive technology reads as a window's name (MSAA), or nothing where the system
// cannot say.
std::wstring accessibleName(HWND window)
{
    IAccessible *object = nullptr;
    if (FAILED(AccessibleObjectFromWindow(window, DWORD(OBJID_CLIENT), IID_IAccessible,
                                          reinterpret_cast<void **>(&object))) || !object)
        return {};
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr;
    std::wstring found;
    if (SUCCEEDED(object->get_accName(self, &name)) && name)
        found = name;
    SysFreeString(name);
    object->Release();
    return found;
}

std::string text(const RECT &r)
{
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" + std::to_string(r.right) + ","
           + std::to_string(r.bottom) + ")";
}

// The running program in one language: its words are the core's in that language (the
// title, a radio button's and a field's names, every caption, the error word of 300 K over
// 500 K and what is said of it, the commentary's words, the diagram), and its captions fit: each caption's ink, as the program placed its hidden
// window over it, lies inside the panel, clear of every control and of every other
// caption but the pieces that stand in the blanks of its own formula (a subscript).
void speaks(const std::string &code)
{
    const std::optional<form::Language> language = form::languageOfTag(code);
    expect(language.has_value(), "a language of the program: " + code);
    if (!language)
        return;
    const form::Description d = form::describe(*language, form::Face::Windows);
    HWND form = FindWindowW(L"TForm1", nullptr);
    expect(form != nullptr, code + ": the calculator is shown");
    if (!form)
        return;
    // A language shows its own words: a check that compares Czech with Czech proves nothing.
    if (*language != form::Language::Czech)
        expect(d.title != form::panel::kTitle, code + ": the title has its own words in the language");

    // The window's name, where the system reads annotations (Windows; not Wine).
    const std::wstring title = accessibleName(form);
    expect(title == wide(d.title) || title == L"Form1" || title.empty(),
           code + ": the window's name: \"" + narrow(title) + "\"");

    const form::ControlView *t1 = nullptr;
    const form::ControlView *firstRadio = nullptr;
    for (const form::ControlView &view : d.controls) {
        if (view.row->role == form::panel::Role::T1)
            t1 = &view;
        if (view.row->kind == form::panel::Kind::Radio && !firstRadio)
            firstRadio = &view;
    }
    HWND label = FindWindowExW(form, nullptr, L"STATIC", wide(t1->accessibleName).c_str());
    HWND t1Field = label ? GetWindow(label, GW_HWNDNEXT) : nullptr;
    expect(t1Field && GetDlgCtrlID(t1Field) == ids::txtT1,
           code + ": T1 is the field named " + narrow(wide(t1->accessibleName)));
    expect(FindWindowExW(form, nullptr, L"BUTTON", wide(firstRadio->accessibleName).c_str()) == GetDlgItem(form, ids::chkT1T2),
           code + ": chkT1T2 is named " + narrow(wide(firstRadio->accessibleName)));

    // A click on the last letters of a variant's caption checks the variant, however far the
    // language's words reach past the design's click area.
    const char *captionRows[][3] = {{"Label16", "Label11", "Label12"}, {"Label17", "Label10", "Label14"},
                                    {"Label18", "Label13", "Label15"}};
    for (const calc::TCalcVariant variant : {calc::cvT1E, calc::cvT2E, calc::cvT1T2}) {
        const form::panel::Rect design = form::panel::captionArea(variant).rect;
        int right = 0;
        for (const form::panel::PlacedCaption &caption : d.captions) {
            for (const char *row : captionRows[variant]) {
                if (caption.name == row)
                    right = std::max(right, form::panel::box(caption).x + form::panel::box(caption).width);
            }
        }
        const LPARAM at = MAKELPARAM(right - 2, design.y + design.height / 2);
        SendMessageW(form, WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageW(form, WM_LBUTTONUP, 0, at);
        expect(checked(GetDlgItem(form, kRadioIds[variant])),
               code + ": a click at x " + std::to_string(right - 2) + " on variant " + std::to_string(int(variant))
                       + "'s caption checks it");
    }

    // The error word: T2 above T1 has no engine.
    HWND t2Field = GetDlgItem(form, ids::txtT2);
    HWND eField = GetDlgItem(form, ids::txtE);
    HWND t1Box = GetDlgItem(form, ids::txtT1);
    SendMessageW(GetDlgItem(form, ids::chkT1T2), BM_CLICK, 0, 0);
    SendMessageW(t1Box, EM_SETSEL, 0, -1);
    type(t1Box, L"300");
    SendMessageW(t2Field, EM_SETSEL, 0, -1);
    type(t2Field, L"500");
    expectText(textOf(eField), wide(form::translate(*language, form::words::kError)), code + ": 300 K over 500 K");
    if (*language == form::Language::English)
        expectText(textOf(eField), L"ERROR", "en: the error word in English");
    // Said once typing pauses, as the core says it of the same form.
    const std::wstring point = separator();
    form::Calculator same(std::u16string(point.begin(), point.end()), *language);
    same.type(form::Field::T1, u"300", 0, 0);
    same.type(form::Field::T2, u"500", 0, 0);
    const std::wstring said = wide(same.takeAnnouncement());
    HWND announcer = GetDlgItem(form, ids::announcer);
    waitFor([&] { return textOf(announcer) == said; });
    expect(!said.empty(), code + ": the core says something of the error word");
    expectText(textOf(announcer), said, code + ": the announcement");

    // Every caption, in the order it is painted, as the language lays it out.
    RECT panel;
    GetClientRect(form, &panel);
    std::vector<RECT> controls;
    for (HWND child = GetWindow(form, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        RECT box;
        GetWindowRect(child, &box);
        MapWindowPoints(HWND_DESKTOP, form, reinterpret_cast<POINT *>(&box), 2);
        if (IsWindowVisible(child) && !IsRectEmpty(&box))
            controls.push_back(box);
    }
    const form::panel::Rect place = form::panel::control(form::panel::Role::Title).rect;
    controls.push_back({place.x, place.y, place.x + place.width, place.y + place.height});   // the title picture

    struct Ink {
        RECT box;
        int group;
        bool blanks;   // leaves room inside for the pieces of its formula
        std::string name;
    };
    std::vector<Ink> inks;
    int group = -1;
    for (std::size_t i = 0; i < d.captions.size(); ++i) {
        const form::panel::PlacedCaption &caption = d.captions[i];
        HWND window = GetDlgItem(form, ids::firstCaption + int(i));
        const std::string name = code + ": " + std::string(caption.name) + " \"" + narrow(wide(caption.text)) + "\"";
        expect(window != nullptr && !IsWindowVisible(window), name + " has its hidden window");
        if (!window)
            continue;
        expectText(textOf(window), wide(caption.text), name + ": its words");
        if (caption.reading != form::panel::Reading::Piece)
            ++group;
        RECT box;
        GetWindowRect(window, &box);
        MapWindowPoints(HWND_DESKTOP, form, reinterpret_cast<POINT *>(&box), 2);
        if (IsRectEmpty(&box))
            continue;   // nothing but blanks
        RECT inside;
        IntersectRect(&inside, &box, &panel);
        expect(EqualRect(&inside, &box), name + " inside the panel: " + text(box));
        for (const RECT &control : controls) {
            RECT both;
            expect(!IntersectRect(&both, &box, &control), name + " " + text(box) + " clear of the control at " + text(control));
        }
        inks.push_back({box, group, caption.text.find(u"  ") != std::u16string::npos, name});
    }
    // Within a formula a piece may stand in its caption's blanks, and a subscript may tuck
    // a pixel or two under the arm of its T, as the design's "Chladič T₂" does.
    for (std::size_t i = 0; i < inks.size(); ++i) {
        for (std::size_t j = i + 1; j < inks.size(); ++j) {
            RECT both;
            const bool overlap = IntersectRect(&both, &inks[i].box, &inks[j].box);
            const bool sameFormula = inks[i].group == inks[j].group;
            const bool allowed = sameFormula && (inks[i].blanks || inks[j].blanks || both.right - both.left <= 2);
            expect(!overlap || allowed,
                   inks[i].name + " " + text(inks[i].box) + " clear of " + inks[j].name + " " + text(inks[j].box));
        }
    }
    // The commentary's first words below the panel, in the language; stop clears them.
    HWND cue = GetDlgItem(FindWindowW(L"TForm2", nullptr), ids::commentary);
    const std::wstring firstWords = wide(d.commentary->cues.front().text);
    SendMessageW(GetDlgItem(form, ids::Image21), BM_CLICK, 0, 0);
    expect(waitFor([&] { return textOf(cue) == firstWords; }), code + ": the commentary's first words: \"" + narrow(textOf(cue)) + "\"");
    SendMessageW(GetDlgItem(form, ids::Image22), BM_CLICK, 0, 0);
    expect(waitFor([&] { return textOf(cue).empty(); }), code + ": stop clears the commentary's words");

    // With --diagram: the picture's name, and its description of 600 K and 300 K, in the
    // language, as the core describes the same form.
    if (HWND picture = GetDlgItem(FindWindowW(L"TForm2", nullptr), ids::diagram)) {
        expectText(textOf(picture), wide(form::translate(*language, form::words::kDiagram)), code + ": the diagram's name");
        SendMessageW(t1Box, EM_SETSEL, 0, -1);
        type(t1Box, L"600");
        SendMessageW(t2Field, EM_SETSEL, 0, -1);
        type(t2Field, L"300");
        form::Calculator drawn(std::u16string(point.begin(), point.end()), *language);
        drawn.type(form::Field::T1, u"600", 0, 0);
        drawn.type(form::Field::T2, u"300", 0, 0);
        const std::wstring wanted = wide(form::draw(form::diagram(drawn)).description);
        HWND description = GetDlgItem(picture, ids::diagramDescription);
        waitFor([&] { return textOf(description) == wanted; });
        expectText(textOf(description), wanted, code + ": the diagram's description");
    }
    std::printf("%s: %zu captions checked; the window's name reads \"%s\"\n", code.c_str(), inks.size(),
                narrow(title).c_str());
}

} // namespace

int wmain(int argc, wchar_t **argv)
{
    if (argc < 2) {
        std::printf("usage: tst_windows.exe <carnot.exe>\n");
        return 2;
    }
    if (argc == 3 && std::wstring(argv[1]) == L"--language") {
        OleInitialize(nullptr);
        speaks(narrow(argv[2]));
        std::printf("%d passed, %d failed\n", passed, failed);
        return failed;
    }
    if ((argc == 3 && std::wstring(argv[1]) == L"--field") || (argc == 4 && std::wstring(argv[1]) == L"--type")) {
        const std::wstring which = argv[2];
        const int field = which == L"T1" ? 0 : which == L"T2" ? 1 : 2;
        HWND form = FindWindowW(L"TForm1", nullptr);
        HWND label = form ? FindWindowExW(form, nullptr, L"STATIC", kFieldNames[field]) : nullptr;
        if (!label)
            return 1;
        if (argc == 4)
            type(GetWindow(label, GW_HWNDNEXT), argv[3]);
        else
            std::printf("%s\n", narrow(textOf(GetWindow(label, GW_HWNDNEXT))).c_str());
        return 0;
    }
    const std::wstring exe = argv[1];
    if (argc > 2)
        everyStart = argv[2];
    OleInitialize(nullptr);
    std::printf("decimal separator of this locale: \"%s\"\n", narrow(separator()).c_str());
    {
        Carnot app(exe);
        expect(app.running(), "carnot.exe shows its calculator");
        if (!app.running()) {
            std::printf("%d passed, %d failed\n", passed, failed);
            return 1;
        }
        const Controls c = findControls(app.form);
        expect(checked(c.radios[0]) && readOnly(c.fields[2]), "starts on cvT1T2 with txtE read-only");
        geometry(app);
        withoutDiagram(app);
        typedCalculations(c);
        refusedKeys(c);
        pastes(c);
        variantSwitches(app.form, c);
        announcement(c);
        commentaryCaptions(app, c);
    }
    diagram(exe);
    endings(exe);
    std::printf("%d passed, %d failed\n", passed, failed);
    return failed;
}
