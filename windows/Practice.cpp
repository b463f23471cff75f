#include "windows/Practice.h"

#include "windows/accessible.h"
#include "windows/ids.h"

#include <windowsx.h>

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace practice = form::practice;
namespace panel = form::panel;

namespace {

constexpr COLORREF kWindowColor = RGB(panel::kColour.r, panel::kColour.g, panel::kColour.b);
// The band's button: its words' margins, in the panel's pixels.
constexpr int kBandButtonMargin = 12;

std::wstring toWide(std::u16string_view text)
{
    return {text.begin(), text.end()};   // wchar_t is UTF-16 on Windows
}

using ids::practice::idOf;

// The level a radio button's role stands for, 0 for any other role.
int levelOf(practice::Role role)
{
    switch (role) {
    case practice::Role::Level1: return 1;
    case practice::Role::Level2: return 2;
    case practice::Role::Level3: return 3;
    case practice::Role::Level4: return 4;
    default: return 0;
    }
}

RECT scaled(const panel::Rect &rect, int dpi)
{
    return {win::scaled(rect.x, dpi), win::scaled(rect.y, dpi), win::scaled(rect.x + rect.width, dpi),
            win::scaled(rect.y + rect.height, dpi)};
}

// The panel's narrow face has no subscript digits: T₁ is written as the calculator's
// captions write it, a T and a smaller 1 below its baseline (13 px under 21 px letters).
constexpr int kTextEm = 21;
constexpr int kSubscriptEm = 13;
constexpr int kSubscriptDrop = 4;

bool isSubscript(wchar_t c)
{
    return c >= 0x2080 && c <= 0x2089;
}

// The width of a piece of text, its subscript digits in the small face.
int widthOf(HDC dc, std::wstring_view text, HFONT font, HFONT small)
{
    int width = 0;
    for (std::size_t at = 0; at < text.size();) {
        const bool sub = isSubscript(text[at]);
        std::size_t end = at;
        std::wstring run;
        while (end < text.size() && isSubscript(text[end]) == sub) {
            run += sub ? wchar_t(L'0' + (text[end] - 0x2080)) : text[end];
            ++end;
        }
        SelectObject(dc, sub ? small : font);
        SIZE extent{};
        GetTextExtentPoint32W(dc, run.c_str(), int(run.size()), &extent);
        width += extent.cx;
        at = end;
    }
    return width;
}

// Draws the text into the box, wrapped at blanks and at line breaks, on the baselines of
// the face; subscript digits in the small face, `drop` pixels below the baseline.
void drawText(HDC dc, const RECT &box, const std::wstring &text, HFONT font, HFONT small, int drop)
{
    const HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    const UINT align = SetTextAlign(dc, TA_BASELINE | TA_LEFT);
    int y = box.top + metrics.tmAscent;
    const int width = box.right - box.left;
    const auto drawPiece = [&](std::wstring_view piece, int x) {
        for (std::size_t at = 0; at < piece.size();) {
            const bool sub = isSubscript(piece[at]);
            std::wstring run;
            while (at < piece.size() && isSubscript(piece[at]) == sub) {
                run += sub ? wchar_t(L'0' + (piece[at] - 0x2080)) : piece[at];
                ++at;
            }
            SelectObject(dc, sub ? small : font);
            TextOutW(dc, x, y + (sub ? drop : 0), run.c_str(), int(run.size()));
            SIZE extent{};
            GetTextExtentPoint32W(dc, run.c_str(), int(run.size()), &extent);
            x += extent.cx;
        }
    };
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(L'\n', start);
        if (end == std::wstring::npos)
            end = text.size();
        const std::wstring_view paragraph = std::wstring_view(text).substr(start, end - start);
        // Words onto the line while they fit; a word wider than the box stands alone.
        std::size_t lineStart = 0;
        while (lineStart < paragraph.size() || (lineStart == 0 && paragraph.empty())) {
            std::size_t lineEnd = lineStart;
            for (;;) {
                std::size_t next = paragraph.find(L' ', lineEnd + 1);
                if (next == std::wstring_view::npos)
                    next = paragraph.size();
                if (lineEnd != lineStart
                    && widthOf(dc, paragraph.substr(lineStart, next - lineStart), font, small) > width)
                    break;
                lineEnd = next;
                if (next == paragraph.size())
                    break;
            }
            drawPiece(paragraph.substr(lineStart, lineEnd - lineStart), box.left);
            y += metrics.tmHeight;
            lineStart = lineEnd < paragraph.size() ? lineEnd + 1 : lineEnd;
            if (paragraph.empty())
                break;
        }
        start = end + 1;
    }
    SetTextAlign(dc, align);
    SelectObject(dc, old);
}

std::wstring windowText(HWND window)
{
    std::wstring text(std::size_t(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(std::size_t(GetWindowTextW(window, text.data(), int(text.size()))));
    return text;
}

// The calculator's stops by their control numbers, for the crossing to the band's button.
constexpr std::pair<int, panel::Role> kCalculatorStops[] = {
    {ids::chkT1T2, panel::Role::T1T2}, {ids::chkT1E, panel::Role::T1E}, {ids::chkT2E, panel::Role::T2E},
    {ids::txtT1, panel::Role::T1},     {ids::txtT2, panel::Role::T2},   {ids::txtE, panel::Role::E}};

// Posted to the backdrop: the calculator back in front of it while the band's button has the
// keyboard. The backdrop's own message is WM_APP.
constexpr UINT kCalculatorToFront = WM_APP + 31;

int tabStep()
{
    return (GetKeyState(VK_SHIFT) & 0x8000) ? -1 : 1;
}

bool withoutControlOrAlt()
{
    return !(GetKeyState(VK_CONTROL) & 0x8000) && !(GetKeyState(VK_MENU) & 0x8000);
}

} // namespace

TPractice::TPractice(HWND calculator, form::Language language, std::uint32_t entropy,
                     std::optional<std::uint32_t> code)
    : m_calculator(calculator)
    , m_backdrop(GetWindow(calculator, GW_OWNER))
    , m_description(practice::describe(language))
    , m_session(language, entropy, code)
{
    m_shown = m_session.snapshot();
    m_roundCode = m_shown.code;
    m_panelBrush = CreateSolidBrush(kWindowColor);

    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &win::formProc<TPractice>;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    windowClass.hbrBackground = m_panelBrush;
    windowClass.lpszClassName = L"TPractice";
    RegisterClassExW(&windowClass);

    // Hidden until show(): a child of the calculator's window, over the whole of it; the
    // dialog manager walks into it as into the calculator's own controls.
    m_window = CreateWindowExW(WS_EX_CONTROLPARENT, L"TPractice", toWide(m_description.title).c_str(),
                               WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, 0, 0, 0, calculator,
                               reinterpret_cast<HMENU>(INT_PTR(ids::practice::panel)), windowClass.hInstance, this);
    if (!m_window)
        win::fail(language, form::words::kNoWindow);
    m_dpi = win::dpiOf(calculator);
    createControls();
    layout();
    render(m_shown);
    win::subclass<&TPractice::handleCalculator>(calculator, this);
    if (m_backdrop) {
        win::subclass<&TPractice::handleBackdrop>(m_backdrop, this);
        if (HWND cue = GetDlgItem(m_backdrop, ids::commentary))
            win::subclass<&TPractice::handleCue>(cue, this);
    }
    show();
}

TPractice::~TPractice()
{
    if (m_bandFont)
        DeleteObject(m_bandFont);
}

const practice::ControlView &TPractice::viewOf(practice::Role role) const
{
    for (const practice::ControlView &view : m_description.controls) {
        if (view.row->role == role)
            return view;
    }
    throw std::logic_error("a role the practice's description does not have");
}

HWND TPractice::control(practice::Role role) const
{
    for (std::size_t i = 0; i < m_description.controls.size(); ++i) {
        if (m_description.controls[i].row->role == role)
            return m_controls[i];
    }
    return nullptr;
}

void TPractice::createControls()
{
    HINSTANCE instance = GetModuleHandleW(nullptr);
    const auto child = [&](const wchar_t *cls, const std::wstring &text, DWORD style, int id) {
        return CreateWindowExW(0, cls, text.c_str(), WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, m_window,
                               reinterpret_cast<HMENU>(INT_PTR(id)), instance, nullptr);
    };
    // Creation order is the description's reading order, which is the tab order: the levels
    // are one group and one stop (the checked one), every other control starts a group of
    // its own. A field's caption comes just before it, which is what Windows reads as an
    // edit control's name; the annotation says it as well.
    for (const practice::ControlView &view : m_description.controls) {
        const practice::Control &row = *view.row;
        const int id = idOf(row.role);
        const std::wstring name = toWide(view.accessibleName);
        const std::wstring description = toWide(view.description);
        HWND window = nullptr;
        switch (row.kind) {
        case practice::Kind::Radio: {
            const int level = levelOf(row.role);
            window = child(L"BUTTON", toWide(view.text), BS_AUTORADIOBUTTON | (level == 1 ? WS_GROUP : 0), id);
            accessible::describe(window, name.c_str(), description.c_str());
            break;
        }
        case practice::Kind::Field: {
            auto edit = std::make_unique<controls::TEdit>(m_window, id);
            window = edit->handle();
            SetWindowLongPtrW(window, GWL_STYLE, GetWindowLongPtrW(window, GWL_STYLE) | WS_GROUP);
            if (row.role == practice::Role::Code) {
                edit->OnKeyPress = [this](controls::TEdit &sender, std::u16string_view typed) {
                    txtCodeKeyPress(sender, typed);
                };
                edit->OnPaste = [this](controls::TEdit &sender, std::u16string_view text) {
                    render(m_session.pasteCode(text, sender.selectionStart(), sender.selectionLength()), &sender);
                };
                edit->OnChange = [this](controls::TEdit &sender) { codeChanged(sender); };
                m_code = std::move(edit);
            } else {
                edit->OnKeyPress = [this](controls::TEdit &sender, std::u16string_view typed) {
                    txtAnswerKeyPress(sender, typed);
                };
                edit->OnPaste = [this](controls::TEdit &sender, std::u16string_view text) {
                    if (!m_shown.answerReadOnly)
                        render(m_session.pasteAnswer(text, sender.selectionStart(), sender.selectionLength()),
                               &sender);
                };
                edit->OnChange = [this](controls::TEdit &sender) { answerChanged(sender); };
                m_answer = std::move(edit);
            }
            (row.role == practice::Role::Code ? m_code : m_answer)->OnRestore = [this](controls::TEdit &) {
                render(m_session.snapshot());
            };
            accessible::describe(window, name.c_str(), description.c_str());
            break;
        }
        case practice::Kind::Button:
            window = child(L"BUTTON", toWide(view.text), BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, id);
            win::subclass<&TPractice::handleButton>(window, this);
            accessible::describe(window, name.c_str(), description.c_str());
            break;
        case practice::Kind::Caption:
            window = child(L"STATIC", toWide(view.text), SS_LEFT | SS_NOPREFIX | WS_GROUP, id);
            break;
        case practice::Kind::Text:
        case practice::Kind::Live:
            // The problem is read whole: its name, and its text as the description, which
            // follows every new problem. The feedback's words are said by the announcer below.
            window = child(L"STATIC", L"", SS_OWNERDRAW | SS_NOPREFIX | WS_GROUP, id);
            accessible::describe(window, name.c_str(), description.c_str());
            break;
        }
        m_controls.push_back(window);
    }
    m_announcer = child(L"STATIC", L"", SS_LEFT | SS_NOPREFIX, ids::practice::announcer);
    accessible::makeLiveRegion(m_announcer);
    accessible::describe(m_window, toWide(m_description.title).c_str(), L"");
    m_focus = control(practice::Role::Level1);

    if (m_backdrop) {
        // Shown whenever the calculator is: it never takes the keyboard from the calculator,
        // which stays the active window.
        m_bandButton = CreateWindowExW(0, L"BUTTON", toWide(form::translate(m_description.language, practice::kPracticeButton)).c_str(),
                                       WS_CHILD | BS_PUSHBUTTON, 0, 0, 0, 0, m_backdrop,
                                       reinterpret_cast<HMENU>(INT_PTR(ids::practice::btnPractice)), instance,
                                       nullptr);
        win::subclass<&TPractice::handleButton>(m_bandButton, this);
        for (const auto &[id, role] : kCalculatorStops) {
            if (HWND stop = GetDlgItem(m_calculator, id))
                win::subclass<&TPractice::handleCalculatorStop>(stop, this);
        }
    }
}

void TPractice::layout()
{
    RECT client;
    GetClientRect(m_calculator, &client);
    SetWindowPos(m_window, nullptr, 0, 0, client.right, client.bottom, SWP_NOZORDER | SWP_NOACTIVATE);
    m_fonts = std::make_unique<drawing::Fonts>(m_window, m_dpi);
    for (std::size_t i = 0; i < m_description.controls.size(); ++i) {
        const practice::ControlView &view = m_description.controls[i];
        const RECT box = scaled(view.row->rect, m_dpi);
        SetWindowPos(m_controls[i], nullptr, box.left, box.top, box.right - box.left, box.bottom - box.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        panel::FontSpec spec = panel::fontSpec(view.row->font);
        spec.pixels = view.pixels;
        SendMessageW(m_controls[i], WM_SETFONT, WPARAM(m_fonts->font(spec)), TRUE);
        if (view.row->kind == practice::Kind::Field) {
            const int margin = win::scaled(2, m_dpi);
            SendMessageW(m_controls[i], EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(margin, margin));
        }
    }
    if (m_bandButton) {
        const form::Band band = form::band(form::Face::Windows);
        if (m_bandFont)
            DeleteObject(m_bandFont);
        m_bandFont = drawing::makeFont(panel::Typeface::Narrow, win::scaled(band.textPixels, m_dpi), false);
        SendMessageW(m_bandButton, WM_SETFONT, WPARAM(m_bandFont), TRUE);
    }
    placeBandButton();
    InvalidateRect(m_window, nullptr, TRUE);
}

// At the right end of the caption band below the calculator, as tall as the band's line.
void TPractice::placeBandButton()
{
    if (!m_bandButton)
        return;
    const form::Band band = form::band(form::Face::Windows);
    RECT panelBox;
    GetWindowRect(m_calculator, &panelBox);
    MapWindowPoints(HWND_DESKTOP, m_backdrop, reinterpret_cast<POINT *>(&panelBox), 2);
    const std::wstring text = windowText(m_bandButton);
    HDC dc = GetDC(m_bandButton);
    HGDIOBJ old = SelectObject(dc, m_bandFont);
    SIZE extent{};
    GetTextExtentPoint32W(dc, text.c_str(), int(text.size()), &extent);
    SelectObject(dc, old);
    ReleaseDC(m_bandButton, dc);
    const int width = extent.cx + 2 * win::scaled(kBandButtonMargin, m_dpi);
    const int top = win::scaled(band.top, m_dpi);
    SetWindowPos(m_bandButton, HWND_TOP, panelBox.right - win::scaled(band.side, m_dpi) - width, panelBox.bottom + top,
                 width, win::scaled(band.height, m_dpi) - top, SWP_NOACTIVATE);
}

void TPractice::showBandButton()
{
    if (!m_bandButton)
        return;
    const bool shown = !m_practising && !m_cueShown;
    if (shown)
        placeBandButton();
    ShowWindow(m_bandButton, shown ? SW_SHOWNA : SW_HIDE);
}

void TPractice::show()
{
    if (m_practising)
        return;
    m_practising = true;
    HWND focus = GetFocus();
    m_calculatorFocus = focus && IsChild(m_calculator, focus) ? focus : nullptr;
    m_hidden.clear();
    for (HWND child = GetWindow(m_calculator, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        // Its own style, not IsWindowVisible: before the calculator first shows, every
        // child counts as invisible with it.
        if (child != m_window && GetDlgCtrlID(child) != ids::Image5
            && (GetWindowLongPtrW(child, GWL_STYLE) & WS_VISIBLE)) {
            m_hidden.push_back(child);
            ShowWindow(child, SW_HIDE);
        }
    }
    ShowWindow(m_window, SW_SHOWNA);
    SetWindowPos(m_window, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);   // below the close picture
    showBandButton();
    if (m_backdrop) {
        m_calculatorTitle = windowText(m_backdrop);
        SetWindowTextW(m_backdrop, toWide(m_description.title).c_str());
    }
    if (GetActiveWindow() == m_calculator)
        SetFocus(m_focus);
}

void TPractice::showCalculator()
{
    if (!m_practising)
        return;
    HWND focus = GetFocus();
    if (focus && IsChild(m_window, focus))
        m_focus = focus;
    m_practising = false;
    ShowWindow(m_window, SW_HIDE);
    for (HWND child : m_hidden)
        ShowWindow(child, SW_SHOWNA);
    m_hidden.clear();
    if (m_backdrop)
        SetWindowTextW(m_backdrop, m_calculatorTitle.c_str());
    showBandButton();
    if (GetActiveWindow() == m_calculator)
        SetFocus(m_calculatorFocus ? m_calculatorFocus : GetNextDlgTabItem(m_calculator, nullptr, FALSE));
}

void TPractice::setText(HWND window, const std::u16string &text)
{
    const std::wstring wide = toWide(text);
    if (windowText(window) != wide) {
        SetWindowTextW(window, wide.c_str());
        InvalidateRect(window, nullptr, FALSE);   // the owner-drawn ones draw the new text
    }
}

void TPractice::render(const practice::Snapshot &shown, const controls::TEdit *active)
{
    HWND focus = GetFocus();
    m_shown = shown;
    for (const practice::Role role :
         {practice::Role::Level1, practice::Role::Level2, practice::Role::Level3, practice::Role::Level4}) {
        HWND button = control(role);
        const bool checked = levelOf(role) == shown.level;
        if ((SendMessageW(button, BM_GETCHECK, 0, 0) == BST_CHECKED) != checked)
            SendMessageW(button, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
        const LONG_PTR style = GetWindowLongPtrW(button, GWL_STYLE);
        SetWindowLongPtrW(button, GWL_STYLE, checked ? style | WS_TABSTOP : style & ~LONG_PTR(WS_TABSTOP));
    }
    const auto field = [&](controls::TEdit &edit, const std::u16string &text, int caret) {
        const bool rewritten = edit.text() != text;
        if (rewritten)
            edit.write(text);
        if (rewritten || (&edit == active && !shown.keepSelection)) {
            edit.select(caret, caret);
            SendMessageW(edit.handle(), EM_SCROLLCARET, 0, 0);
        }
    };
    field(*m_code, shown.code, shown.codeCaret);
    field(*m_answer, shown.answer, shown.answerCaret);
    HWND answer = m_answer->handle();
    if (bool(GetWindowLongPtrW(answer, GWL_STYLE) & ES_READONLY) != shown.answerReadOnly)
        SendMessageW(answer, EM_SETREADONLY, shown.answerReadOnly, 0);

    setText(control(practice::Role::Counter), shown.counter);
    setText(control(practice::Role::Points), shown.pointsText);
    setText(control(practice::Role::Unit), shown.unit);
    setText(control(practice::Role::Feedback), shown.feedback);
    HWND problem = control(practice::Role::Problem);
    if (windowText(problem) != toWide(shown.problemText)) {
        setText(problem, shown.problemText);
        accessible::describe(problem, toWide(viewOf(practice::Role::Problem).accessibleName).c_str(),
                             toWide(shown.problemText).c_str());
        NotifyWinEvent(EVENT_OBJECT_DESCRIPTIONCHANGE, problem, OBJID_CLIENT, CHILDID_SELF);
    }
    EnableWindow(control(practice::Role::Check), shown.checkEnabled);
    EnableWindow(control(practice::Role::Solution), shown.solutionEnabled);
    EnableWindow(control(practice::Role::Next), shown.nextEnabled);
    if (m_practising && focus && IsChild(m_window, focus) && !IsWindowEnabled(focus))
        keepFocusUsable();

    if (shown.beep)
        MessageBeep(MB_OK);
    if (shown.chime)
        MessageBeep(MB_ICONASTERISK);
    if (!shown.say.empty())
        accessible::announce(control(practice::Role::Feedback), m_announcer, toWide(shown.say));
}

// A button the snapshot disabled had the keyboard: it goes on to the next problem's button
// where that is enabled, to the answer otherwise.
void TPractice::keepFocusUsable()
{
    HWND next = control(practice::Role::Next);
    SetFocus(IsWindowEnabled(next) ? next : m_answer->handle());
}

void TPractice::click(HWND button)
{
    if (button == m_bandButton) {
        btnPracticeClick();
        return;
    }
    for (std::size_t i = 0; i < m_controls.size(); ++i) {
        if (m_controls[i] != button)
            continue;
        switch (m_description.controls[i].row->role) {
        case practice::Role::Calculator: btnCalculatorClick(); break;
        case practice::Role::Check: btnCheckClick(); break;
        case practice::Role::Solution: btnSolutionClick(); break;
        case practice::Role::Next: btnNextClick(); break;
        default:
            if (const int level = levelOf(m_description.controls[i].row->role))
                rbLevelClick(level);
            break;
        }
    }
}

// ---- the handlers ------------------------------------------------------------------------

void TPractice::rbLevelClick(int level)
{
    if (level == m_shown.level)
        return;
    const practice::Snapshot shown = m_session.selectLevel(level);
    m_roundCode = shown.code;
    render(shown);
}

void TPractice::txtCodeKeyPress(controls::TEdit &sender, std::u16string_view typed)
{
    if (typed == u"\r") {
        txtCodeExit();
        return;
    }
    render(m_session.typeCode(typed, sender.selectionStart(), sender.selectionLength()), &sender);
}

// Enter in the code field, or the field left with a code other than the round's: a new round.
void TPractice::txtCodeExit()
{
    const practice::Snapshot shown = m_session.enterCode(m_code->text());
    m_roundCode = shown.code;
    render(shown, m_code.get());
}

void TPractice::codeChanged(controls::TEdit &sender)
{
    const std::u16string before = m_shown.code;
    const std::u16string after = sender.text();
    if (!sender.editedItself()) {
        // A write from outside: as if the whole text had been pasted over the old one.
        render(m_session.pasteCode(after, 0, int(before.size())), &sender);
        return;
    }
    // The field's own Delete or Cut took a piece out: the same as Backspace over it.
    const std::size_t common = std::mismatch(before.begin(), before.end(), after.begin(), after.end()).first
                               - before.begin();
    const int removed = int(before.size()) - int(after.size());
    if (removed <= 0) {
        render(m_session.snapshot(), &sender);
        return;
    }
    if (removed == 1)
        render(m_session.typeCode(u"\b", int(common) + 1, 0), &sender);
    else
        render(m_session.typeCode(u"\b", int(common), removed), &sender);
}

void TPractice::txtAnswerKeyPress(controls::TEdit &sender, std::u16string_view typed)
{
    if (typed == u"\r") {
        btnCheckClick();
        return;
    }
    render(m_session.typeAnswer(typed, sender.selectionStart(), sender.selectionLength()), &sender);
}

void TPractice::answerChanged(controls::TEdit &sender)
{
    if (sender.editedItself())
        render(m_session.editedAnswer(sender.text(), sender.selectionStart()), &sender);
    else if (!m_shown.answerReadOnly)
        render(m_session.pasteAnswer(sender.text(), 0, int(m_shown.answer.size())), &sender);
    else
        render(m_session.snapshot(), &sender);
}

void TPractice::btnCheckClick()
{
    render(m_session.checkAnswer());
}

void TPractice::btnSolutionClick()
{
    render(m_session.showSolution());
}

void TPractice::btnNextClick()
{
    const practice::Snapshot shown = m_session.nextProblem();
    m_roundCode = shown.code;
    render(shown);
    // The next problem waits for its answer.
    if (!shown.answerReadOnly) {
        SetFocus(m_answer->handle());
        m_answer->select(0, -1);
    }
}

void TPractice::btnCalculatorClick()
{
    showCalculator();
}

// From the band's own keyboard focus the practice takes the keyboard with the calculator's
// window; a click leaves that window active and show() gives the focus there.
void TPractice::btnPracticeClick()
{
    const bool focused = m_bandButton && GetFocus() == m_bandButton;
    show();
    if (focused)
        SetFocus(m_focus);
}

bool TPractice::crossesToBand(HWND control, int step) const
{
    if (!m_bandButton || m_practising || !IsWindowVisible(m_bandButton) || !withoutControlOrAlt())
        return false;
    const int id = GetDlgCtrlID(control);
    for (const auto &[stop, role] : kCalculatorStops) {
        if (stop == id)
            return practice::crossingFrom(role, step) == practice::BandCrossing::ToButton;
    }
    return false;
}

// The backdrop becomes the active window with the button's focus; its focus frame shows, as
// the keyboard brought it there, and a screen reader hears the button's name.
void TPractice::focusBandButton()
{
    SetFocus(m_bandButton);
    SendMessageW(m_bandButton, WM_UPDATEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
    // Once the activation has settled, the calculator back in front of the backdrop.
    PostMessageW(m_backdrop, kCalculatorToFront, 0, 0);
}

void TPractice::focusCalculatorStop(int step)
{
    HWND to = nullptr;
    if (practice::crossingFromButton(step) == practice::BandCrossing::ToFirstStop) {
        for (const int id : {ids::chkT1T2, ids::chkT1E, ids::chkT2E}) {
            HWND radio = GetDlgItem(m_calculator, id);
            if (radio && SendMessageW(radio, BM_GETCHECK, 0, 0) == BST_CHECKED)
                to = radio;
        }
    } else {
        to = GetDlgItem(m_calculator, ids::txtE);
    }
    if (!to)
        return;
    SetFocus(to);
    // A field reached by the keyboard is selected whole, as the dialog manager's Tab does.
    if (GetDlgCtrlID(to) == ids::txtE)
        SendMessageW(to, EM_SETSEL, 0, -1);
}

// Tab from the calculator's last stop, and Shift+Tab from its first, go to the band's button
// instead of round the calculator: the control asks the dialog manager for that Tab, and
// its character is no typing.
LRESULT TPractice::handleCalculatorStop(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_GETDLGCODE:
        if (wParam == VK_TAB && lParam && reinterpret_cast<const MSG *>(lParam)->message == WM_KEYDOWN
            && crossesToBand(window, tabStep()))
            return DefSubclassProc(window, message, wParam, lParam) | DLGC_WANTTAB;
        break;
    case WM_KEYDOWN:
        if (wParam == VK_TAB && crossesToBand(window, tabStep())) {
            m_tabCrossed = true;
            focusBandButton();
            return 0;
        }
        break;
    case WM_CHAR:
        if (wParam == L'\t' && m_tabCrossed) {
            m_tabCrossed = false;
            return 0;
        }
        break;
    default:
        break;
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

// ---- messages ----------------------------------------------------------------------------

LRESULT TPractice::handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: {
        const HWND window = reinterpret_cast<HWND>(lParam);
        if (m_code && (window == m_code->handle() || window == m_answer->handle()))
            break;   // a read-only field keeps the system's look
        HDC dc = reinterpret_cast<HDC>(wParam);
        SetTextColor(dc, RGB(0, 0, 0));
        SetBkColor(dc, kWindowColor);
        return reinterpret_cast<LRESULT>(m_panelBrush);
    }
    case WM_DRAWITEM: {
        const auto &item = *reinterpret_cast<const DRAWITEMSTRUCT *>(lParam);
        for (std::size_t i = 0; i < m_controls.size(); ++i) {
            if (m_controls[i] != item.hwndItem)
                continue;
            const practice::ControlView &view = m_description.controls[i];
            panel::FontSpec spec = panel::fontSpec(view.row->font);
            spec.pixels = view.pixels;
            panel::FontSpec small = spec;
            small.pixels = std::max(8, spec.pixels * kSubscriptEm / kTextEm);
            FillRect(item.hDC, &item.rcItem, m_panelBrush);
            drawText(item.hDC, item.rcItem, windowText(item.hwndItem), m_fonts->font(spec), m_fonts->font(small),
                     win::scaled(spec.pixels * kSubscriptDrop / kTextEm, m_dpi));
        }
        return TRUE;
    }
    case WM_COMMAND: {
        const HWND window = reinterpret_cast<HWND>(lParam);
        const int code = HIWORD(wParam);
        if (m_code && (window == m_code->handle() || window == m_answer->handle())) {
            controls::TEdit &edit = window == m_code->handle() ? *m_code : *m_answer;
            if (code == EN_CHANGE)
                edit.changed();
            else if (code == EN_KILLFOCUS && &edit == m_code.get() && m_code->text() != m_roundCode)
                txtCodeExit();
            return 0;
        }
        if (window && (code == BN_CLICKED || code == BN_DOUBLECLICKED))
            click(window);
        return 0;   // Enter and Escape (IDOK, IDCANCEL) do nothing here
    }
    default:
        break;
    }
    return DefWindowProcW(m_window, message, wParam, lParam);
}

LRESULT TPractice::handleCalculator(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            HWND focus = GetFocus();
            if (m_practising && focus && IsChild(m_window, focus))
                m_focus = focus;
            return DefSubclassProc(window, message, wParam, lParam);
        } else {
            // The calculator gives the focus back to its control; while practising it goes
            // to the practice's, and never to a hidden one.
            const LRESULT result = DefSubclassProc(window, message, wParam, lParam);
            HWND focus = GetFocus();
            if (m_practising)
                SetFocus(m_focus);
            else if (focus && IsChild(m_window, focus))
                SetFocus(m_calculatorFocus ? m_calculatorFocus : GetNextDlgTabItem(m_calculator, nullptr, FALSE));
            return result;
        }
    case WM_DPICHANGED: {
        const LRESULT result = DefSubclassProc(window, message, wParam, lParam);
        m_dpi = HIWORD(wParam);
        layout();
        return result;
    }
    case WM_WINDOWPOSCHANGED: {
        const LRESULT result = DefSubclassProc(window, message, wParam, lParam);
        if (m_bandButton && !m_practising)
            placeBandButton();
        return result;
    }
    default:
        break;
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

LRESULT TPractice::handleBackdrop(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CTLCOLORBTN:
        if (reinterpret_cast<HWND>(lParam) == m_bandButton)
            return reinterpret_cast<LRESULT>(GetStockObject(BLACK_BRUSH));
        break;
    case WM_COMMAND:
        if (reinterpret_cast<HWND>(lParam) == m_bandButton && m_bandButton) {
            btnPracticeClick();
            return 0;
        }
        break;
    case kCalculatorToFront:
        // The backdrop's activation for the band's button raised it above the calculator on
        // the screen. Raising the calculator alone changed nothing, as the program counted it
        // in front already; a step behind the backdrop and back to the front puts it in sight.
        if (m_bandButton && GetFocus() == m_bandButton) {
            SetWindowPos(m_calculator, m_backdrop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            SetWindowPos(m_calculator, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        }
        return 0;
    case WM_APP:
        // The backdrop hands its activation on to the calculator once it has settled; not
        // when the keyboard brought it to the band's button.
        if (m_bandButton && GetFocus() == m_bandButton)
            return 0;
        break;
    default:
        break;
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

LRESULT TPractice::handleCue(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SHOWWINDOW) {
        m_cueShown = wParam != FALSE;
        showBandButton();
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

// The practice's push buttons take Enter as they take Space. The band's button takes the
// click without the focus, so that the calculator stays the active window.
LRESULT TPractice::handleButton(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    const bool band = window == m_bandButton;
    switch (message) {
    case WM_GETDLGCODE: {
        LRESULT code = DefSubclassProc(window, message, wParam, lParam);
        if (lParam && wParam == VK_RETURN)
            code |= DLGC_WANTMESSAGE;
        return code;
    }
    case WM_KEYDOWN:
        if (wParam == VK_RETURN) {
            click(window);
            return 0;
        }
        if (band && wParam == VK_TAB && withoutControlOrAlt()) {
            focusCalculatorStop(tabStep());
            return 0;
        }
        break;
    case WM_CHAR:
        if (wParam == L'\r' || (band && wParam == L'\t'))
            return 0;
        break;
    case WM_MOUSEACTIVATE:
        if (band)
            return MA_NOACTIVATE;
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (band) {
            SetCapture(window);
            SendMessageW(window, BM_SETSTATE, TRUE, 0);
            return 0;
        }
        break;
    case WM_LBUTTONUP:
        if (band) {
            const bool pressed = GetCapture() == window;
            ReleaseCapture();
            SendMessageW(window, BM_SETSTATE, FALSE, 0);
            RECT box;
            GetClientRect(window, &box);
            if (pressed && PtInRect(&box, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}))
                btnPracticeClick();
            return 0;
        }
        break;
    default:
        break;
    }
    return DefSubclassProc(window, message, wParam, lParam);
}
