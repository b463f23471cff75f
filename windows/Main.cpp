/*
 * Runs the calculator's window: it builds the controls from the form's description and passes
 * typing, pasting, clicks and arrow keys to the core in m_view. The core answers with a snapshot,
 * which render writes back into the controls and hands to OnShow. m_shown holds the latest
 * snapshot and is read between those calls, above all when Windows asks for a field's colours. Two
 * timers on the window drive the rest, one announcing the result after a pause in typing, the
 * other stepping through the cues of the spoken commentary. Positions are kept in unscaled units
 * and turned into pixels by layout, which runs again when the DPI changes.
 */
#include "windows/Main.h"

#include "windows/accessible.h"
#include "windows/ids.h"

#include <mmsystem.h>
#include <windowsx.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

// Null until the constructor's body stores the new form here.
TForm1 *Form1 = nullptr;

namespace panel = form::panel;

namespace {

constexpr COLORREF kWindowColor = RGB(panel::kColour.r, panel::kColour.g, panel::kColour.b);
// The two ids must differ: SetTimer with an id already running on the window replaces that timer,
// which both users rely on to restart their own, and WM_TIMER tells them apart by it.
constexpr UINT_PTR kAnnouncementTimer = 1;
constexpr UINT_PTR kCueTimer = 2;

std::wstring toWide(std::u16string_view text)
{
    return {text.begin(), text.end()};   // wchar_t is UTF-16 on Windows
}

// The title is painted and has no window, so it falls out of the switch and gets 0.
int idOf(panel::Role role)
{
    switch (role) {
    case panel::Role::T1T2: return ids::chkT1T2;
    case panel::Role::T1E: return ids::chkT1E;
    case panel::Role::T2E: return ids::chkT2E;
    case panel::Role::T1: return ids::txtT1;
    case panel::Role::T2: return ids::txtT2;
    case panel::Role::E: return ids::txtE;
    case panel::Role::Play: return ids::Image21;
    case panel::Role::Stop: return ids::Image22;
    case panel::Role::Close: return ids::Image5;
    case panel::Role::Title: break;
    }
    return 0;
}

int labelIdOf(form::Field field)
{
    switch (field) {
    case form::Field::T1: return ids::labelT1;
    case form::Field::T2: return ids::labelT2;
    case form::Field::E: break;
    }
    return ids::labelE;
}

// The three roles that panel::variantOf is asked about; the other tab stops are fields and go
// through panel::fieldOf.
bool isRadio(panel::Role role)
{
    return role == panel::Role::T1T2 || role == panel::Role::T1E || role == panel::Role::T2E;
}

// The resource a picture or recording is built in as: its name in upper case, a hyphen as
// an underscore ("KomCer" -> KOMCER, "title-sk" -> TITLE_SK).
std::wstring resourceName(std::string_view name)
{
    std::wstring resource;
    // Only a to z are shifted, by plain arithmetic, so the result does not depend on the user's
    // locale.
    for (char c : name)
        resource += c == '-' ? L'_' : wchar_t(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return resource;
}

// Scales the edges and not the width and height, so rectangles that touch still touch after
// rounding: with x = 10 and width = 5 the right edge is scaled(15), the same value as the left
// edge of a neighbour at x = 15.
RECT scaled(const panel::Rect &rect, int dpi)
{
    return {win::scaled(rect.x, dpi), win::scaled(rect.y, dpi), win::scaled(rect.x + rect.width, dpi),
            win::scaled(rect.y + rect.height, dpi)};
}

} // namespace

// The order of the steps matters. The brushes must exist before the window class names one, the
// DPI before layout, the pictures before createControls hands them to the buttons, and the
// controls before layout and render touch them. centre comes last because it reads the size that
// layout has set.
TForm1::TForm1(HWND owner, form::Language language)
    : m_owner(owner)
    , m_description(form::describe(language, form::Face::Windows))
    , m_view(language)
{
    Form1 = this;
    // Set before the first snapshot is taken, so that snapshot is already made with the user's
    // separator.
    readDecimalSeparator();
    // Filled before any control exists, because a control may ask for its colours as soon as it is
    // there, and the answer is read from m_shown.
    m_shown = m_view.snapshot();
    FormCreate();

    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &win::formProc<TForm1>;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    windowClass.hbrBackground = m_panelBrush;
    windowClass.lpszClassName = L"TForm1";
    windowClass.hIcon = LoadIconW(windowClass.hInstance, MAKEINTRESOURCEW(1));
    RegisterClassExW(&windowClass);

    // A popup owned by the backdrop: no caption bar, no frame, no task-bar entry of its own.
    m_window = CreateWindowExW(WS_EX_CONTROLPARENT, L"TForm1", L"Form1",
                               WS_POPUP | WS_CLIPCHILDREN | WS_SYSMENU, 0, 0, ClientWidth, ClientHeight,
                               owner, nullptr, windowClass.hInstance, this);
    if (!m_window)
        win::fail(language, form::words::kNoWindow);
    m_dpi = win::dpiOf(m_window);

    // A picture used by several controls is decoded once, under its name. Controls without a
    // picture or a hover picture have an empty name there and are passed over.
    for (const form::ControlView &control : m_description.controls) {
        for (const std::string &name : {control.picture, control.hoverPicture}) {
            if (!name.empty() && !m_pictures.count(name))
                m_pictures[name] = win::decodePicture(resourceName(name).c_str(), language);
        }
    }

    createControls();
    layout();
    render(m_shown);
    centre();
}

TForm1::~TForm1() = default;

void TForm1::FormCreate()
{
    // The panel paints through a bitmap of its own (double-buffered) in this colour.
    m_panelBrush = CreateSolidBrush(kWindowColor);
    // WM_CTLCOLOREDIT hands this brush to Windows, which uses it without taking it over, so it has
    // to last as long as the fields do.
    m_whiteBrush = CreateSolidBrush(RGB(255, 255, 255));
}

// Throws for a name that was not loaded in the constructor, the empty name included. The buttons
// receive the address of the entry found here.
const win::Picture &TForm1::picture(std::string_view name) const
{
    const auto found = m_pictures.find(name);
    if (found == m_pictures.end())
        throw std::logic_error("a picture the description does not name");
    return found->second;
}

// Gives the first title's picture, or an empty name if the description has no title, which
// picture() would answer with an exception.
std::string_view TForm1::titlePicture() const
{
    for (const form::ControlView &view : m_description.controls) {
        if (view.row->kind == panel::Kind::Title)
            return view.picture;
    }
    return {};
}

// Makes every child window without size or place, which layout supplies. Names and descriptions
// are in the form's language, taken from m_description.
void TForm1::createControls()
{
    HINSTANCE instance = GetModuleHandleW(nullptr);
    const auto child = [&](const wchar_t *cls, const std::wstring &text, DWORD style, int id) {
        return CreateWindowExW(0, cls, text.c_str(), WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, m_window,
                               reinterpret_cast<HMENU>(INT_PTR(id)), instance, nullptr);
    };
    const auto viewOf = [this](panel::Role role) -> const form::ControlView & {
        for (const form::ControlView &view : m_description.controls) {
            // A caption area carries the same role as its radio button, so it must be skipped for
            // the search to find the button itself.
            if (view.row->role == role && view.row->kind != panel::Kind::CaptionArea)
                return view;
        }
        throw std::logic_error("a role the description does not have");
    };

    // Creation order is the tab order: the radio buttons (one group, only the checked one a
    // tab stop), then the fields. A radio button's text is its name for assistive
    // technology; at 15 pixels wide it shows only its circle. A label of no size before each
    // field carries the field's name: what Windows reads as an edit control's name when
    // nothing else names it.
    bool firstRadio = true;
    bool firstLabel = true;
    for (const panel::Role role : m_description.tabOrder) {
        const form::ControlView &view = viewOf(role);
        const std::wstring name = toWide(view.accessibleName);
        const std::wstring description = toWide(view.description);
        if (isRadio(role)) {
            const calc::TCalcVariant variant = panel::variantOf(role);
            DWORD style = BS_AUTORADIOBUTTON;
            // WS_GROUP on the first radio button opens the group and on the first label opens the
            // next one. Between them the three buttons form one group, in which an automatic radio
            // button clears the others when it is clicked.
            if (firstRadio)
                style |= WS_GROUP;
            // Just the button that starts out checked is a tab stop; check() moves the style along
            // when the variant changes.
            if (variant == panel::kFirstVariant)
                style |= WS_TABSTOP;
            firstRadio = false;
            HWND button = child(L"BUTTON", name, style, idOf(role));
            m_radios[int(variant)] = button;
            win::subclass<&TForm1::handleRadio>(button, this);
            accessible::describe(button, name.c_str(), description.c_str());
            continue;
        }
        const form::Field field = panel::fieldOf(role);
        // Must be created right before its field, since the name is taken from the label that
        // precedes the edit control.
        m_labels[int(field)] = child(L"STATIC", name, SS_LEFT | SS_NOPREFIX | (firstLabel ? WS_GROUP : 0),
                                     labelIdOf(field));
        firstLabel = false;
        auto &e = m_edits[int(field)];
        e = std::make_unique<controls::TEdit>(m_window, idOf(role));
        // All three fields share the same handlers, which find out by fieldOf which one is
        // calling.
        e->OnKeyPress = [this](controls::TEdit &sender, std::u16string_view text) { txtT1KeyPress(sender, text); };
        e->OnChange = [this](controls::TEdit &sender) { txtT1Change(sender); };
        e->OnPaste = [this](controls::TEdit &sender, std::u16string_view text) { txtT1Paste(sender, text); };
        // Puts back what the core holds, with no active field named, so the caret moves just where
        // the text had to be rewritten.
        e->OnRestore = [this](controls::TEdit &) { render(m_view.snapshot()); };
        accessible::describe(e->handle(), name.c_str(), description.c_str());
    }
    // BM_SETCHECK sends no BN_CLICKED, so this marks the button without passing through check() or
    // the core.
    SendMessageW(radio(panel::kFirstVariant), BM_SETCHECK, BST_CHECKED, 0);

    for (const form::ControlView &view : m_description.controls) {
        if (view.row->kind == panel::Kind::Button)
            makeButton(view);
    }

    // Starts empty; typingPaused hands it to accessible::announce together with the result field.
    m_liveRegion = child(L"STATIC", L"", SS_LEFT | SS_NOPREFIX, ids::announcer);
    accessible::makeLiveRegion(m_liveRegion);
    accessible::describe(m_window, toWide(m_description.title).c_str(), L"");

    // The captions are painted; each also stands as a hidden STATIC over the ink it leaves,
    // where tools that read windows by their messages find its words and place. Hidden,
    // assistive technology does not read it, nor does it take a click.
    for (std::size_t i = 0; i < m_description.captions.size(); ++i) {
        // Created without WS_VISIBLE, which the child helper above would add. The windows stand in
        // the order of the description's captions, and layout pairs the two lists by index.
        m_captions.push_back(CreateWindowExW(0, L"STATIC", toWide(m_description.captions[i].text).c_str(),
                                             WS_CHILD | SS_LEFT | SS_NOPREFIX, 0, 0, 0, 0, m_window,
                                             reinterpret_cast<HMENU>(INT_PTR(ids::firstCaption + int(i))),
                                             instance, nullptr));
    }

    // The first activation of the window puts the focus here, as nothing has had it yet.
    m_focus = radio(panel::kFirstVariant);
}

// Makes one picture button and ties it to its action by its role. The Play and Stop buttons also
// change picture under the mouse; Close has no hover handlers and keeps its one picture.
void TForm1::makeButton(const form::ControlView &view)
{
    const std::wstring name = toWide(view.accessibleName);
    const panel::Role role = view.row->role;
    auto image = std::make_unique<controls::TImage2>(m_window, idOf(role), name.c_str());
    accessible::describe(image->handle(), name.c_str(), toWide(view.description).c_str());
    image->setPicture(&picture(view.picture));
    switch (role) {
    case panel::Role::Play:
        image->OnClick = [this](controls::TImage2 &) { Image6Click(); };
        image->OnMouseEnter = [this](controls::TImage2 &) { Image21MouseEnter(); };
        image->OnMouseLeave = [this](controls::TImage2 &) { Image21MouseLeave(); };
        break;
    case panel::Role::Stop:
        image->OnClick = [this](controls::TImage2 &) { Image7Click(); };
        image->OnMouseEnter = [this](controls::TImage2 &) { Image22MouseEnter(); };
        image->OnMouseLeave = [this](controls::TImage2 &) { Image22MouseLeave(); };
        break;
    case panel::Role::Close:
        image->OnClick = [this](controls::TImage2 &) { Image5Click(); };
        break;
    default:
        break;
    }
    // Stores the address of the view, so m_description.controls must not be changed or reallocated
    // while the buttons exist. layout and hover both work through this pointer.
    m_buttons.push_back({&view, std::move(image)});
}

// Sizes and places everything from the unscaled rectangles and m_dpi, so it can be repeated after
// a change of DPI without rounding errors adding up. It leaves the window where it stands; centre
// moves it.
void TForm1::layout()
{
    const auto place = [this](HWND window, const panel::Rect &rect) {
        const RECT box = scaled(rect, m_dpi);
        SetWindowPos(window, nullptr, box.left, box.top, box.right - box.left, box.bottom - box.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    };
    // The fonts depend on the DPI, so they are made anew before any control is given one or a
    // caption is measured.
    m_fonts = std::make_unique<drawing::Fonts>(m_window, m_dpi);
    const HFONT fieldFont = m_fonts->font(panel::fontSpec(panel::Font::Narrow27));

    SetWindowPos(m_window, nullptr, 0, 0, win::scaled(ClientWidth, m_dpi), win::scaled(ClientHeight, m_dpi),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    for (const form::ControlView &view : m_description.controls) {
        const panel::Control &row = *view.row;
        switch (row.kind) {
        case panel::Kind::Radio: {
            HWND button = radio(panel::variantOf(row.role));
            place(button, row.rect);
            SendMessageW(button, WM_SETFONT, WPARAM(fieldFont), FALSE);
            break;
        }
        case panel::Kind::Field: {
            const form::Field field = panel::fieldOf(row.role);
            HWND window = edit(field).handle();
            place(window, row.rect);
            SendMessageW(window, WM_SETFONT, WPARAM(fieldFont), FALSE);
            const int margin = win::scaled(2, m_dpi);
            SendMessageW(window, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(margin, margin));
            place(m_labels[int(field)], {row.rect.x, row.rect.y, 0, 0});
            break;
        }
        case panel::Kind::Button:
            for (const Button &button : m_buttons) {
                // Compares addresses: each button remembers the very element of
                // m_description.controls that it was made from.
                if (button.view == &view)
                    place(button.image->handle(), row.rect);
            }
            break;
        case panel::Kind::Title:
        case panel::Kind::CaptionArea:
            break;   // painted, and clicked through the panel
        }
    }
    HDC dc = GetDC(m_window);
    for (std::size_t i = 0; i < m_captions.size(); ++i) {
        // Measured with the fonts just made, as the extent of the ink depends on the language's
        // text and on the DPI.
        const RECT ink = drawing::inkOf(dc, *m_fonts, m_description.captions[i], m_dpi);
        SetWindowPos(m_captions[i], nullptr, ink.left, ink.top, ink.right - ink.left, ink.bottom - ink.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
    ReleaseDC(m_window, dc);
    InvalidateRect(m_window, nullptr, TRUE);
}

// Centres the window together with the room kept below it. In an area 1080 high, a window of 400
// with m_roomBelow at 200 is placed (1080 - 400 - 200) / 2 = 240 from the top, which leaves 240
// under the reserved room as well. Without an owner, or if its rectangle cannot be read, the whole
// monitor is the area.
void TForm1::centre()
{
    RECT area;
    if (!m_owner || !GetWindowRect(m_owner, &area)) {
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        GetMonitorInfoW(MonitorFromWindow(m_window, MONITOR_DEFAULTTOPRIMARY), &monitor);
        area = monitor.rcMonitor;
    }
    RECT own;
    GetWindowRect(m_window, &own);
    const int width = own.right - own.left;
    const int height = own.bottom - own.top;
    SetWindowPos(m_window, nullptr, area.left + (area.right - area.left - width) / 2,
                 area.top + (area.bottom - area.top - height - m_roomBelow) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Tells the fields apart by address, since the handlers receive just the TEdit that called them.
form::Field TForm1::fieldOf(const controls::TEdit &e) const
{
    for (const form::Field field : {form::Field::T1, form::Field::T2, form::Field::E}) {
        if (m_edits[int(field)].get() == &e)
            return field;
    }
    throw std::logic_error("a field the calculator does not have");
}

// The window that takes the focus for a role. It is defined for the roles in the tab order: the
// radio buttons and the fields.
HWND TForm1::tabStop(panel::Role role) const
{
    return isRadio(role) ? radio(panel::variantOf(role)) : m_edits[int(panel::fieldOf(role))]->handle();
}

// The reverse of tabStop, found by trying each role in turn; a window outside the tab order raises
// an exception.
panel::Role TForm1::roleOf(HWND control) const
{
    for (const panel::Role role : m_description.tabOrder) {
        if (tabStop(role) == control)
            return role;
    }
    throw std::logic_error("a control outside the tab order");
}

// Turns the diagram on in the core and returns the new snapshot. render is not called, so no
// control is rewritten and OnShow does not fire; the caller has the snapshot to work with.
form::Snapshot TForm1::showDiagram()
{
    m_view.showDiagram();
    m_shown = m_view.snapshot();
    return m_shown;
}

// Brings the controls in line with a snapshot. active names the field the user is working in,
// whose caret follows the core; it is left empty when the change did not come from within a field.
void TForm1::render(const form::Snapshot &shown, std::optional<form::Field> active)
{
    m_shown = shown;   // first: the fields' colours are asked for while they are written
    for (const form::Field field : {form::Field::T1, form::Field::T2, form::Field::E}) {
        const form::Snapshot::FieldView &view = shown.fields[int(field)];
        controls::TEdit &e = edit(field);
        HWND window = e.handle();
        // An unchanged text is not written again, because that would disturb the caret and
        // selection of a field the user may return to.
        const bool rewritten = e.text() != view.text;
        if (rewritten)
            e.write(view.text);
        // A rewritten field needs its caret set in any case. The active field gets it even if its
        // text stayed the same, unless the core asks for the selection to be kept. An empty active
        // equals no field.
        if (rewritten || (field == active && !shown.keepSelection)) {
            e.select(view.caret, view.caret);
            SendMessageW(window, EM_SCROLLCARET, 0, 0);
        }
        // The window's own style tells its present state, so the message is sent just when the
        // state has to change.
        if (bool(GetWindowLongPtrW(window, GWL_STYLE) & ES_READONLY) != view.readOnly)
            SendMessageW(window, EM_SETREADONLY, view.readOnly, 0);
    }
    // The colours come from m_shown and can change while the text does not, so every field is
    // repainted.
    for (const auto &e : m_edits)
        InvalidateRect(e->handle(), nullptr, TRUE);
    if (shown.beep)
        MessageBeep(MB_OK);
    // Starting the timer again under the same id restarts the wait, so a run of quick keystrokes
    // leads to one announcement after the last of them.
    if (shown.restartPause)
        SetTimer(m_window, kAnnouncementTimer, panel::kTypingPauseMs, nullptr);
    if (OnShow)
        OnShow(m_shown);
}

// Runs at the start and again on WM_SETTINGCHANGE, and passes the separator of the user's locale
// to the core.
void TForm1::readDecimalSeparator()
{
    wchar_t separator[8] = L".";
    // The count returned includes the closing null: a comma gives 2, an empty separator 1 and a
    // failure 0. The last two fall back to the full stop.
    if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, separator, int(std::size(separator))) <= 1)
        lstrcpyW(separator, L".");
    m_view.setDecimalSeparator(std::u16string(separator, separator + lstrlenW(separator)));
}

void TForm1::typingPaused()
{
    // A window timer keeps firing until it is killed, and the pause is to be reported once.
    KillTimer(m_window, kAnnouncementTimer);
    const std::u16string words = m_view.pauseEnded();
    // The core has nothing to say, so nothing is announced.
    if (words.empty())
        return;
    const form::Field result = form::variantFields(m_shown.variant).result;
    accessible::announce(edit(result).handle(), m_liveRegion, toWide(words));
}

// Shows the cue for the present moment and sets the timer for the next change. It is called by the
// Play click and then by its own timer, and needs a description that has a commentary.
void TForm1::showCue()
{
    const form::Commentary &commentary = *m_description.commentary;
    const ULONGLONG played = GetTickCount64() - m_playStart;
    // Reached when the length of the recording has passed, or when a timer message arrives after
    // Stop.
    if (!m_playing || played >= ULONGLONG(commentary.lengthMs)) {
        stopCues();
        return;
    }
    const int ms = int(played);
    if (OnCue)
        OnCue(m_view.cue(ms));
    // PlaySound tells nothing of where it is: the next change is timed from the play click.
    int next = commentary.lengthMs;
    for (const form::TimedCue &cue : commentary.cues) {
        if (cue.startMs > ms)
            next = std::min(next, cue.startMs);
        if (cue.endMs > ms)
            next = std::min(next, cue.endMs);
    }
    SetTimer(m_window, kCueTimer, UINT(next - ms), nullptr);
}

// Serves both the Stop click and the natural end of the recording. The empty text tells the
// listener to clear the cue on show.
void TForm1::stopCues()
{
    m_playing = false;
    KillTimer(m_window, kCueTimer);
    if (OnCue)
        OnCue(u"");
}

// Swaps the picture of the button with this role. It must be used for buttons that have a hover
// picture, as picture() throws for an empty name.
void TForm1::hover(panel::Role role, bool inside)
{
    for (const Button &button : m_buttons) {
        if (button.view->row->role == role)
            button.image->setPicture(&picture(inside ? button.view->hoverPicture : button.view->picture));
    }
}

// ---- the handlers ------------------------------------------------------------------------

void TForm1::txtT1KeyPress(controls::TEdit &sender, std::u16string_view text)
{
    const form::Field field = fieldOf(sender);
    render(m_view.type(field, text, sender.selectionStart(), sender.selectionLength()), field);
}

void TForm1::txtT1Change(controls::TEdit &sender)
{
    const form::Field field = fieldOf(sender);
    // Delete or Cut: as the desktop hands them on, the new text with the caret. Anything
    // else is a write from outside, which the core takes or refuses; refused, the field
    // shows the core's text again.
    if (sender.editedItself())
        render(m_view.edited(field, sender.text(), sender.selectionStart()), field);
    else
        render(m_view.writeText(field, sender.text()), field);
}

void TForm1::txtT1Paste(controls::TEdit &sender, std::u16string_view text)
{
    const form::Field field = fieldOf(sender);
    // The computed field takes no paste, and its selection stays as it is.
    if (m_shown.fields[int(field)].readOnly)
        return;
    render(m_view.paste(field, text, sender.selectionStart(), sender.selectionLength()), field);
}

// Every way of choosing a variant meets here: a click on a radio button, a click on its caption,
// and the arrow keys. The buttons are set first, and the core is asked just if the variant is a
// new one.
void TForm1::check(calc::TCalcVariant variant)
{
    for (const calc::TCalcVariant each : {calc::cvT1T2, calc::cvT1E, calc::cvT2E}) {
        HWND button = radio(each);
        SendMessageW(button, BM_SETCHECK, each == variant ? BST_CHECKED : BST_UNCHECKED, 0);
        const LONG_PTR style = GetWindowLongPtrW(button, GWL_STYLE);
        // Moves the tab stop to the checked button, so Tab enters the group at the current choice.
        SetWindowLongPtrW(button, GWL_STYLE, each == variant ? style | WS_TABSTOP : style & ~LONG_PTR(WS_TABSTOP));
    }
    // m_shown still holds the variant from before the call. A repeated click, or a second notice
    // of the same change, ends here and leaves the form's contents alone.
    if (m_shown.variant == variant)
        return;
    switch (variant) {
    case calc::cvT1T2: chkT1T2Click(); break;
    case calc::cvT1E: chkT1EClick(); break;
    case calc::cvT2E: chkT2EClick(); break;
    }
}

// Names no active field, so a field whose text stays the same keeps its caret.
void TForm1::selectVariant(calc::TCalcVariant variant)
{
    render(m_view.selectVariant(variant));
}

void TForm1::chkT1T2Click() { selectVariant(calc::cvT1T2); }
void TForm1::chkT1EClick() { selectVariant(calc::cvT1E); }
void TForm1::chkT2EClick() { selectVariant(calc::cvT2E); }

// The caption areas check their variant and leave the keyboard focus where it is.
void TForm1::Image2Click() { check(calc::cvT1T2); }
void TForm1::Image3Click() { check(calc::cvT1E); }
void TForm1::Image4Click() { check(calc::cvT2E); }

// Ends the whole process at once. std::exit does not return, and it does not unwind the stack, so
// destructors of local objects in the callers do not run.
void TForm1::Image5Click()
{
    std::exit(0);
}

// Asks nothing and does not return; the closing messages in handle rely on that.
void TForm1::FormCloseQuery()
{
    std::exit(0);
}

void TForm1::Image6Click()
{
    // SND_ASYNC returns while the recording plays on, so the clock read next marks its start
    // closely. SND_NODEFAULT keeps Windows from playing its default sound if the resource is not
    // found.
    PlaySoundW(resourceName(m_description.commentary->recording).c_str(), GetModuleHandleW(nullptr),
               SND_RESOURCE | SND_NODEFAULT | SND_ASYNC);
    // Both values are read by showCue and must be set before it is called. A second click while
    // the recording plays starts it and the cues from the beginning.
    m_playStart = GetTickCount64();
    m_playing = true;
    showCue();
}

void TForm1::Image7Click()
{
    // A null name stops the recording that is playing.
    PlaySoundA(nullptr, nullptr, 0);
    stopCues();
}

void TForm1::Image21MouseEnter() { hover(panel::Role::Play, true); }
void TForm1::Image21MouseLeave() { hover(panel::Role::Play, false); }
void TForm1::Image22MouseEnter() { hover(panel::Role::Stop, true); }
void TForm1::Image22MouseLeave() { hover(panel::Role::Stop, false); }

// Arrow keys on a radio button walk the whole tab order as the core walks it.
void TForm1::moveFocusFromRadio(HWND from, int step)
{
    const std::optional<form::ArrowMove> move = form::arrowMove(roleOf(from), step);
    if (!move)
        return;
    HWND to = tabStop(move->to);
    // The focus moves before the variant is checked, so the check acts on a button that already
    // has it.
    SetFocus(to);
    if (move->check)
        check(panel::variantOf(move->to));
    // The range from 0 to -1 is an edit control's way of saying the whole text.
    if (move->selectAll)
        SendMessageW(to, EM_SETSEL, 0, -1);
}

// Takes a point in client pixels, as WM_LBUTTONDOWN delivers it, so the areas are scaled before
// they are compared. Clicks on visible controls go to those controls and do not arrive here.
void TForm1::captionClick(POINT at)
{
    for (const form::ControlView &view : m_description.controls) {
        // The area reaches the end of its caption in the language.
        const RECT area = scaled(view.rect, m_dpi);
        if (view.row->kind != panel::Kind::CaptionArea || !PtInRect(&area, at))
            continue;
        switch (panel::variantOf(view.row->role)) {
        case calc::cvT1T2: Image2Click(); break;
        case calc::cvT1E: Image3Click(); break;
        case calc::cvT2E: Image4Click(); break;
        }
    }
}

// ---- messages ----------------------------------------------------------------------------

LRESULT TForm1::handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    // The panel is drawn through a bitmap in WM_PAINT, and erasing it first would flicker.
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(m_window, &ps);
        drawing::paintPanel(m_window, dc, *m_fonts, m_panelBrush, picture(titlePicture()),
                            m_description.captions, m_dpi);
        EndPaint(m_window, &ps);
        return 0;
    }
    // The two messages share one branch because an edit control sends WM_CTLCOLORSTATIC while it
    // is read-only, as the computed field is, and WM_CTLCOLOREDIT otherwise.
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC: {
        HDC dc = reinterpret_cast<HDC>(wParam);
        const HWND control = reinterpret_cast<HWND>(lParam);
        for (const form::Field field : {form::Field::T1, form::Field::T2, form::Field::E}) {
            if (control == edit(field).handle()) {
                const form::Rgb colour = m_shown.fields[int(field)].colour;
                SetTextColor(dc, RGB(colour.r, colour.g, colour.b));
                // Until the first computation the fields keep the system's own field colour.
                const bool white = m_shown.fieldBackground == form::kWhite;
                // The background colour fills the cells behind the characters and the returned
                // brush the rest of the field, so the two have to match.
                SetBkColor(dc, white ? RGB(255, 255, 255) : GetSysColor(COLOR_WINDOW));
                return reinterpret_cast<LRESULT>(white ? m_whiteBrush : GetSysColorBrush(COLOR_WINDOW));
            }
        }
        // What is left, such as the radio buttons, blends into the panel.
        SetBkColor(dc, kWindowColor);
        return reinterpret_cast<LRESULT>(m_panelBrush);
    }
    case WM_DRAWITEM: {
        const auto &item = *reinterpret_cast<const DRAWITEMSTRUCT *>(lParam);
        for (const Button &button : m_buttons) {
            if (button.image->handle() == item.hwndItem)
                button.image->draw(item, kWindowColor, m_dpi);
        }
        return TRUE;
    }
    case WM_COMMAND: {
        const HWND control = reinterpret_cast<HWND>(lParam);
        const int code = HIWORD(wParam);
        // A quick second click arrives as BN_DOUBLECLICKED and counts like a single one.
        for (const calc::TCalcVariant variant : {calc::cvT1T2, calc::cvT1E, calc::cvT2E}) {
            if (control == radio(variant) && (code == BN_CLICKED || code == BN_DOUBLECLICKED))
                check(variant);
        }
        for (const auto &e : m_edits) {
            if (control == e->handle() && code == EN_CHANGE)
                e->changed();
        }
        return 0;   // Enter and Escape (IDOK, IDCANCEL) do nothing here
    }
    case WM_LBUTTONDOWN:
        captionClick({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    // Windows does not remember which child of such a window had the focus, so it is noted on
    // leaving and restored on return. Returning 0 keeps the default handling from giving the focus
    // to the panel itself.
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            HWND focus = GetFocus();
            // Just a control of this window is remembered; otherwise the earlier choice stands.
            if (focus && IsChild(m_window, focus))
                m_focus = focus;
        } else {
            SetFocus(m_focus ? m_focus : radio(panel::kFirstVariant));
        }
        return 0;
    case WM_TIMER:
        if (wParam == kAnnouncementTimer)
            typingPaused();
        else if (wParam == kCueTimer)
            showCue();
        return 0;
    case WM_SETTINGCHANGE:
        readDecimalSeparator();
        break;
    case WM_DPICHANGED:
        // The high word is the vertical DPI, which equals the horizontal one. The rectangle
        // Windows suggests in lParam is not used: layout works out the size and centre, after it,
        // the place.
        m_dpi = HIWORD(wParam);
        layout();
        centre();
        return 0;
    case WM_CLOSE:
    case WM_QUERYENDSESSION:
        // Does not return, so control does not run on into the next case.
        FormCloseQuery();
    case WM_ENDSESSION:
        // wParam is zero when the session is not ending after all, and the calculator then stays
        // open.
        if (wParam)
            FormCloseQuery();
        return 0;
    default:
        break;
    }
    return DefWindowProcW(m_window, message, wParam, lParam);
}

// Sees the radio buttons' messages before the buttons do, in order to take over the arrow keys;
// everything else is passed on.
LRESULT TForm1::handleRadio(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_GETDLGCODE:
        // Claims the arrow keys, which dialog navigation would otherwise use to move within the
        // group before WM_KEYDOWN reached the button.
        return DefSubclassProc(window, message, wParam, lParam) | DLGC_WANTARROWS;
    case WM_KEYDOWN:
        switch (wParam) {
        case VK_LEFT:
        case VK_UP:
            // Left and Up step back, Right and Down step forward. Returning 0 keeps the key from
            // the button's own handling.
            moveFocusFromRadio(window, -1);
            return 0;
        case VK_RIGHT:
        case VK_DOWN:
            moveFocusFromRadio(window, +1);
            return 0;
        default:
            break;
        }
        break;
    default:
        break;
    }
    return DefSubclassProc(window, message, wParam, lParam);
}
