#pragma once

#include "toolkit/host.h"

#include <QPushButton>

#include <functional>

namespace toolkit {

// A push button with words on it and one named event: onClick, run through the layer's
// handler door on a click, Space or Enter on the focused button.
class Button : public QPushButton
{
public:
    Button(Host &host, QWidget *parent);

    std::function<void(Button &sender)> onClick;

private:
    Host &m_host;
};

} // namespace toolkit
