#pragma once

#include "toolkit/host.h"

#include <QRadioButton>

#include <functional>

namespace toolkit {

// A radio button of its window's one group. onClick runs only when the button becomes
// checked, after the group has unchecked the others. Only the checked button of the group
// is a tab stop. The arrow keys are the window's: onArrow gets -1 for Left and Up, +1 for
// Right and Down. A button that the keyboard moves the focus to becomes checked.
class RadioButton : public QRadioButton
{
public:
    RadioButton(Host &host, QWidget *parent);

    std::function<void(RadioButton &sender)> onClick;
    std::function<void(RadioButton &sender, int step)> onArrow;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    void updateTabStop(bool checked);

    Host &m_host;
};

} // namespace toolkit
