#include "app/Pozadi.h"

#include "form/stack.h"
#include "form/view.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>

namespace app {

namespace {

xcb_connection_t *x11Connection()
{
    if (const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
        return x11->connection();
    return nullptr;
}

// The atom of `name`; with onlyIfExists, XCB_ATOM_NONE where no client has made it yet.
xcb_atom_t internAtom(xcb_connection_t *connection, const char *name, bool onlyIfExists = false)
{
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, onlyIfExists, uint16_t(qstrlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return atom;
}

// An EWMH window manager names a check window of its own on the root window.
bool windowManagerRunning()
{
    xcb_connection_t *connection = x11Connection();
    if (!connection)
        return true;   // elsewhere the compositor places every window
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const xcb_atom_t check = internAtom(connection, "_NET_SUPPORTING_WM_CHECK", true);
    if (check == XCB_ATOM_NONE)
        return false;
    xcb_get_property_reply_t *window = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, root, check, XCB_ATOM_WINDOW, 0, 1), nullptr);
    const bool running = window && xcb_get_property_value_length(window) == 4;
    free(window);
    return running;
}

} // namespace

Stack stackOn(const QRect &screen, QSize calculator, int band, bool diagram)
{
    const form::Stack s = form::stackOn(form::Face::Desktop, {double(screen.x()), double(screen.y()), double(screen.width()),
                                                              double(screen.height())},
                                        calculator.width(), calculator.height(), band, diagram);
    const auto rect = [](const form::Area &a) { return QRect(int(a.x), int(a.y), int(a.width), int(a.height)); };
    return {rect(s.panel).topLeft(), diagram ? rect(s.diagram) : QRect()};
}

TForm2::TForm2(toolkit::Host &host)
    : toolkit::Form(host)
{
    setObjectName(QStringLiteral("Form2"));
    setColor(Qt::black);
    onActivate = [this](toolkit::Form &) { FormActivate(); };

    if (x11Connection()) {
        // Qt gets no paint engine and no backing store for this window, and paints no
        // background: the X server draws it (setServerBackground).
        m_paintedByServer = true;
        setAutoFillBackground(false);
        setAttribute(Qt::WA_PaintOnScreen);
        setAttribute(Qt::WA_NoSystemBackground);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
}

void TForm2::setCalculator(QWidget *calculator)
{
    m_calculator = calculator;
    // A dialog of the backdrop to X window managers (WM_TRANSIENT_FOR): they stack it
    // above the backdrop, in the backdrop's layer, and hand it the backdrop's full-screen
    // standing above panels and task bars. Still frameless, and a window of its own.
    calculator->setWindowFlags((calculator->windowFlags() & ~Qt::WindowType_Mask) | Qt::Dialog);
    calculator->installEventFilter(this);
}

void TForm2::setDiagram(QWidget *diagram, int band)
{
    m_diagram = diagram;
    m_band = band;
}

void TForm2::FormActivate()
{
    if (!m_calculator)
        return;
    // Shown again also when a window manager had minimised it: the calculator never
    // stays hidden behind its backdrop.
    if (m_calculator->isMinimized())
        m_calculator->setWindowState(m_calculator->windowState() & ~Qt::WindowMinimized);
    m_calculator->show();
    m_calculator->raise();
    m_calculator->activateWindow();
}

void TForm2::showMaximized()
{
    if (const QScreen *s = screen())
        setGeometry(s->geometry());
    showFullScreen();
}

bool TForm2::event(QEvent *event)
{
    if (event->type() == QEvent::WinIdChange && internalWinId())
        setServerBackground();
    return toolkit::Form::event(event);
}

bool TForm2::eventFilter(QObject *watched, QEvent *event)
{
    // The calculator's Show comes before its window is mapped, when a window manager
    // still takes its state from the window's properties.
    if (watched == m_calculator && event->type() == QEvent::Show) {
        keepCalculatorOffTaskBar();
        // Placed before its first frame; later the screen's changes move it.
        if (!m_calculatorPlaced) {
            m_calculatorPlaced = true;
            centreCalculator();
        }
    }
    // The user cannot move the calculator; a window manager that moves it along with its
    // backdrop when the screen changes (KWin does) is overruled, a few times at most, so
    // that a manager insisting on a place of its own is not fought for ever.
    if (watched == m_calculator && event->type() == QEvent::Move && m_centringsLeft > 0
        && m_calculator->pos() != centredPosition()) {
        --m_centringsLeft;
        centreCalculator();
    }
    return toolkit::Form::eventFilter(watched, event);
}

void TForm2::showEvent(QShowEvent *event)
{
    // Sent before the window is mapped, so the server fills it black from its first frame.
    setServerBackground();
    if (!m_screenGeometry) {
        if (QWindow *window = windowHandle()) {
            connect(window, &QWindow::screenChanged, this, [this](QScreen *screen) {
                watchScreen(screen);
                followScreen();
            });
            watchScreen(window->screen());
        }
    }
    toolkit::Form::showEvent(event);
}

void TForm2::paintEvent(QPaintEvent *event)
{
    if (!m_paintedByServer)
        toolkit::Form::paintEvent(event);
}

QPaintEngine *TForm2::paintEngine() const
{
    return m_paintedByServer ? nullptr : toolkit::Form::paintEngine();
}

// Qt creates its X windows with no background (background_pixmap None), so that the
// server leaves their contents to the program. Here the background pixel becomes black
// instead: the server then fills every part of the window that is mapped, exposed or
// uncovered, and the program has nothing to draw.
void TForm2::setServerBackground()
{
    xcb_connection_t *connection = x11Connection();
    if (!m_paintedByServer || !connection || !internalWinId())
        return;
    const auto window = static_cast<xcb_window_t>(internalWinId());
    // Qt's windows use the screen's default depth and visual, where black is the
    // screen's black pixel (0 on every TrueColor screen).
    const uint32_t black = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->black_pixel;
    xcb_change_window_attributes(connection, window, XCB_CW_BACK_PIXEL, &black);
    xcb_clear_area(connection, 0, window, 0, 0, 0, 0);   // if already mapped: black at once
    xcb_flush(connection);
}

// The program has one task-bar entry, the backdrop's, which also stands for it in the
// pager and in Alt+Tab. Qt keeps states it finds on a window that is not yet mapped and
// adds its own to them.
void TForm2::keepCalculatorOffTaskBar()
{
    xcb_connection_t *connection = x11Connection();
    if (!connection || !m_calculator || !m_calculator->internalWinId())
        return;
    const auto window = static_cast<xcb_window_t>(m_calculator->internalWinId());
    const xcb_atom_t states[] = {internAtom(connection, "_NET_WM_STATE_SKIP_TASKBAR"),
                                 internAtom(connection, "_NET_WM_STATE_SKIP_PAGER")};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, internAtom(connection, "_NET_WM_STATE"),
                        XCB_ATOM_ATOM, 32, 2, states);
    xcb_flush(connection);
}

// A projector plugged in, a resolution changed: the backdrop follows the geometry of its
// screen, and the calculator is centred on it again.
void TForm2::watchScreen(QScreen *screen)
{
    disconnect(m_screenGeometry);
    disconnect(m_screenRoom);
    if (screen)
        m_screenGeometry = connect(screen, &QScreen::geometryChanged, this, [this] { followScreen(); });
    // A panel that comes or goes changes the room of the stack.
    if (screen && m_diagram)
        m_screenRoom = connect(screen, &QScreen::availableGeometryChanged, this, [this] { centreCalculator(); });
}

void TForm2::followScreen()
{
    const QScreen *s = screen();
    if (!s)
        return;
    const QRect area = s->geometry();
    // A window manager fits a full-screen window to its screen itself, and the resize
    // that follows centres the calculator; where there is none, the geometry does it.
    if (isVisible() && geometry() != area && !windowManagerRunning()) {
        const Qt::WindowStates states = windowState();
        setWindowState(states & ~Qt::WindowFullScreen);
        setGeometry(area);
        setWindowState(states);
    }
    m_centringsLeft = 3;
    centreCalculator();
}

// The backdrop takes its new size from the window manager, after the manager has placed
// its other windows for the new screen (KWin moves a dialog along with its main window):
// the calculator is centred again last.
void TForm2::resizeEvent(QResizeEvent *event)
{
    toolkit::Form::resizeEvent(event);
    if (m_calculator && m_calculator->isVisible()) {
        m_centringsLeft = 3;
        centreCalculator();
    }
}

// With the diagram the stack reaches near the screen's edges, where a window manager keeps
// its panels and moves a dialog out from under them: it stands in the room they leave.
Stack TForm2::stack() const
{
    const QScreen *s = screen();
    if (!m_calculator || !s)
        return {};
    return stackOn(m_diagram ? s->availableGeometry() : s->geometry(), m_calculator->frameGeometry().size(),
                   m_band, m_diagram != nullptr);
}

QPoint TForm2::centredPosition() const
{
    return stack().calculator;
}

void TForm2::centreCalculator()
{
    if (!m_calculator || !screen())
        return;
    const Stack placed = stack();
    m_calculator->move(placed.calculator);
    if (m_diagram && m_diagram->geometry() != placed.diagram)
        m_diagram->setGeometry(placed.diagram);
}

void TForm2::closeEvent(QCloseEvent *event)
{
    toolkit::Form::closeEvent(event);
    if (event->isAccepted())
        QCoreApplication::quit();   // the calculator is not asked: the application just ends
}

} // namespace app
