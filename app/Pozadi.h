#pragma once

#include "toolkit/form.h"

namespace app {

// The black backdrop that fills the screen behind the calculator. It is the application's
// main window: whenever it becomes active it hands the front to the calculator, and
// closing it ends the application.
class TForm2 : public toolkit::Form
{
public:
    explicit TForm2(toolkit::Host &host);

    // The window that FormActivate brings to the front.
    void setCalculator(QWidget *calculator) { m_calculator = calculator; }

    void FormActivate();

    // Fills the screen: full-screen where a window manager honours the request, and by
    // its own geometry where there is none.
    void showMaximized();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *m_calculator = nullptr;
};

} // namespace app
