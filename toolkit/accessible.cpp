#include "toolkit/accessible.h"

#include "toolkit/announcer.h"
#include "toolkit/edit.h"
#include "toolkit/form.h"
#include "toolkit/picture.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QVariant>

#include <algorithm>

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

// A field as Qt's own line edit presents it, reading alike: name, description, text, caret,
// selection, the read-only state. What differs is writing. An on-screen keyboard, dictation
// or a scripting tool writes through the accessibility bus, and Qt's line edit would simply
// set the text: letters into a number field, a new text into the computed one, no comma
// mended. Here every write is handed to the field's onWrite, where the window asks its
// calculator, which takes it as a paste or refuses it whole.
//
// A refused write changes nothing. It cannot say so: Qt's bus adaptor answers every
// EditableText call with success and its interface has no result to give. An assistive
// technology sees the refusal in the text, which stays as it was, and sees beforehand that
// the computed field is read-only.
class EditAccessible : public QAccessibleWidget,
                       public QAccessibleTextInterface,
                       public QAccessibleEditableTextInterface
{
public:
    explicit EditAccessible(Edit *edit) : QAccessibleWidget(edit, QAccessible::EditableText)
    {
        addControllingSignal(QStringLiteral("textChanged(QString)"));
        addControllingSignal(QStringLiteral("returnPressed()"));
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override
    {
        QString text;
        if (t == QAccessible::Value)
            text = edit()->text();
        return text.isEmpty() ? QAccessibleWidget::text(t) : text;
    }

    // The whole text at once, as some tools set a field's value.
    void setText(QAccessible::Text t, const QString &text) override
    {
        if (t == QAccessible::Value)
            write(0, characterCount(), text);
        else
            QAccessibleWidget::setText(t, text);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = true;      // as Qt reports a line edit, read-only or not
        state.readOnly = edit()->isReadOnly();
        state.selectableText = true;
        return state;
    }

    // Reading: the text, the caret and the one selection a line edit has.
    QString text(int start, int end) const override
    {
        return start > end ? QString() : edit()->text().mid(start, end - start);
    }
    int characterCount() const override { return int(edit()->text().size()); }
    int cursorPosition() const override { return edit()->cursorPosition(); }
    void setCursorPosition(int position) override { edit()->setCursorPosition(position); }
    int selectionCount() const override { return edit()->hasSelectedText() ? 1 : 0; }
    void selection(int index, int *start, int *end) const override
    {
        *start = *end = 0;
        if (index != 0)
            return;
        *start = edit()->selectionStart();     // -1 without a selection, as Qt says
        *end = *start + edit()->selectionLength();
    }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int index) override
    {
        if (index == 0)
            edit()->deselect();
    }
    void setSelection(int index, int start, int end) override
    {
        if (index == 0)
            edit()->setSelection(start, end - start);
    }
    // Offset -2 stands for the caret.
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int *start,
                             int *end) const override
    {
        return QAccessibleTextInterface::textBeforeOffset(caretIfAsked(offset), boundary, start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int *start,
                            int *end) const override
    {
        return QAccessibleTextInterface::textAfterOffset(caretIfAsked(offset), boundary, start, end);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int *start,
                         int *end) const override
    {
        return QAccessibleTextInterface::textAtOffset(caretIfAsked(offset), boundary, start, end);
    }
    // A character's box on the screen, measured from the caret's, which the field tells.
    QRect characterRect(int offset) const override
    {
        const QString character = text(offset, offset + 1);
        if (character.isEmpty())
            return {};
        const QFontMetrics metrics(edit()->font());
        const QRect caret = edit()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const int caretAt = cursorPosition();
        int x = caret.center().x();
        if (offset >= caretAt)
            x += metrics.horizontalAdvance(edit()->text().mid(caretAt, offset - caretAt));
        else
            x -= metrics.horizontalAdvance(edit()->text().mid(offset, caretAt - offset));
        const QRect box(x, caret.top(), metrics.horizontalAdvance(character), metrics.height());
        return box.translated(edit()->mapToGlobal(QPoint(0, 0)));
    }
    int offsetAtPoint(const QPoint &point) const override
    {
        return edit()->cursorPositionAt(edit()->mapFromGlobal(point));
    }
    void scrollToSubstring(int start, int end) override
    {
        edit()->setCursorPosition(end);
        edit()->setCursorPosition(start);
    }
    // Plain text: one run without attributes over the whole text. Qt's line edit reports an
    // empty run at each offset, and Orca, reading the line run by run, drops its last
    // character: "60" for 600.
    QString attributes(int offset, int *start, int *end) const override
    {
        Q_UNUSED(offset);
        *start = 0;
        *end = characterCount();
        return {};
    }

    // Writing: every write goes to the field's onWrite, whose window decides on it.
    void insertText(int offset, const QString &text) override { write(offset, offset, text); }
    void replaceText(int start, int end, const QString &text) override { write(start, end, text); }
    void deleteText(int start, int end) override
    {
        clamp(start, end);
        if (start != end)
            write(start, end, QString());
    }

private:
    Edit *edit() const { return static_cast<Edit *>(widget()); }
    int caretIfAsked(int offset) const { return offset == -2 ? cursorPosition() : offset; }

    void clamp(int &start, int &end) const
    {
        const int length = characterCount();
        if (end < 0 || end > length)
            end = length;       // -1 means the end of the text
        start = std::clamp(start, 0, end);
    }

    void write(int start, int end, const QString &text)
    {
        clamp(start, end);
        edit()->write(text, start, end - start);
    }
};

// The role Orca speaks when an object is shown, wherever the focus is. No name: the words
// are its label's, so that the reader says them once.
class AnnouncerAccessible : public QAccessibleWidget
{
public:
    explicit AnnouncerAccessible(Announcer *announcer)
        : QAccessibleWidget(announcer, QAccessible::Notification)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name || t == QAccessible::Description ? QString()
                                                                         : QAccessibleWidget::text(t);
    }
};

// The announcer's words. Screen readers read a notification's labels only while they are
// showing, and the announcer is never on screen: its label says it is.
class AnnouncementAccessible : public QAccessibleWidget
{
public:
    explicit AnnouncementAccessible(QLabel *label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? static_cast<QLabel *>(widget())->text() : QString();
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.invisible = false;
        state.offscreen = false;
        return state;
    }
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
    if (auto *edit = dynamic_cast<Edit *>(widget))
        return new EditAccessible(edit);
    if (auto *announcer = dynamic_cast<Announcer *>(widget))
        return new AnnouncerAccessible(announcer);
    if (auto *label = qobject_cast<QLabel *>(widget); label && dynamic_cast<Announcer *>(label->parentWidget()))
        return new AnnouncementAccessible(label);
    return nullptr;     // Qt's own interface for its widgets
}

} // namespace

// When a window becomes active, Qt reports the control that has the focus in it as it moves
// the focus there, but not when that control had the focus already: then Orca takes the
// window itself as the focus, and on the first Tab finds the focus already in the next
// control and moves there without a word. Reporting the focused control once the activation
// has been reported, where Qt did not, lets it say where the pupil is.
//
// Once per activation, however: Qt hands a window's activation on to every visible widget
// in it, some fifty here, and a report for each would be fifty focus events for the same
// control. Orca works through every event it receives, some sixty bus calls each, before it
// says a word, so a flood of them kept it silent for seconds.
class FocusAfterActivation : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::WindowActivate && watched->isWidgetType()
            && static_cast<QWidget *>(watched)->isWindow() && QAccessible::isActive() && !m_pending) {
            m_pending = true;
            m_focusMoved = false;
            QMetaObject::invokeMethod(this, &FocusAfterActivation::reportFocus, Qt::QueuedConnection);
        } else if (event->type() == QEvent::FocusIn) {
            m_focusMoved = true;    // Qt reports a focus it moves
        }
        return false;
    }

private:
    bool m_pending = false;     // a report is on its way: later activations share it
    bool m_focusMoved = false;  // since the activation

    void reportFocus()
    {
        m_pending = false;
        if (m_focusMoved)
            return;
        if (QWidget *focused = QApplication::focusWidget(); focused && QAccessible::isActive()) {
            QAccessibleEvent focus(focused, QAccessible::Focus);
            QAccessible::updateAccessibility(&focus);
        }
    }
};

// After QApplication has installed Qt's own factory: Qt asks the factories last installed
// first, and its own would take every plain QWidget.
void installAccessibility()
{
    static bool installed = false;
    if (!installed) {
        installed = true;
        QAccessible::installFactory(factory);
        if (QCoreApplication *app = QCoreApplication::instance())
            app->installEventFilter(new FocusAfterActivation(app));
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
