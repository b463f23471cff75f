#include "toolkit/accessible.h"

#include "toolkit/form.h"
#include "toolkit/picture.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QGuiApplication>
#include <QVariant>

namespace toolkit {

namespace {

constexpr char kHiddenProperty[] = "toolkit_accessibleHidden";

class PictureAccessible : public QAccessibleWidget
{
public:
    explicit PictureAccessible(TImage *image) : QAccessibleWidget(image) {}

    // Decided on every query: a handler assigned after the interface was made still counts.
    QAccessible::Role role() const override
    {
        return clickable() ? QAccessible::Button : QAccessible::Graphic;
    }

    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        if (clickable())
            names.prepend(QAccessibleActionInterface::pressAction());
        return names;
    }

    void doAction(const QString &actionName) override
    {
        if (actionName == QAccessibleActionInterface::pressAction() && clickable())
            image()->click();
        else
            QAccessibleWidget::doAction(actionName);
    }

private:
    TImage *image() const { return static_cast<TImage *>(widget()); }
    bool clickable() const { return bool(image()->onClick); }
};

// Qt sees a plain QWidget, and would report a nameless panel. A window is announced by its
// name when it becomes active; a window without one of its own (the backdrop) goes by the
// application's title, as its task-bar entry does.
class FormAccessible : public QAccessibleWidget
{
public:
    explicit FormAccessible(Form *form) : QAccessibleWidget(form, QAccessible::Window) {}

    QString text(QAccessible::Text t) const override
    {
        QString text = QAccessibleWidget::text(t);
        if (t == QAccessible::Name && text.isEmpty())
            text = QGuiApplication::applicationDisplayName();
        return text;
    }
};

// Still in the tree (Qt lists every child widget), but reported invisible, which is what
// screen readers skip, and with nothing to read or press.
class HiddenAccessible : public QAccessibleWidget
{
public:
    explicit HiddenAccessible(QWidget *widget) : QAccessibleWidget(widget, QAccessible::NoRole) {}

    QAccessible::State state() const override
    {
        QAccessible::State hidden = QAccessibleWidget::state();
        hidden.invisible = true;
        hidden.focusable = false;
        hidden.focused = false;
        return hidden;
    }
    QString text(QAccessible::Text) const override { return {}; }
    QStringList actionNames() const override { return {}; }
    void doAction(const QString &) override {}
    int childCount() const override { return 0; }
    QAccessibleInterface *child(int) const override { return nullptr; }
};

// Qt asks the factories with each class name from the most derived up. Our classes carry
// no meta-object of their own, so the name says little; the object itself decides.
QAccessibleInterface *factory(const QString &, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget)
        return nullptr;
    if (isAccessibleHidden(widget))
        return new HiddenAccessible(widget);
    if (auto *image = dynamic_cast<TImage *>(widget))
        return new PictureAccessible(image);
    if (auto *form = dynamic_cast<Form *>(widget); form && form->isWindow())
        return new FormAccessible(form);
    return nullptr;     // Qt's own interface for its widgets
}

} // namespace

// After QApplication has installed Qt's own factory: Qt asks the factories last installed
// first, and its own would take every plain QWidget.
void installAccessibility()
{
    static bool installed = false;
    if (!installed) {
        installed = true;
        QAccessible::installFactory(factory);
    }
}

void setAccessibleHidden(QWidget *widget)
{
    installAccessibility();
    widget->setProperty(kHiddenProperty, true);
    // Qt keeps the first interface it made for a widget; drop it so the next query sees
    // the mark.
    if (QAccessibleInterface *made = QAccessible::queryAccessibleInterface(widget))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

bool isAccessibleHidden(const QWidget *widget)
{
    return widget->property(kHiddenProperty).toBool();
}

} // namespace toolkit
