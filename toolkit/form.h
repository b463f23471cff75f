#pragma once

#include "toolkit/host.h"

#include <QWidget>

#include <functional>
#include <vector>

namespace toolkit {

// A borderless top-level window with the design's named events: onActivate each time it
// becomes the active window, onCloseQuery when anything asks it to close (the window
// manager's close button, Alt+F4). Without an onCloseQuery handler the window closes.
class Form : public QWidget
{
public:
    Form(Host &host, QWidget *parent = nullptr);

    std::function<void(Form &sender)> onActivate;
    std::function<void(Form &sender, bool &canClose)> onCloseQuery;

    void setColor(const QColor &color);
    QColor color() const;

    // The order Tab walks.
    void setTabOrder(const std::vector<QWidget *> &order);

    Host &host() const { return m_host; }

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    Host &m_host;
};

} // namespace toolkit
