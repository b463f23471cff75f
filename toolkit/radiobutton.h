#pragma once

#include "toolkit/host.h"

#include <QRadioButton>

#include <functional>

namespace toolkit {

// A radio button of its window's one group. onClick runs only when the button becomes
// checked, after the group has unchecked the others. Only the checked button of the group
// is a tab stop. The arrow keys move the focus to the previous or next control of the
// window's tab order, wrapping around, and a button reached that way becomes checked.
class RadioButton : public QRadioButton
{
public:
    RadioButton(Host &host, QWidget *parent);

    std::function<void(RadioButton &sender)> onClick;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    void updateTabStop(bool checked);

    Host &m_host;
};

} // namespace toolkit
