#pragma once

#include "toolkit/form.h"

#include <QMetaObject>
#include <QPoint>
#include <QRect>
#include <QSize>

class QScreen;

namespace app {

// Where the calculator and the diagram below it stand on a screen, as the core stacks them
// on the desktop (form::stackOn): the calculator, the band of the commentary's words under
// it and the diagram are one stack, centred on the screen; the diagram is as large as the
// rest of the screen allows, evenly scaled from its own units, with a margin kept free at the
// screen's edges. Without the diagram the calculator alone is centred.
struct Stack {
    QPoint calculator;
    QRect diagram;
};
Stack stackOn(const QRect &screen, QSize calculator, int band, bool diagram);

// The black backdrop that fills the screen behind the calculator. It is the application's
// main window: whenever it becomes active it hands the front to the calculator, and
// closing it ends the application.
//
// On X11 the program never paints it. Its X window has a black background pixel, so the
// X server fills it on map and on every expose by itself: no screen-sized image in the
// program, nothing copied to the server, at any screen size. Elsewhere (native Wayland,
// where a surface shows nothing until the program hands it a buffer, and Qt's offscreen
// platform) it is painted black by Qt like any other window.
//
// It also keeps the calculator in its place: a frameless dialog of the backdrop, off the
// task bar, centred on the backdrop's screen whenever that screen changes.
class TForm2 : public toolkit::Form
{
public:
    explicit TForm2(toolkit::Host &host);

    // The window that FormActivate brings to the front and that is centred on the
    // backdrop's screen whenever that screen changes. Call before either is shown.
    void setCalculator(QWidget *calculator);
    // The diagram, which stands below the calculator and the `band` under it: the three are
    // placed as one stack (stackOn) in the room the screen's panels leave. Call before the
    // calculator is shown.
    void setDiagram(QWidget *diagram, int band);

    void FormActivate();

    // Fills the screen: full-screen where a window manager honours the request, and by
    // its own geometry where there is none.
    void showMaximized();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    QPaintEngine *paintEngine() const override;
    void closeEvent(QCloseEvent *event) override;

private:
    void setServerBackground();
    void keepCalculatorOffTaskBar();
    void watchScreen(QScreen *screen);
    void followScreen();
    void centreCalculator();
    QPoint centredPosition() const;
    Stack stack() const;

    QWidget *m_calculator = nullptr;
    QWidget *m_diagram = nullptr;
    int m_band = 0;
    bool m_paintedByServer = false;
    bool m_calculatorPlaced = false;
    int m_centringsLeft = 0;
    QMetaObject::Connection m_screenGeometry;
    QMetaObject::Connection m_screenRoom;
};

} // namespace app
