// Drives carnot.exe --practice under Wine as a pupil would: keys are real input (SendInput,
// which Wine queues for the window in front), and after each one the driver waits until
// carnot's thread has taken it (a virtual key no keyboard has, pressed and released, as
// tests/windows/behaviour.cpp does); clicks are the button down and up posted to the
// control. It reads the panel back by control number and window text (WM_GETTEXT, the
// focus through GetGUIThreadInfo) and hears the tones through tests/windows/bells, which
// tells the refusal tone from the chime. What the panel must show comes from the core: the
// class code's problems and a session of its own that takes the same steps.
// Usage: tst_practice.exe <carnot.exe> <bell count file>
//        tst_practice.exe --wrong-answer   types a wrong first answer into the running
//            program's practice and waits until its feedback shows (for a screenshot)
// Prints a line per failure and "N passed, N failed"; the exit status is the failures.

#include "form/practice.h"
#include "tests/windows/clipboard.h"
#include "windows/ids.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cwctype>
#include <optional>
#include <string>
#include <vector>

namespace practice = form::practice;

namespace {

constexpr DWORD kPatience = 10000;        // ms to wait for a state before calling it a failure
constexpr DWORD kStartPatience = 60000;   // Wine's first start on a new X server is slow
constexpr WORD kSentinel = 0x97;          // a virtual key no keyboard sends
constexpr std::uint32_t kCode = 4821;
constexpr auto kCzech = form::Language::Czech;

int passed = 0;
int failed = 0;

std::string narrow(std::wstring_view text)
{
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(std::size_t(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), out.data(), length, nullptr, nullptr);
    return out;
}

std::wstring wide(std::u16string_view text)
{
    return {text.begin(), text.end()};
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

std::wstring textOf(HWND window)
{
    wchar_t buffer[1024] = {};
    SendMessageW(window, WM_GETTEXT, WPARAM(std::size(buffer)), LPARAM(buffer));
    return buffer;
}

bool visible(HWND window)
{
    return window && (GetWindowLongPtrW(window, GWL_STYLE) & WS_VISIBLE);
}

INPUT keyInput(WORD vk, bool up)
{
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk;
    input.ki.wScan = WORD(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
    const bool extended = vk == VK_LEFT || vk == VK_RIGHT || vk == VK_UP || vk == VK_DOWN;
    input.ki.dwFlags = (up ? KEYEVENTF_KEYUP : 0) | (extended ? KEYEVENTF_EXTENDEDKEY : 0);
    return input;
}

// The bells file: all bells, the refusal tones and the chimes among them.
struct Tones {
    long bells = -1;
    long refusals = -1;
    long chimes = -1;
};

class Carnot
{
public:
    Carnot(const std::wstring &exe, const std::wstring &bellFile, const std::wstring &arguments)
        : m_bellFile(bellFile)
    {
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        std::wstring command = L"\"" + exe + L"\" --lang=cs " + arguments;
        // Right after the previous run ended, Wine now and then refuses to start another
        // while it is still tearing that one down.
        if (!waitFor([&] {
                return CreateProcessW(exe.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                      &startup, &m_process) != FALSE;
            }, kStartPatience))
            return;
        waitFor([this] {
            m_form = FindWindowW(L"TForm1", nullptr);
            m_backdrop = FindWindowW(L"TForm2", nullptr);
            return m_form && IsWindowVisible(m_form) && GetForegroundWindow() == m_form;
        }, kStartPatience);
        if (!m_form)
            return;
        m_thread = GetWindowThreadProcessId(m_form, nullptr);
        m_attached = AttachThreadInput(GetCurrentThreadId(), m_thread, TRUE);
        if (m_attached)
            settle();
        m_atStart = tones();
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

    bool started() const { return m_form && m_attached; }
    HWND form() const { return m_form; }
    HWND backdrop() const { return m_backdrop; }
    HWND panel() const { return GetDlgItem(m_form, ids::practice::panel); }
    HWND control(int id) const { return GetDlgItem(panel(), id); }
    std::wstring text(int id) const { return textOf(control(id)); }
    HWND bandButton() const { return GetDlgItem(m_backdrop, ids::practice::btnPractice); }

    HWND focus() const
    {
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        return GetGUIThreadInfo(m_thread, &info) ? info.hwndFocus : nullptr;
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

    void press(WORD vk, bool shift = false, bool control = false) const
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
        settle();
    }

    void type(std::wstring_view text) const
    {
        for (wchar_t c : text) {
            const SHORT scan = VkKeyScanW(c);
            press(WORD(LOBYTE(scan)), HIBYTE(scan) & 1, HIBYTE(scan) & 2);
        }
    }

    // A click at the middle of a control, as the window under it receives one.
    void click(HWND window) const
    {
        RECT box;
        GetClientRect(window, &box);
        const LPARAM at = MAKELPARAM(box.right / 2, box.bottom / 2);
        PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
        PostMessageW(window, WM_LBUTTONUP, 0, at);
        settle();
    }

    Tones tones() const
    {
        Tones t;
        FILE *file = _wfopen(m_bellFile.c_str(), L"rb");
        if (!file)
            return t;
        if (std::fscanf(file, "%ld %ld %ld", &t.bells, &t.refusals, &t.chimes) != 3)
            t = {};
        std::fclose(file);
        return t;
    }

    // Waits until the refusal tones and chimes since the start are these, and checks that
    // no other tone came with them.
    void expectTones(long refusals, long chimes, const std::string &what) const
    {
        // Carnot's bells leave Wine's X connection when it next draws; a repaint sends them.
        RedrawWindow(m_form, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
        const auto since = [this] {
            const Tones now = tones();
            return Tones{now.bells - m_atStart.bells, now.refusals - m_atStart.refusals, now.chimes - m_atStart.chimes};
        };
        waitFor([&] {
            const Tones t = since();
            return t.refusals >= refusals && t.chimes >= chimes;
        });
        const Tones t = since();
        expect(t.refusals == refusals && t.chimes == chimes && t.bells == refusals + chimes,
               what + ": " + std::to_string(t.refusals) + " refusal tones and " + std::to_string(t.chimes)
                       + " chimes of " + std::to_string(t.bells) + " bells, expected " + std::to_string(refusals)
                       + " and " + std::to_string(chimes));
    }

private:
    std::wstring m_bellFile;
    PROCESS_INFORMATION m_process{};
    HWND m_form = nullptr;
    HWND m_backdrop = nullptr;
    DWORD m_thread = 0;
    bool m_attached = false;
    Tones m_atStart;
};

std::wstring digitsWithComma(std::string digits)
{
    for (char &c : digits) {
        if (c == '.')
            c = ',';
    }
    return {digits.begin(), digits.end()};
}

// A wrong answer to a problem, and one that none of the named mistakes gives.
std::wstring wrongAnswer(const practice::Problem &problem)
{
    return problem.expected > 50 ? L"7" : L"93";
}

// The panel as the core's session has it: what the pupil sees and what was said.
void expectShown(const Carnot &app, const practice::Snapshot &wanted, const std::string &when)
{
    namespace id = ids::practice;
    expectText(app.text(id::lblProblem), wide(wanted.problemText), when + ", the problem");
    expectText(app.text(id::txtAnswer), wide(wanted.answer), when + ", the answer");
    expectText(app.text(id::lblFeedback), wide(wanted.feedback), when + ", the feedback");
    expectText(app.text(id::lblPoints), wide(wanted.pointsText), when + ", the points");
    expectText(app.text(id::lblCounter), wide(wanted.counter), when + ", the counter");
    expectText(app.text(id::txtCode), wide(wanted.code), when + ", the code");
    expect(bool(GetWindowLongPtrW(app.control(id::txtAnswer), GWL_STYLE) & ES_READONLY) == wanted.answerReadOnly,
           when + ": the answer's read-only state");
    expect(bool(IsWindowEnabled(app.control(id::btnCheck))) == wanted.checkEnabled, when + ": Zkontrolovat enabled");
    expect(bool(IsWindowEnabled(app.control(id::btnNext))) == wanted.nextEnabled, when + ": Další úloha enabled");
    // The announcer holds the last words said: those of this step when it said any.
    if (!wanted.say.empty())
        expectText(textOf(GetDlgItem(app.panel(), id::announcer)), wide(wanted.say), when + ", what was said");
}

// The control number of a row of the description.
using ids::practice::idOf;

// The panel as it opens: its controls by class, number and name in the description's
// order, in the calculator's window, whose own controls are hidden but the close picture.
void checkPanel(const Carnot &app)
{
    namespace id = ids::practice;
    HWND panel = app.panel();
    expect(visible(panel), "the practice panel shows in the calculator's window");
    RECT own{};
    RECT calculator{};
    GetWindowRect(panel, &own);
    GetWindowRect(app.form(), &calculator);
    expect(EqualRect(&own, &calculator), "the practice panel covers the calculator's place");
    expect(!visible(GetDlgItem(app.form(), ids::txtT1)) && !visible(GetDlgItem(app.form(), ids::chkT1T2)),
           "the calculator's controls are hidden");
    expect(visible(GetDlgItem(app.form(), ids::Image5)), "the close picture stays");
    const practice::Description d = practice::describe(kCzech);
    expectText(textOf(app.backdrop()), wide(d.title), "the title while practising");
    const struct {
        const wchar_t *cls;
        const wchar_t *name;
        int id;
    } expected[] = {
        {L"BUTTON", L"Úroveň 1", id::rbLevel1}, {L"BUTTON", L"Úroveň 2", id::rbLevel1 + 1},
        {L"BUTTON", L"Úroveň 3", id::rbLevel1 + 2}, {L"BUTTON", L"Úroveň 4", id::rbLevel1 + 3},
        {L"BUTTON", L"Kalkulačka", id::btnCalculator}, {L"BUTTON", L"Zkontrolovat", id::btnCheck},
        {L"BUTTON", L"Ukázat řešení", id::btnSolution}, {L"BUTTON", L"Další úloha", id::btnNext},
        {L"STATIC", L"Kód třídy", id::lblCode}, {L"STATIC", L"Odpověď", id::lblAnswer},
    };
    for (const auto &c : expected) {
        HWND window = FindWindowExW(panel, nullptr, c.cls, c.name);
        expect(window && GetDlgCtrlID(window) == c.id, "the " + narrow(c.cls) + " " + narrow(c.name) + " found");
    }
    for (int level = 0; level < practice::kLevels; ++level) {
        HWND radio = app.control(id::rbLevel1 + level);
        expect((GetWindowLongPtrW(radio, GWL_STYLE) & BS_TYPEMASK) == BS_AUTORADIOBUTTON,
               "level " + std::to_string(level + 1) + " is a BS_AUTORADIOBUTTON");
    }
    // A field is the EDIT just after the caption that names it.
    for (const auto &[label, field] : {std::pair{id::lblCode, id::txtCode}, std::pair{id::lblAnswer, id::txtAnswer}}) {
        HWND edit = GetWindow(app.control(label), GW_HWNDNEXT);
        wchar_t cls[16] = {};
        GetClassNameW(edit, cls, 16);
        expect(edit == app.control(field) && lstrcmpiW(cls, L"EDIT") == 0, "a field is an EDIT after its caption");
    }
    expect(app.focus() == app.control(id::rbLevel1), "the keyboard starts on level 1");
}

// The calculator's title: the program file's name up to its first full stop, its first
// letter as it is and the rest in lower case.
std::wstring applicationTitle(const std::wstring &exe)
{
    std::wstring name = exe.substr(exe.find_last_of(L"\\/") + 1);
    name = name.substr(0, name.find(L'.'));
    for (std::size_t i = 1; i < name.size(); ++i)
        name[i] = wchar_t(towlower(name[i]));
    return name;
}

// Types the answer into the empty field and checks it with Enter, as the session does.
practice::Snapshot answer(const Carnot &app, practice::Session &mirror, const std::wstring &text)
{
    app.type(text);
    std::u16string typed(text.begin(), text.end());
    for (std::size_t i = 0; i < typed.size(); ++i)
        mirror.typeAnswer(typed.substr(i, 1), int(i), 0);
    app.press(VK_RETURN);
    return mirror.checkAnswer();
}

void clearAnswer(const Carnot &app, practice::Session &mirror)
{
    const int length = int(mirror.snapshot().answer.size());
    for (int i = length; i > 0; --i) {
        app.press(VK_BACK);
        mirror.typeAnswer(u"\b", i, 0);
    }
}

bool startsWith(const std::u16string &text, std::u16string_view start)
{
    return text.substr(0, start.size()) == start;
}

// A round with class code 4821 at level 1 by keys: right at the first try, right at the
// second after an empty check, shown after two wrong tries, shown on request, right again;
// then the points and the verdict. A letter in the code field is refused with the tone.
void round(const std::wstring &exe, const std::wstring &bells)
{
    namespace id = ids::practice;
    Carnot app(exe, bells, L"--practice=4821");
    expect(app.started(), "carnot.exe --practice=4821 started with the practice in front");
    if (!app.started())
        return;
    checkPanel(app);
    const std::vector<practice::Problem> problems = practice::round(1, kCode);
    practice::Session mirror(kCzech, 0, kCode);
    expectShown(app, mirror.snapshot(), "at the start");
    expectText(app.text(id::lblProblem), wide(practice::problemText(problems[0], kCzech)), "the code's first problem");

    // Tab: the levels are one stop, then the code; a letter there is refused with the tone.
    app.press(VK_TAB);
    expect(app.focus() == app.control(id::txtCode), "Tab from the levels goes to the code");
    app.press(VK_END);
    app.type(L"x");
    expectText(app.text(id::txtCode), L"4821", "a letter in the code");
    app.expectTones(1, 0, "a letter in the code");
    // Left unchanged, the code keeps the round; the answer is the next stop.
    app.press(VK_TAB);
    expect(app.focus() == app.control(id::txtAnswer), "Tab from the code goes to the answer");
    expectShown(app, mirror.snapshot(), "the code left unchanged");

    // 1: right at the first try, typed with a decimal comma.
    practice::Snapshot s = answer(app, mirror, digitsWithComma(problems[0].digits));
    expect(startsWith(s.feedback, u"Správně."), "the core calls the first answer right");
    expect(s.points == practice::kPointsFirstTry, "two points for the first try");
    expectShown(app, s, "problem 1 right");
    app.expectTones(1, 1, "a right answer");
    // The checked problem's buttons are off: Tab goes straight on to the next problem.
    app.press(VK_TAB);
    expect(app.focus() == app.control(id::btnNext), "Tab from a checked answer goes to Další úloha");
    app.press(VK_SPACE);
    s = mirror.nextProblem();
    expectShown(app, s, "problem 2");
    expect(app.focus() == app.control(id::txtAnswer), "the next problem waits in the answer field");

    // 2: an empty check uses no try; a wrong answer, then the right one: one point.
    app.press(VK_RETURN);
    s = mirror.checkAnswer();
    expectShown(app, s, "problem 2 checked empty");
    s = answer(app, mirror, wrongAnswer(problems[1]));
    expect(startsWith(s.feedback, u"Nesprávně."), "the core calls the wrong answer wrong");
    expectShown(app, s, "problem 2 wrong");
    clearAnswer(app, mirror);
    s = answer(app, mirror, digitsWithComma(problems[1].digits));
    expect(s.points == practice::kPointsFirstTry + practice::kPointsSecondTry,
           "one more point for the second try: the empty check used none");
    expectShown(app, s, "problem 2 right at the second try");
    app.expectTones(1, 2, "the second right answer");
    app.press(VK_TAB);
    app.press(VK_SPACE);
    mirror.nextProblem();

    // 3: two wrong tries show the solution and give nothing; a wrong answer gets no tone.
    answer(app, mirror, wrongAnswer(problems[2]));
    clearAnswer(app, mirror);
    s = answer(app, mirror, wrongAnswer(problems[2]));
    expect(s.answerReadOnly && !s.checkEnabled, "after two wrong tries the problem is shown");
    expectShown(app, s, "problem 3 shown after two wrong tries");
    app.expectTones(1, 2, "wrong answers");
    app.press(VK_TAB);
    app.press(VK_SPACE);
    mirror.nextProblem();

    // 4: the solution on request, by its button: Tab from the answer, past Zkontrolovat.
    app.press(VK_TAB);
    expect(app.focus() == app.control(id::btnCheck), "Tab from the answer goes to Zkontrolovat");
    app.press(VK_TAB);
    expect(app.focus() == app.control(id::btnSolution), "then to Ukázat řešení");
    app.press(VK_SPACE);
    s = mirror.showSolution();
    expectShown(app, s, "problem 4 shown on request");
    expect(app.focus() == app.control(id::btnNext), "the keyboard goes on from the spent button to Další úloha");
    app.press(VK_SPACE);
    mirror.nextProblem();
    expect(app.focus() == app.control(id::txtAnswer), "problem 5 waits in the answer field");

    // 5: right at the first try, and the round's end: the points and the verdict.
    s = answer(app, mirror, digitsWithComma(problems[4].digits));
    expect(s.points == 2 * practice::kPointsFirstTry + practice::kPointsSecondTry, "five points in all");
    expect(s.finished, "the round is over after its fifth problem");
    expect(s.feedback.find(practice::verdict(s.points, kCzech)) != std::u16string::npos,
           "the round's end says the verdict on its points");
    expectShown(app, s, "the round's end");
    app.expectTones(1, 3, "the round");

    // Kalkulačka: the calculator back as it was, the band's button to return, the title.
    const std::wstring points = app.text(id::lblPoints);
    app.click(app.control(id::btnCalculator));
    expect(!visible(app.panel()), "Kalkulačka hides the practice");
    expect(visible(GetDlgItem(app.form(), ids::txtT1)) && visible(GetDlgItem(app.form(), ids::chkT1T2)),
           "Kalkulačka shows the calculator's controls");
    expect(visible(app.bandButton()), "the band's button shows below the calculator");
    expectText(textOf(app.bandButton()), L"Procvičování", "the band's button");
    expectText(textOf(app.backdrop()), applicationTitle(exe), "the title back");
    expect(app.focus() == GetDlgItem(app.form(), ids::chkT1T2), "the keyboard on the calculator's first stop");
    RECT band{};
    RECT calculator{};
    GetWindowRect(app.bandButton(), &band);
    GetWindowRect(app.form(), &calculator);
    expect(band.top >= calculator.bottom && band.right <= calculator.right && band.left >= calculator.left,
           "the band's button stands below the calculator, within its width");
    // While the commentary's words show in the band, the button leaves the band to them.
    HWND cue = GetDlgItem(app.backdrop(), ids::commentary);
    app.click(GetDlgItem(app.form(), ids::Image21));
    expect(waitFor([&] { return visible(cue); }), "the commentary's words show");
    expect(!visible(app.bandButton()), "the band's button steps aside for the commentary's words");
    app.click(GetDlgItem(app.form(), ids::Image22));
    expect(waitFor([&] { return !visible(cue); }), "the commentary's words go");
    expect(visible(app.bandButton()), "the band's button is back after the commentary");
    app.click(app.bandButton());
    expect(visible(app.panel()) && !visible(app.bandButton()), "Procvičování brings the practice back");
    expectText(app.text(id::lblPoints), points, "the practice keeps its round");
    expect(GetForegroundWindow() == app.form(), "the calculator's window stays in front");
    app.expectTones(1, 3, "the whole run");
}

// Whether `window` is above `other` in the order of the top-level windows.
bool inFrontOf(HWND window, HWND other)
{
    for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT)) {
        if (w == window)
            return true;
        if (w == other)
            return false;
    }
    return false;
}

// With practice asked for, the band's "Procvičování" is a stop of the calculator's keyboard
// way, between its last field and its first stop, and Enter or Space on it bring the practice
// back with its round where the pupil left it. Keys only.
void wayBackByKeys(const std::wstring &exe, const std::wstring &bells)
{
    namespace id = ids::practice;
    Carnot app(exe, bells, L"--practice=4821");
    expect(app.started(), "carnot.exe --practice=4821 started");
    if (!app.started())
        return;
    const auto reached = [&](HWND to, const std::string &what) {
        expect(waitFor([&] { return app.focus() == to; }), what);
    };
    // Midway through a problem: an answer begun.
    app.press(VK_TAB);
    app.press(VK_TAB);
    reached(app.control(id::txtAnswer), "two Tabs reach the answer");
    app.type(L"12");
    expectText(app.text(id::txtAnswer), L"12", "the answer begun");
    const std::wstring counter = app.text(id::lblCounter);
    for (int i = 0; i < 8 && app.focus() != app.control(id::btnCalculator); ++i)
        app.press(VK_TAB);
    reached(app.control(id::btnCalculator), "Tab reaches Kalkulačka");
    app.press(VK_RETURN);
    expect(waitFor([&] { return !visible(app.panel()) && visible(app.bandButton()); }), "Enter on Kalkulačka shows the calculator");
    const HWND first = GetDlgItem(app.form(), ids::chkT1T2);
    const HWND t1 = GetDlgItem(app.form(), ids::txtT1);
    const HWND t2 = GetDlgItem(app.form(), ids::txtT2);
    const HWND e = GetDlgItem(app.form(), ids::txtE);
    const HWND band = app.bandButton();
    reached(first, "the keyboard on the calculator's first stop");

    // The whole way round, forward and back.
    const struct {
        bool back;
        HWND to;
        const char *name;
    } way[] = {{false, t1, "txtT1"},   {false, t2, "txtT2"},     {false, e, "txtE"},     {false, band, "Procvičování"},
               {false, first, "chkT1T2"}, {false, t1, "txtT1"},  {true, first, "chkT1T2"}, {true, band, "Procvičování"},
               {true, e, "txtE"},       {true, t2, "txtT2"}};
    for (const auto &step : way) {
        app.press(VK_TAB, step.back);
        reached(step.to, std::string(step.back ? "Shift+Tab" : "Tab") + " reaches " + step.name);
    }
    expect(visible(GetDlgItem(app.form(), ids::txtT2)) && textOf(e).empty() && textOf(t2).empty(),
           "no Tab was typed into a field");
    app.press(VK_TAB);   // the last field again
    app.press(VK_TAB);
    reached(band, "Tab from the last field reaches Procvičování");
    expect(GetForegroundWindow() == app.backdrop(), "the band's button has the keyboard in the active window");
    expect(!(SendMessageW(band, WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS), "the band's button shows its focus frame");
    expect(waitFor([&] { return IsWindowVisible(app.form()) && inFrontOf(app.form(), app.backdrop()); }),
           "the calculator stays in front of the backdrop while the band's button has the keyboard");

    // Another variant checked: its radio button is the first stop after the button.
    app.press(VK_TAB);
    reached(first, "Tab from Procvičování reaches the checked variant");
    app.press(VK_DOWN);
    const HWND second = GetDlgItem(app.form(), ids::chkT1E);
    expect(waitFor([&] { return SendMessageW(second, BM_GETCHECK, 0, 0) == BST_CHECKED; }), "Down checks the next variant");
    if (app.focus() != second)
        std::printf("note: the focus after Down is control %d\n", GetDlgCtrlID(app.focus()));
    app.press(VK_TAB, true);
    reached(band, "Shift+Tab from the checked variant reaches Procvičování");
    app.press(VK_TAB);
    reached(second, "Tab from Procvičování reaches the checked variant, chkT1E");
    app.press(VK_TAB, true);
    reached(band, "and back");

    // Enter on it: the practice as it was left.
    app.press(VK_RETURN);
    expect(waitFor([&] { return visible(app.panel()) && !visible(band); }), "Enter on Procvičování brings the practice back");
    reached(app.control(id::btnCalculator), "the keyboard where it left the practice");
    expect(GetForegroundWindow() == app.form(), "the calculator's window in front again");
    expectText(app.text(id::txtAnswer), L"12", "the answer begun is still there");
    expectText(app.text(id::lblCounter), counter, "the same problem");

    // Space: there and back again.
    app.press(VK_SPACE);
    expect(waitFor([&] { return !visible(app.panel()) && visible(band); }), "Space on Kalkulačka shows the calculator");
    app.press(VK_TAB, true);
    reached(band, "Shift+Tab from the first stop reaches Procvičování");
    app.press(VK_SPACE);
    expect(waitFor([&] { return visible(app.panel()) && !visible(band); }), "Space on Procvičování brings the practice back");
    expectText(app.text(id::txtAnswer), L"12", "the answer begun is still there after Space");
    app.expectTones(0, 0, "the way there and back");
}

// A level and a code chosen start new rounds; a bad code is refused with the tone and the
// round keeps its problems.
void levelsAndCodes(const std::wstring &exe, const std::wstring &bells)
{
    namespace id = ids::practice;
    Carnot app(exe, bells, L"--practice=4821");
    expect(app.started(), "carnot.exe --practice=4821 started again");
    if (!app.started())
        return;
    practice::Session mirror(kCzech, 0, kCode);
    // Tab walks the description's rows that take the keyboard, in its order and round again:
    // the checked level for the four, the fields, and the buttons that are enabled.
    const practice::Snapshot start = mirror.snapshot();
    std::vector<HWND> stops;
    for (const practice::ControlView &view : practice::describe(kCzech).controls) {
        const practice::Role role = view.row->role;
        const bool enabled = role == practice::Role::Check      ? start.checkEnabled
                             : role == practice::Role::Solution ? start.solutionEnabled
                             : role == practice::Role::Next     ? start.nextEnabled
                                                                : true;
        if ((view.row->kind == practice::Kind::Radio && role == practice::Role::Level1)
            || view.row->kind == practice::Kind::Field || (view.row->kind == practice::Kind::Button && enabled))
            stops.push_back(app.control(idOf(role)));
    }
    const auto at = std::find(stops.begin(), stops.end(), app.control(id::rbLevel1));
    std::rotate(stops.begin(), at, stops.end());
    stops.push_back(stops.front());
    for (std::size_t i = 1; i < stops.size(); ++i) {
        app.press(VK_TAB);
        expect(app.focus() == stops[i], "Tab stop " + std::to_string(i) + " in the description's order");
    }
    for (std::size_t i = stops.size() - 1; i > 0; --i) {
        app.press(VK_TAB, true);
        expect(app.focus() == stops[i - 1], "Shift+Tab stop " + std::to_string(i - 1) + " in the description's order");
    }
    // Arrows move within the levels and choose them.
    app.press(VK_RIGHT);
    practice::Snapshot s = mirror.selectLevel(2);
    expect(app.focus() == app.control(id::rbLevel1 + 1), "Right moves to level 2");
    expect(SendMessageW(app.control(id::rbLevel1 + 1), BM_GETCHECK, 0, 0) == BST_CHECKED, "level 2 checked");
    expectText(app.text(id::lblProblem), wide(practice::problemText(practice::round(2, kCode)[0], kCzech)),
               "level 2's first problem");
    expectShown(app, s, "level 2");
    // The code: Backspace over it, a new one, Enter.
    app.press(VK_TAB);
    expect(app.focus() == app.control(id::txtCode), "Tab from level 2 goes to the code");
    app.press(VK_END);
    for (int i = 0; i < 4; ++i) {
        app.press(VK_BACK);
        mirror.typeCode(u"\b", 4 - i, 0);
    }
    app.type(L"123");
    mirror.typeCode(u"1", 0, 0);
    mirror.typeCode(u"2", 1, 0);
    mirror.typeCode(u"3", 2, 0);
    app.press(VK_RETURN);
    s = mirror.enterCode(u"123");
    expectText(app.text(id::lblProblem), wide(practice::problemText(practice::round(2, 123)[0], kCzech)),
               "code 123's first problem");
    expectShown(app, s, "code 123 entered");
    // Seven digits: the seventh is refused with the tone.
    app.type(L"4567");
    for (const char16_t *digit : {u"4", u"5", u"6", u"7"})
        mirror.typeCode(digit, int(mirror.snapshot().code.size()), 0);
    expectText(app.text(id::txtCode), L"123456", "six digits at most");
    app.expectTones(1, 0, "a seventh digit");
    // An emptied code is no code: Enter refuses it with the tone and the round stays.
    const std::wstring problem = app.text(id::lblProblem);
    for (int i = 6; i > 0; --i) {
        app.press(VK_BACK);
        mirror.typeCode(u"\b", i, 0);
    }
    app.press(VK_RETURN);
    s = mirror.enterCode(u"");
    expect(s.beep, "the core refuses an empty code");
    expectText(app.text(id::lblProblem), problem, "an empty code keeps the round's problems");
    expectShown(app, s, "an empty code entered");
    app.expectTones(2, 0, "an empty code");
    // Leaving the field with a changed code enters it too.
    app.press(VK_END);
    app.press(VK_BACK);
    mirror.typeCode(u"\b", 3, 0);
    app.press(VK_TAB);
    s = mirror.enterCode(u"12");
    expect(app.focus() == app.control(id::txtAnswer), "Tab from the code goes to the answer");
    expectText(app.text(id::lblProblem), wide(practice::problemText(practice::round(2, 12)[0], kCzech)),
               "code 12's first problem, entered by leaving the field");
    expectShown(app, s, "code 12 left");
    app.expectTones(2, 0, "a code entered by leaving the field");
    // Pastes (Shift+Insert) go through the core's paste rules: a decimal comma into the
    // answer, letters refused by the code with the tone.
    setClipboard(L"12,5");
    app.press(VK_INSERT, true);
    s = mirror.pasteAnswer(u"12,5", 0, 0);
    expectShown(app, s, "12,5 pasted into the answer");
    app.press(VK_TAB, true);
    expect(app.focus() == app.control(id::txtCode), "Shift+Tab from the answer goes to the code");
    setClipboard(L"9a");
    app.press(VK_INSERT, true);
    app.expectTones(3, 0, "letters pasted into the code");
    expectText(app.text(id::txtCode), L"12", "the code after letters were pasted");
}

// What a start asks for: without --practice nothing of it; without a code, or with one that
// is none, the round draws its own and shows it.
void starts(const std::wstring &exe, const std::wstring &bells)
{
    {
        Carnot app(exe, bells, L"");
        expect(app.started(), "carnot.exe started");
        expect(app.started() && !app.panel() && !app.bandButton(), "without --practice, no practice and no button");
    }
    for (const wchar_t *argument : {L"--practice", L"--practice=12a", L"--practice=1234567"}) {
        Carnot app(exe, bells, argument);
        const std::string what = narrow(argument);
        expect(app.started() && visible(app.panel()), what + ": the practice shows");
        if (!app.started())
            continue;
        const std::wstring code = app.text(ids::practice::txtCode);
        const auto parsed = practice::Session::parseCode(std::u16string(code.begin(), code.end()));
        expect(parsed.has_value(), what + ": a drawn code shows: \"" + narrow(code) + "\"");
        if (parsed)
            expectText(app.text(ids::practice::lblProblem),
                       wide(practice::problemText(practice::round(1, *parsed)[0], kCzech)),
                       what + ": the shown code's first problem");
    }
}

bool wrongAnswerShown()
{
    HWND form = nullptr;
    if (!waitFor([&] {
            form = FindWindowW(L"TForm1", nullptr);
            return form && IsWindowVisible(form) && GetForegroundWindow() == form;
        }, kStartPatience))
        return false;
    const DWORD thread = GetWindowThreadProcessId(form, nullptr);
    if (!AttachThreadInput(GetCurrentThreadId(), thread, TRUE))
        return false;
    const auto settle = [] {
        const auto down = [] { return GetKeyState(kSentinel) < 0; };
        SendInput(1, std::vector<INPUT>{keyInput(kSentinel, false)}.data(), sizeof(INPUT));
        waitFor(down);
        SendInput(1, std::vector<INPUT>{keyInput(kSentinel, true)}.data(), sizeof(INPUT));
        waitFor([&] { return !down(); });
    };
    settle();
    for (const WORD vk : {WORD(VK_TAB), WORD(VK_TAB), WORD('7'), WORD(VK_RETURN)}) {
        SendInput(2, std::vector<INPUT>{keyInput(vk, false), keyInput(vk, true)}.data(), sizeof(INPUT));
        settle();
    }
    HWND panel = GetDlgItem(form, ids::practice::panel);
    const bool shown = waitFor([&] { return !textOf(GetDlgItem(panel, ids::practice::lblFeedback)).empty(); });
    AttachThreadInput(GetCurrentThreadId(), thread, FALSE);
    return shown;
}

} // namespace

int wmain(int argc, wchar_t **argv)
{
    // For a screenshot: a wrong first answer by keys into the running program, and the wait
    // until its feedback shows.
    if (argc == 2 && std::wstring(argv[1]) == L"--wrong-answer")
        return wrongAnswerShown() ? 0 : 1;
    if (argc != 3) {
        std::printf("usage: tst_practice.exe <carnot.exe> <bell count file>\n");
        return 2;
    }
    round(argv[1], argv[2]);
    wayBackByKeys(argv[1], argv[2]);
    levelsAndCodes(argv[1], argv[2]);
    starts(argv[1], argv[2]);
    std::printf("%d passed, %d failed\n", passed, failed);
    return failed;
}
