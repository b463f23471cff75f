// Runs the shared table of behaviour (tests/behaviour/table.txt) against carnot.exe under
// Wine. Each scenario starts a fresh carnot.exe and drives it as a pupil would: keys are
// real input (SendInput, which Wine queues in wineserver for the window in front, as
// Windows queues it for the foreground window); a click ("focus", "click") is the button
// down and up posted to the window under the point; "paste" and "cut" are the WM_PASTE and
// WM_CUT that the field's context menu sends, "write" the WM_SETTEXT with which UI Automation's value
// pattern sets a Win32 edit, "clipboard" SetClipboardData. It reads the fields back with
// WM_GETTEXT, EM_GETSEL and the ES_READONLY style, the radio buttons with BM_GETCHECK and
// the focus with GetGUIThreadInfo.
//
// Input is asynchronous. After each key or click the driver presses and releases a virtual
// key that no keyboard has (0x97, unassigned), which carnot.exe ignores, and waits until
// carnot's thread has taken each of them from its queue (the key state it shares with this
// thread through AttachThreadInput): then it has handled every earlier key and click. A
// key of a real keyboard would not do: when the X focus moves, Wine releases every key that
// X does not see held.
//
// Tones: carnot.exe calls MessageBeep, which Wine rings as an X bell. tests/windows/bells
// (a native X client that run.sh starts) counts XKB's bell notifications into a file that
// this driver reads through Z:. An expected count is waited for; that no tone came beyond
// it is checked at the scenario's end (noFurtherTones).
//
// Usage: behaviour.exe <carnot.exe> <table.txt> <bell count file> [<trace> [<desktop trace>]]
// Prints a line per scenario and "N passed, N failed"; the exit status is the failures.
//
// With a trace file it also writes carnot.exe's state after every step that is not an
// expectation, in the form that tests/behaviour/compare.py reads from every face's driver.
// The texts, selection, focus and checks are read when carnot.exe has taken the step; its
// tones arrive later, as X bells. Given the desktop's trace of the same table, the driver
// waits after each step until the tones that the desktop rang have come (as it waits for an
// expected count), and at a scenario's end checks with one more tone that none came beyond
// the last line's count, writing the final count there if one did.

#include "form/panel.h"
#include "tests/windows/clipboard.h"
#include "windows/ids.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr DWORD kPatience = 10000;   // ms to wait for a state before calling it a failure
constexpr DWORD kStartPatience = 60000;   // Wine's first start on a new X server is slow
constexpr WORD kSentinel = 0x97;     // a virtual key no keyboard sends

std::string narrow(const std::wstring &text)
{
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(std::size_t(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), out.data(), length, nullptr, nullptr);
    return out;
}

std::wstring widen(const std::string &text)
{
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
    std::wstring out(std::size_t(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), out.data(), length);
    return out;
}

std::optional<std::string> readFile(const std::wstring &path)
{
    FILE *file = _wfopen(path.c_str(), L"rb");
    if (!file)
        return std::nullopt;
    std::string bytes;
    char buffer[4096];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.append(buffer, got);
    std::fclose(file);
    return bytes;
}

// Waits until the condition holds, checking every 10 ms; false if it never did.
template <typename Condition>
bool waitFor(Condition condition, DWORD patience = kPatience)
{
    const ULONGLONG until = GetTickCount64() + patience;
    while (!condition()) {
        if (GetTickCount64() > until)
            return condition();
        Sleep(10);
    }
    return true;
}

// ---- the table ---------------------------------------------------------------------------

struct Step {
    int line;
    std::wstring text;
};

struct Scenario {
    std::wstring name;
    std::vector<Step> steps;
};

std::wstring trim(const std::wstring &text)
{
    const auto first = text.find_first_not_of(L" \t\r");
    if (first == std::wstring::npos)
        return {};
    return text.substr(first, text.find_last_not_of(L" \t\r") - first + 1);
}

// The scenarios, with the lines for other faces left out.
std::vector<Scenario> parse(const std::string &bytes)
{
    std::vector<Scenario> scenarios;
    std::istringstream lines(bytes);
    std::string raw;
    int number = 0;
    while (std::getline(lines, raw)) {
        ++number;
        std::wstring line = trim(widen(raw));
        if (line.empty() || line[0] == L'#')
            continue;
        if (line.rfind(L"==", 0) == 0) {
            scenarios.push_back({trim(line.substr(2)), {}});
            continue;
        }
        if (line[0] == L'[') {
            const auto close = line.find(L']');
            std::wistringstream faces(line.substr(1, close - 1));
            bool ours = false;
            for (std::wstring face; faces >> face;)
                ours = ours || face == L"windows";
            if (!ours)
                continue;
            line = trim(line.substr(close + 1));
        }
        if (!scenarios.empty())
            scenarios.back().steps.push_back({number, line});
    }
    return scenarios;
}

// The text between the first and the last double quote.
std::wstring quoted(const std::wstring &line)
{
    const auto first = line.find(L'"');
    const auto last = line.rfind(L'"');
    return first == std::wstring::npos || last == first ? std::wstring() : line.substr(first + 1, last - first - 1);
}

std::vector<std::wstring> words(const std::wstring &line)
{
    std::wistringstream in(line);
    std::vector<std::wstring> out;
    for (std::wstring word; in >> word;)
        out.push_back(word);
    return out;
}

// ---- input -------------------------------------------------------------------------------

bool extended(WORD vk)
{
    switch (vk) {
    case VK_LEFT: case VK_RIGHT: case VK_UP: case VK_DOWN: case VK_HOME: case VK_END:
    case VK_INSERT: case VK_DELETE: case VK_PRIOR: case VK_NEXT:
        return true;
    default:
        return false;
    }
}

INPUT keyInput(WORD vk, bool up)
{
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk;
    input.ki.wScan = WORD(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = (up ? KEYEVENTF_KEYUP : 0) | (extended(vk) ? KEYEVENTF_EXTENDEDKEY : 0);
    return input;
}

// One key press with its modifiers held.
void press(WORD vk, bool shift, bool control)
{
    std::vector<INPUT> inputs;
    if (control)
        inputs.push_back(keyInput(VK_CONTROL, false));
    if (shift)
        inputs.push_back(keyInput(VK_SHIFT, false));
    inputs.push_back(keyInput(vk, false));
    inputs.push_back(keyInput(vk, true));
    if (shift)
        inputs.push_back(keyInput(VK_SHIFT, true));
    if (control)
        inputs.push_back(keyInput(VK_CONTROL, true));
    SendInput(UINT(inputs.size()), inputs.data(), sizeof(INPUT));
}

// A key of the table: a single character, or a named key with Shift+ or Ctrl+ before it.
bool pressKey(const std::wstring &name)
{
    if (name.size() == 1) {
        const SHORT scan = VkKeyScanW(name[0]);
        if (scan == -1)
            return false;
        press(WORD(LOBYTE(scan)), HIBYTE(scan) & 1, HIBYTE(scan) & 2);
        return true;
    }
    static const std::map<std::wstring, WORD> named = {
        {L"Backspace", VK_BACK}, {L"Delete", VK_DELETE}, {L"Enter", VK_RETURN}, {L"Escape", VK_ESCAPE},
        {L"Tab", VK_TAB}, {L"Left", VK_LEFT}, {L"Right", VK_RIGHT}, {L"Up", VK_UP}, {L"Down", VK_DOWN},
        {L"Home", VK_HOME}, {L"End", VK_END}, {L"Insert", VK_INSERT},
    };
    bool shift = false;
    bool control = false;
    std::wstring key = name;
    for (;;) {
        if (key.rfind(L"Shift+", 0) == 0) {
            shift = true;
            key.erase(0, 6);
        } else if (key.rfind(L"Ctrl+", 0) == 0) {
            control = true;
            key.erase(0, 5);
        } else {
            break;
        }
    }
    WORD vk = 0;
    if (key.size() == 1 && key[0] >= L'A' && key[0] <= L'Z')
        vk = WORD(key[0]);
    else if (const auto found = named.find(key); found != named.end())
        vk = found->second;
    else
        return false;
    press(vk, shift, control);
    return true;
}

// A left click at a point of the screen, as the window under it receives one: its button
// down and up, posted to it. (Clicks sent with SendInput under Wine sometimes reached
// another control than the one under the point on a loaded machine.)
void click(POINT at)
{
    HWND target = WindowFromPoint(at);
    ScreenToClient(target, &at);
    PostMessageW(target, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    PostMessageW(target, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
}

// ---- the program -------------------------------------------------------------------------

class Carnot
{
public:
    Carnot(const std::wstring &exe, const std::wstring &bellFile)
        : m_bellFile(bellFile)
    {
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        // The table is Czech, whatever the display language of the Windows it runs on.
        std::wstring command = L"\"" + exe + L"\" --lang=cs";
        // Right after the previous scenario's program ended, Wine now and then refuses to
        // start another while it is still tearing that one down; it starts once that is over.
        const bool started = waitFor([&] {
            return CreateProcessW(exe.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                  &startup, &m_process) != FALSE;
        }, kStartPatience);
        if (!started)
            return;
        // Shown, and the keyboard on the first variant's radio button, as it opens.
        waitFor([this] {
            m_form = FindWindowW(L"TForm1", nullptr);
            return m_form && IsWindowVisible(m_form) && focus() == L"chkT1T2";
        }, kStartPatience);
        if (!m_form)
            return;
        m_thread = GetWindowThreadProcessId(m_form, nullptr);
        m_attached = AttachThreadInput(GetCurrentThreadId(), m_thread, TRUE);
        // The activations of its start (the backdrop's, then the calculator's again) are
        // over once it is in front and has taken input sent after them.
        waitFor([this] { return GetForegroundWindow() == m_form; });
        if (m_attached)
            settle();
        m_tonesAtStart = bells();
    }
    ~Carnot()
    {
        if (m_attached)
            AttachThreadInput(GetCurrentThreadId(), m_thread, FALSE);
        if (!m_process.hProcess)
            return;
        if (m_form)
            PostMessageW(m_form, WM_CLOSE, 0, 0);
        if (WaitForSingleObject(m_process.hProcess, kPatience) != WAIT_OBJECT_0)
            TerminateProcess(m_process.hProcess, 99);
        WaitForSingleObject(m_process.hProcess, kPatience);
        CloseHandle(m_process.hThread);
        CloseHandle(m_process.hProcess);
    }
    Carnot(const Carnot &) = delete;
    Carnot &operator=(const Carnot &) = delete;

    std::wstring start() const
    {
        if (!m_process.hProcess)
            return L"carnot.exe did not start";
        if (!m_form || focus() != L"chkT1T2")
            return L"carnot.exe showed no calculator with the focus on chkT1T2";
        if (!m_attached)
            return L"AttachThreadInput to carnot.exe's thread failed";
        return {};
    }

    HWND control(const std::wstring &name) const
    {
        static const std::map<std::wstring, int> numbers = {
            {L"chkT1T2", ids::chkT1T2}, {L"chkT1E", ids::chkT1E}, {L"chkT2E", ids::chkT2E},
            {L"txtT1", ids::txtT1}, {L"txtT2", ids::txtT2}, {L"txtE", ids::txtE},
            {L"T1", ids::txtT1}, {L"T2", ids::txtT2}, {L"E", ids::txtE},
            {L"Image21", ids::Image21}, {L"Image22", ids::Image22}, {L"Image5", ids::Image5},
        };
        const auto found = numbers.find(name);
        return found == numbers.end() ? nullptr : GetDlgItem(m_form, found->second);
    }

    std::wstring nameOf(HWND window) const
    {
        for (const wchar_t *name : {L"chkT1T2", L"chkT1E", L"chkT2E", L"txtT1", L"txtT2", L"txtE", L"Image21",
                                    L"Image22", L"Image5"}) {
            if (window && control(name) == window)
                return name;
        }
        return L"none";
    }

    std::wstring focus() const
    {
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        if (!GetGUIThreadInfo(GetWindowThreadProcessId(m_form, nullptr), &info))
            return L"none";
        return nameOf(info.hwndFocus);
    }

    // Where a control of the table is on the screen: a child window's rectangle, or a
    // caption's click area in the panel.
    std::optional<RECT> place(const std::wstring &name) const
    {
        if (HWND window = control(name)) {
            RECT box;
            GetWindowRect(window, &box);
            return box;
        }
        for (const form::panel::Control &c : form::panel::kControls) {
            if (std::wstring(c.name.begin(), c.name.end()) != name)
                continue;
            POINT origin{0, 0};
            ClientToScreen(m_form, &origin);
            return RECT{origin.x + c.rect.x, origin.y + c.rect.y, origin.x + c.rect.x + c.rect.width,
                        origin.y + c.rect.y + c.rect.height};
        }
        return std::nullopt;
    }

    // Waits until carnot.exe's thread has taken every key and click sent so far.
    bool settle() const
    {
        const auto down = [] { return GetKeyState(kSentinel) < 0; };
        SendInput(1, std::vector<INPUT>{keyInput(kSentinel, false)}.data(), sizeof(INPUT));
        if (!waitFor(down))
            return false;
        SendInput(1, std::vector<INPUT>{keyInput(kSentinel, true)}.data(), sizeof(INPUT));
        return waitFor([&] { return !down(); });
    }

    long bells() const
    {
        const auto text = readFile(m_bellFile);
        return text ? std::strtol(text->c_str(), nullptr, 10) : -1;
    }
    long tones() const { return bells() - m_tonesAtStart; }

    // Carnot's bells leave Wine's X connection when it next draws; a repaint sends them.
    void flushBells() const { RedrawWindow(m_form, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN); }

    HWND form() const { return m_form; }

    std::wstring foreground() const
    {
        wchar_t cls[64] = L"";
        HWND front = GetForegroundWindow();
        GetClassNameW(front, cls, 64);
        DWORD_PTR result = 0;
        const bool alive = SendMessageTimeoutW(m_form, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 2000, &result);
        return L" (in front: " + std::wstring(cls) + L", focus " + focus() + L", answers " + std::to_wstring(alive)
               + L", sentinel " + std::to_wstring(GetKeyState(kSentinel)) + L"/" + std::to_wstring(GetAsyncKeyState(kSentinel)) + L")";
    }

private:
    std::wstring m_bellFile;
    PROCESS_INFORMATION m_process{};
    HWND m_form = nullptr;
    DWORD m_thread = 0;
    bool m_attached = false;
    long m_tonesAtStart = 0;
};

std::wstring textOf(HWND window)
{
    wchar_t buffer[512] = {};
    SendMessageW(window, WM_GETTEXT, WPARAM(std::size(buffer)), LPARAM(buffer));
    return buffer;
}

std::pair<int, int> selectionOf(HWND field)
{
    const auto range = DWORD(SendMessageW(field, EM_GETSEL, 0, 0));
    return {LOWORD(range), HIWORD(range)};
}

// ---- running a scenario ------------------------------------------------------------------

// Runs one step; returns what went wrong, or nothing.
std::wstring run(Carnot &app, const Step &step, long &expectedTones)
{
    const std::vector<std::wstring> w = words(step.text);
    const std::wstring &verb = w[0];
    const auto field = [&](std::size_t i) { return i < w.size() ? app.control(w[i]) : nullptr; };

    if (verb == L"focus" || verb == L"click") {
        const auto box = w.size() > 1 ? app.place(w[1]) : std::nullopt;
        if (!box)
            return L"no control " + (w.size() > 1 ? w[1] : L"");
        POINT at{(box->left + box->right) / 2, (box->top + box->bottom) / 2};
        // A field is clicked behind its text, which puts the caret at the end.
        if (verb == L"focus" && w[1].rfind(L"txt", 0) == 0)
            at.x = box->right - 6;
        // A click on a control gives it the focus (the caption areas leave it where it is).
        // A posted click can overtake the last activation of the program's start, which
        // then puts the focus back where the window had it; a pupil would click again, and
        // so does the driver, a few times at most.
        for (int attempt = 0; attempt < 3; ++attempt) {
            click(at);
            if (!app.settle())
                return L"carnot.exe did not take the click" + app.foreground();
            // A radio button takes the focus from a click as a field does; a caption area
            // takes none, so there only the settled input tells.
            const bool focuses = verb == L"focus" || w[1].rfind(L"chk", 0) == 0;
            if (!focuses || waitFor([&] { return app.focus() == w[1]; }, kPatience / 4)) {
                // A text wider than the field is scrolled, and the click lands inside it: the
                // caret goes to the end, as the step puts it on every face.
                if (verb == L"focus" && w[1].rfind(L"txt", 0) == 0) {
                    const auto length = WPARAM(SendMessageW(app.control(w[1]), WM_GETTEXTLENGTH, 0, 0));
                    SendMessageW(app.control(w[1]), EM_SETSEL, length, length);
                }
                return {};
            }
        }
        return L"the click did not give it the focus" + app.foreground();
    }
    if (verb == L"keys" || verb == L"type") {
        std::vector<std::wstring> keys;
        if (verb == L"keys") {
            keys.assign(w.begin() + 1, w.end());
        } else {
            for (wchar_t c : trim(step.text.substr(4)))
                keys.emplace_back(1, c);
        }
        for (const std::wstring &key : keys) {
            if (!pressKey(key))
                return L"no such key " + key;
        }
        return app.settle() ? L"" : L"carnot.exe did not take the keys" + app.foreground();
    }
    if (verb == L"clipboard") {
        setClipboard(quoted(step.text));
        return {};
    }
    if (verb == L"paste" || verb == L"cut") {
        HWND focused = app.control(app.focus());
        if (!focused)
            return L"no field has the focus";
        SendMessageW(focused, verb == L"paste" ? WM_PASTE : WM_CUT, 0, 0);
        return {};
    }
    if (verb == L"write") {
        HWND target = field(1);
        if (!target)
            return L"no field " + w[1];
        const std::wstring text = quoted(step.text);
        SendMessageW(target, WM_SETTEXT, 0, LPARAM(text.c_str()));
        return {};
    }
    if (verb != L"expect" || w.size() < 2)
        return L"unknown step";

    const std::wstring &what = w[1];
    if (what == L"caret" || what == L"selection") {
        HWND target = field(2);
        if (!target)
            return L"no field";
        const int from = w.size() > 3 ? std::stoi(w[3]) : 0;
        const int to = what == L"caret" ? from : (w.size() > 4 ? std::stoi(w[4]) : 0);
        std::pair<int, int> got;
        if (waitFor([&] { return (got = selectionOf(target)) == std::pair{from, to}; }))
            return {};
        return L"selection " + std::to_wstring(got.first) + L"-" + std::to_wstring(got.second);
    }
    if (what == L"readonly" || what == L"editable") {
        HWND target = field(2);
        const bool wanted = what == L"readonly";
        if (target && waitFor([&] { return bool(GetWindowLongW(target, GWL_STYLE) & ES_READONLY) == wanted; }))
            return {};
        return L"it is not";
    }
    if (what == L"focus") {
        std::wstring got;
        if (waitFor([&] { return (got = app.focus()) == w[2]; }))
            return {};
        return L"the focus is on " + got;
    }
    if (what == L"checked") {
        HWND target = field(2);
        if (target && waitFor([&] { return SendMessageW(target, BM_GETCHECK, 0, 0) == BST_CHECKED; }))
            return {};
        return L"not checked";
    }
    if (what == L"tones") {
        expectedTones = std::stol(w[2]);
        app.flushBells();
        waitFor([&] { return app.tones() >= expectedTones; });
        const long got = app.tones();
        return got == expectedTones ? L"" : std::to_wstring(got) + L" tones";
    }
    HWND target = field(1);
    if (!target)
        return L"no field " + what;
    const std::wstring wanted = quoted(step.text);
    std::wstring got;
    if (waitFor([&] { return (got = textOf(target)) == wanted; }))
        return {};
    return L"\"" + got + L"\"";
}

// That no tone came beyond the last expected: with every key taken (Wine sends its X
// requests whenever carnot.exe waits for input), the count must still stand there, and one
// more tone (a letter sent to a field), which comes after any tone still on its way, must
// raise it by exactly one.
std::wstring noFurtherTones(Carnot &app, long expectedTones)
{
    if (!app.settle())
        return L"carnot.exe did not take the last input";
    const long before = app.tones();
    SendMessageW(app.control(L"T1"), WM_CHAR, L'x', 1);
    app.flushBells();
    if (!waitFor([&] { return app.tones() >= before + 1; }))
        return L"the closing tone did not come";
    const long got = app.tones() - 1;
    return before == expectedTones && got == expectedTones
               ? L""
               : std::to_wstring(got) + L" tones by the end, not " + std::to_wstring(expectedTones);
}

// A field's text in the trace: quoted, with its backslashes and quotes escaped.
std::string traced(const std::wstring &text)
{
    std::string out = "\"";
    for (char c : narrow(text)) {
        if (c == '\\' || c == '"')
            out += '\\';
        out += c;
    }
    return out + '"';
}

// carnot.exe's state after a step, without the tone count, as every face's driver writes it.
std::string state(const Carnot &app, int line)
{
    std::string out = std::to_string(line);
    std::string readOnly;
    for (const wchar_t *name : {L"T1", L"T2", L"E"}) {
        HWND edit = app.control(name);
        out += " " + narrow(name) + " " + traced(textOf(edit));
        if ((GetWindowLongW(edit, GWL_STYLE) & ES_READONLY) && readOnly.empty())
            readOnly = narrow(name);
    }
    const std::wstring focused = app.focus();
    std::string selection = "- -";
    if (focused.rfind(L"txt", 0) == 0) {
        const auto [from, to] = selectionOf(app.control(focused));
        selection = std::to_string(from) + " " + std::to_string(to);
    }
    std::string checked = "none";
    for (const wchar_t *name : {L"chkT1T2", L"chkT1E", L"chkT2E"}) {
        if (SendMessageW(app.control(name), BM_GETCHECK, 0, 0) == BST_CHECKED)
            checked = narrow(name);
    }
    return out + " readonly " + readOnly + " focus " + narrow(focused) + " selection " + selection + " checked "
           + checked + " tones ";
}

// The tone count of each scenario's step in another face's trace: {name: {line: tones}}.
std::map<std::string, std::map<int, long>> tonesOf(const std::string &trace)
{
    std::map<std::string, std::map<int, long>> out;
    std::istringstream lines(trace);
    std::map<int, long> *current = nullptr;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("== ", 0) == 0) {
            current = &out[line.substr(3)];
        } else if (const auto at = line.rfind(" tones "); current && at != std::string::npos) {
            (*current)[std::atoi(line.c_str())] = std::strtol(line.c_str() + at + 7, nullptr, 10);
        }
    }
    return out;
}

} // namespace

int wmain(int argc, wchar_t **argv)
{
    if (argc < 4 || argc > 6) {
        std::printf("usage: behaviour.exe <carnot.exe> <table.txt> <bell count file> [<trace> [<desktop trace>]]\n");
        return 2;
    }
    FILE *trace = argc > 4 ? _wfopen(argv[4], L"wb") : nullptr;
    if (argc > 4 && !trace) {
        std::printf("FAIL cannot write the trace\n");
        return 1;
    }
    std::map<std::string, std::map<int, long>> desktopTones;
    if (argc > 5) {
        const auto desktop = readFile(argv[5]);
        if (!desktop) {
            std::printf("FAIL cannot read the desktop's trace\n");
            return 1;
        }
        desktopTones = tonesOf(*desktop);
    }
    const auto table = readFile(argv[2]);
    if (!table) {
        std::printf("FAIL cannot read the table\n");
        return 1;
    }
    int passed = 0;
    int failed = 0;
    for (const Scenario &scenario : parse(*table)) {
        std::wstring failure;
        int line = 0;
        {
            Carnot app(argv[1], argv[3]);
            failure = app.start();
            std::optional<long> expectedTones;
            std::vector<std::string> traceLines;
            const auto &tonesThere = desktopTones[narrow(scenario.name)];
            long lastTones = 0;
            for (const Step &step : scenario.steps) {
                if (!failure.empty())
                    break;
                long tones = 0;
                line = step.line;
                failure = run(app, step, tones);
                if (!failure.empty())
                    failure = step.text + L": " + failure + L" [T1 \"" + textOf(app.control(L"T1")) + L"\", T2 \""
                              + textOf(app.control(L"T2")) + L"\", E \"" + textOf(app.control(L"E")) + L"\"]";
                else if (step.text.rfind(L"expect tones", 0) == 0)
                    expectedTones = tones;
                if (!failure.empty() || !trace || step.text.rfind(L"expect", 0) == 0)
                    continue;
                const std::string now = state(app, step.line);
                if (const auto there = tonesThere.find(step.line); there != tonesThere.end()) {
                    app.flushBells();
                    waitFor([&] { return app.tones() >= there->second; });
                }
                lastTones = app.tones();
                traceLines.push_back(now + std::to_string(lastTones));
            }
            if (failure.empty() && expectedTones)
                failure = noFurtherTones(app, *expectedTones);
            if (trace) {
                // A tone that came after the last step's count was read belongs to the scenario
                // all the same: the last line shows the count at its end.
                if (failure.empty() && !traceLines.empty() && !expectedTones && app.settle()) {
                    const long before = app.tones();
                    SendMessageW(app.control(L"T1"), WM_CHAR, L'x', 1);
                    app.flushBells();
                    if (waitFor([&] { return app.tones() >= before + 1; }) && app.tones() - 1 != lastTones) {
                        std::string &last = traceLines.back();
                        last = last.substr(0, last.rfind(' ') + 1) + std::to_string(app.tones() - 1);
                    }
                }
                std::fprintf(trace, "== %s\n", narrow(scenario.name).c_str());
                for (const std::string &line : traceLines)
                    std::fprintf(trace, "%s\n", line.c_str());
                std::fflush(trace);
            }
        }
        if (failure.empty()) {
            ++passed;
            std::printf("ok   %s\n", narrow(scenario.name).c_str());
        } else {
            ++failed;
            std::printf("FAIL %s (line %d): %s\n", narrow(scenario.name).c_str(), line, narrow(failure).c_str());
        }
        std::fflush(stdout);
    }
    std::printf("%d passed, %d failed\n", passed, failed);
    if (trace)
        std::fclose(trace);
    return failed;
}
