// The calculator as a screen reader meets it: the window's accessible tree walked from the
// top the way the accessibility bus walks it, with the names, roles, states and actions an
// assistive technology reads and uses.
#include "toolkit/accessible.h"
#include "toolkit/host.h"
#include "ui/Main.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QTest>

#include <memory>

using ui::TForm1;

namespace {

QList<QAccessibleInterface *> childrenOf(QAccessibleInterface *parent)
{
    QList<QAccessibleInterface *> children;
    for (int i = 0; i < parent->childCount(); ++i)
        children << parent->child(i);
    return children;
}

} // namespace

class TestAccessibility : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void controlsReadAsTheyShould_data();
    void controlsReadAsTheyShould();
    void everyControlAPersonMeetsHasAName();
    void windowsAreAnnouncedByName();
    void captionsReadAsWholeFormulas();
    void captionClickAreasAreLeftOut();
    void pressActionRunsTheClickHandler_data();
    void pressActionRunsTheClickHandler();
    void readOnlyMovesWithTheVariant();
    void pressingTheCloseGlyphEndsTheProgram();

private:
    QAccessibleInterface *window() const { return QAccessible::queryAccessibleInterface(m_form.get()); }
    QAccessibleInterface *control(const QString &objectName) const;

    toolkit::Host m_host;
    int m_plays = 0;
    int m_stops = 0;
    std::unique_ptr<TForm1> m_form;
};

void TestAccessibility::init()
{
    m_plays = m_stops = 0;
    m_host.beep = [] {};
    m_host.showError = [](QWidget *, const QString &message) { QFAIL(qPrintable(message)); };
    m_host.playSound = [this](QByteArrayView) { ++m_plays; };
    m_host.stopSound = [this] { ++m_stops; };
    m_form = std::make_unique<TForm1>(m_host);
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
}

void TestAccessibility::cleanup()
{
    m_form.reset();
}

// Found among the window's accessible children, not through the widget, so that a control
// an assistive technology cannot reach fails here.
QAccessibleInterface *TestAccessibility::control(const QString &objectName) const
{
    for (QAccessibleInterface *child : childrenOf(window())) {
        if (child && child->object() && child->object()->objectName() == objectName)
            return child;
    }
    return nullptr;
}

void TestAccessibility::controlsReadAsTheyShould_data()
{
    QTest::addColumn<QString>("object");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<bool>("pressable");

    const int edit = QAccessible::EditableText, radio = QAccessible::RadioButton;
    const int button = QAccessible::Button, graphic = QAccessible::Graphic;
    QTest::newRow("heater field") << "txtT1" << edit << "T₁ – teplota ohřívače [K]" << false << false << false;
    QTest::newRow("cooler field") << "txtT2" << edit << "T₂ – teplota chladiče [K]" << false << false << false;
    QTest::newRow("computed field is read-only") << "txtE" << edit << "η – účinnost [%]" << true << false << false;
    QTest::newRow("first variant, checked") << "chkT1T2" << radio << "Známe T₁ a T₂" << false << true << false;
    QTest::newRow("second variant") << "chkT1E" << radio << "Známe T₁ a η" << false << false << false;
    QTest::newRow("third variant") << "chkT2E" << radio << "Známe T₂ a η" << false << false << false;
    QTest::newRow("play picture is a button") << "Image21" << button << "Přehrát komentář" << false << false << true;
    QTest::newRow("stop picture is a button") << "Image22" << button << "Zastavit komentář" << false << false << true;
    QTest::newRow("close glyph is a button") << "Image5" << button << "Zavřít" << false << false << true;
    QTest::newRow("title is a graphic, not pressable") << "Image1" << graphic << "Účinnost Carnotova stroje" << false << false << false;
}

void TestAccessibility::controlsReadAsTheyShould()
{
    QFETCH(QString, object);
    QFETCH(int, role);
    QFETCH(QString, name);
    QFETCH(bool, readOnly);
    QFETCH(bool, checked);
    QFETCH(bool, pressable);

    QAccessibleInterface *iface = control(object);
    QVERIFY2(iface, "reachable from the window");
    QCOMPARE(int(iface->role()), role);
    QCOMPARE(iface->text(QAccessible::Name), name);
    QCOMPARE(bool(iface->state().readOnly), readOnly);
    QCOMPARE(bool(iface->state().checked), checked);
    QVERIFY(!iface->state().invisible);
    if (role != QAccessible::Graphic)
        QVERIFY2(!iface->text(QAccessible::Description).isEmpty(), "says what it is for");
    const QAccessibleActionInterface *actions = iface->actionInterface();
    QCOMPARE(actions && actions->actionNames().contains(QAccessibleActionInterface::pressAction()),
             pressable);
}

void TestAccessibility::everyControlAPersonMeetsHasAName()
{
    const QList<QAccessible::Role> controlRoles = {QAccessible::Button, QAccessible::RadioButton,
                                                   QAccessible::EditableText, QAccessible::Graphic};
    int controls = 0;
    for (QAccessibleInterface *child : childrenOf(window())) {
        if (child->state().invisible)
            continue;
        if (controlRoles.contains(child->role()) || child->state().focusable) {
            ++controls;
            QVERIFY2(!child->text(QAccessible::Name).isEmpty(),
                     qPrintable(child->object()->objectName()));
        }
        QVERIFY2(child->role() != QAccessible::Client, "no nameless panel among the controls");
    }
    QCOMPARE(controls, 10);   // three fields, three variants, three picture buttons, the title
}

void TestAccessibility::windowsAreAnnouncedByName()
{
    QCOMPARE(window()->role(), QAccessible::Window);
    QCOMPARE(window()->text(QAccessible::Name), QStringLiteral("Účinnost Carnotova stroje"));

    // A window with no name of its own, as the backdrop, goes by the application's title.
    toolkit::Form plain(m_host);
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(&plain);
    QCOMPARE(iface->role(), QAccessible::Window);
    QVERIFY(!QGuiApplication::applicationDisplayName().isEmpty());
    QCOMPARE(iface->text(QAccessible::Name), QGuiApplication::applicationDisplayName());
}

// What flat review reads, in the window's order: each formula whole, no stray subscript
// digit or lone Greek letter between them.
void TestAccessibility::captionsReadAsWholeFormulas()
{
    QStringList read;
    for (QAccessibleInterface *child : childrenOf(window())) {
        if (child->role() == QAccessible::StaticText && !child->state().invisible)
            read << child->text(QAccessible::Name).trimmed();
    }
    const QStringList expected = {
        "Varianta",        "Známe T₁ a T₂", "Známe T₁ a η",
        "Známe T₂ a η",    "Podmínky pro vkládaná data:",
        "T₁ ∈ (0K; 4000K>", "T₂ ∈ (0K; T₁>", "η ∈ <0%; 100%)",
        "T₁ =",            "K",             "T₂ =",
        "K",               "η =",           "%",
        "Ohřívač T₁",      "Chladič T₂",    "Účinnost",
    };
    QCOMPARE(read, expected);
}

void TestAccessibility::captionClickAreasAreLeftOut()
{
    for (QWidget *area : {m_form->Image2, m_form->Image3, m_form->Image4}) {
        QVERIFY(toolkit::isAccessibleHidden(area));
        QAccessibleInterface *iface = control(area->objectName());
        QVERIFY(iface);
        QVERIFY(area->isVisible());   // still there for the mouse
        QVERIFY(iface->state().invisible);
        QVERIFY(!iface->state().focusable);
        QCOMPARE(iface->role(), QAccessible::NoRole);
        QVERIFY(iface->text(QAccessible::Name).isEmpty());
        QVERIFY(!iface->actionInterface() || iface->actionInterface()->actionNames().isEmpty());
    }
    // The hidden holders of the button pictures are reported invisible by Qt itself.
    QVERIFY(control("Kom")->state().invisible);
}

void TestAccessibility::pressActionRunsTheClickHandler_data()
{
    QTest::addColumn<QString>("object");
    QTest::addColumn<int>("plays");
    QTest::addColumn<int>("stops");
    QTest::newRow("play starts the commentary") << "Image21" << 1 << 0;
    QTest::newRow("stop stops it") << "Image22" << 0 << 1;
}

void TestAccessibility::pressActionRunsTheClickHandler()
{
    QFETCH(QString, object);
    QFETCH(int, plays);
    QFETCH(int, stops);
    control(object)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(m_plays, plays);
    QCOMPARE(m_stops, stops);
}

// The state is read on every query, which is when a screen reader reads it: as the focus
// comes to the field.
void TestAccessibility::readOnlyMovesWithTheVariant()
{
    QTest::mouseClick(m_form->chkT1E, Qt::LeftButton);
    QVERIFY(control("chkT1E")->state().checked);
    QVERIFY(!control("chkT1T2")->state().checked);
    QVERIFY(!control("txtT1")->state().readOnly);
    QVERIFY(control("txtT2")->state().readOnly);
    QVERIFY(!control("txtE")->state().readOnly);
}

// Last: the handler leaves the event loop as the real program does.
void TestAccessibility::pressingTheCloseGlyphEndsTheProgram()
{
    control("Image5")->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QVERIFY(!m_form->isVisible());
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
