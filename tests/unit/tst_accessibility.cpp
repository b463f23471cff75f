// The calculator as a screen reader meets it: the window's accessible tree walked from the
// top the way the accessibility bus walks it, with the names, roles, states and actions an
// assistive technology reads and uses.
#include "toolkit/accessible.h"
#include "toolkit/announcer.h"
#include "toolkit/host.h"
#include "ui/Main.h"

#include <QAccessible>
#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QTest>
#include <QTimer>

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

// The events the window reports to assistive technologies, in order, while a test records.
struct Reported {
    QObject *object;
    QAccessible::Event type;
};
QList<Reported> g_reported;

void record(QAccessibleEvent *event)
{
    g_reported.append({event->object(), event->type()});
}

QList<QAccessible::Event> reportedFor(const QObject *object)
{
    QList<QAccessible::Event> types;
    for (const Reported &r : g_reported) {
        if (r.object == object)
            types << r.type;
    }
    return types;
}

} // namespace

class TestAccessibility : public QObject
{
    Q_OBJECT

private slots:
    // First: the first window of the process, made while accessibility is on, must already
    // be a window to assistive technologies (a later one finds our interfaces installed).
    void theFirstCalculatorIsAWindow();
    void initTestCase();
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
    void fieldsReadAsQtsOwnLineEdit_data();
    void fieldsReadAsQtsOwnLineEdit();
    void writesGoThroughTheForm_data();
    void writesGoThroughTheForm();
    void enteringAFieldReportsTheFocusFirst();
    void activationReportsTheFocusOnce();
    void resultIsAnnouncedOnceTypingPauses();
    void pressingTheCloseGlyphEndsTheProgram();

private:
    QAccessibleInterface *window() const { return QAccessible::queryAccessibleInterface(m_form.get()); }
    QAccessibleInterface *control(const QString &objectName) const;

    toolkit::Host m_host;
    int m_plays = 0;
    int m_stops = 0;
    std::unique_ptr<TForm1> m_form;
};

void TestAccessibility::initTestCase()
{
    // What the accessibility bus would receive, without a bus.
    QAccessible::installUpdateHandler(record);
    QAccessible::setActive(true);
}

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

void TestAccessibility::theFirstCalculatorIsAWindow()
{
    QCOMPARE(window()->role(), QAccessible::Window);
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

// Everything a screen reader reads of a field, side by side with Qt's own line edit in the
// same state: the field's own interface must not change what is heard.
void TestAccessibility::fieldsReadAsQtsOwnLineEdit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("selectionStart");   // -1: no selection, the caret at `caret`
    QTest::addColumn<int>("selectionLength");
    QTest::addColumn<int>("caret");
    QTest::addColumn<bool>("readOnly");
    QTest::newRow("empty") << "" << -1 << 0 << 0 << false;
    QTest::newRow("caret inside") << "312.5" << -1 << 0 << 2 << false;
    QTest::newRow("caret at the end") << "600" << -1 << 0 << 3 << false;
    QTest::newRow("selection") << "312.5" << 1 << 3 << 0 << false;
    QTest::newRow("read-only result") << "40,00" << -1 << 0 << 0 << true;
    QTest::newRow("read-only, all selected") << "CHYBA" << 0 << 5 << 0 << true;
}

void TestAccessibility::fieldsReadAsQtsOwnLineEdit()
{
    QFETCH(QString, text);
    QFETCH(int, selectionStart);
    QFETCH(int, selectionLength);
    QFETCH(int, caret);
    QFETCH(bool, readOnly);

    // A field of the layer on its own: the window's fields show only what its form holds.
    toolkit::Edit field(m_host, m_form.get());
    toolkit::Edit *ours = &field;
    ours->setGeometry(m_form->txtT2->geometry());
    ours->setFont(m_form->txtT2->font());
    ours->setAccessibleName(m_form->txtT2->accessibleName());
    ours->setAccessibleDescription(m_form->txtT2->accessibleDescription());
    ours->show();
    QLineEdit qts(m_form.get());
    qts.setGeometry(ours->geometry());
    qts.setFont(ours->font());
    qts.setAccessibleName(ours->accessibleName());
    qts.setAccessibleDescription(ours->accessibleDescription());
    qts.show();
    for (QLineEdit *edit : {static_cast<QLineEdit *>(ours), &qts}) {
        edit->setReadOnly(readOnly);
        edit->setText(text);
        if (selectionStart >= 0)
            edit->setSelection(selectionStart, selectionLength);
        else
            edit->setCursorPosition(caret);
    }
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(ours);
    QAccessibleInterface *b = QAccessible::queryAccessibleInterface(&qts);
    QVERIFY(a->textInterface() && a->editableTextInterface());
    QCOMPARE(a->role(), b->role());
    for (QAccessible::Text t : {QAccessible::Name, QAccessible::Description, QAccessible::Value})
        QCOMPARE(a->text(t), b->text(t));
    const QAccessible::State sa = a->state(), sb = b->state();
    QCOMPARE(bool(sa.readOnly), bool(sb.readOnly));
    QCOMPARE(bool(sa.editable), bool(sb.editable));
    QCOMPARE(bool(sa.selectableText), bool(sb.selectableText));
    QCOMPARE(bool(sa.focusable), bool(sb.focusable));
    QCOMPARE(bool(sa.invisible), bool(sb.invisible));

    QAccessibleTextInterface *ta = a->textInterface(), *tb = b->textInterface();
    QCOMPARE(ta->characterCount(), tb->characterCount());
    QCOMPARE(ta->text(0, ta->characterCount()), tb->text(0, tb->characterCount()));
    QCOMPARE(ta->cursorPosition(), tb->cursorPosition());
    QCOMPARE(ta->selectionCount(), tb->selectionCount());
    int startA = -9, endA = -9, startB = -9, endB = -9;
    ta->selection(0, &startA, &endA);
    tb->selection(0, &startB, &endB);
    QCOMPARE(startA, startB);
    QCOMPARE(endA, endB);
    // Offsets inside the text only: Qt's own search loops forever at its end.
    QList<int> offsets = {-2};
    for (int offset = 0; offset < text.size(); offset += 2)
        offsets << offset;
    if (ta->cursorPosition() >= text.size())
        offsets.removeFirst();
    for (auto boundary : {QAccessible::CharBoundary, QAccessible::WordBoundary, QAccessible::LineBoundary}) {
        for (int offset : offsets) {
            startA = endA = startB = endB = -9;
            QCOMPARE(ta->textAtOffset(offset, boundary, &startA, &endA),
                     tb->textAtOffset(offset, boundary, &startB, &endB));
            QCOMPARE(startA, startB);
            QCOMPARE(endA, endB);
        }
    }
    // One run without attributes over the whole text, from any offset. (Qt's own line edit
    // reports an empty run at each offset, and Orca reads "60" of "600".)
    for (int offset = 0; offset < text.size(); ++offset) {
        startA = endA = -9;
        QVERIFY(ta->attributes(offset, &startA, &endA).isEmpty());
        QCOMPARE(startA, 0);
        QCOMPARE(endA, text.size());
    }

    // Where a character stands, within a pixel or two of where Qt measures it.
    for (int offset = 0; offset < ta->characterCount(); ++offset) {
        const QRect ra = ta->characterRect(offset);
        const QRect rb = tb->characterRect(offset).translated(ours->mapToGlobal(QPoint()) - qts.mapToGlobal(QPoint()));
        QVERIFY2(qAbs(ra.x() - rb.x()) <= 2 && ra.width() == rb.width(), qPrintable(QString::number(offset)));
    }
}

// Every write an assistive technology makes goes the way a pupil's own edits go: through the
// paste (comma mended, recalculated) or the Delete key. Letters and the computed field refuse.
// The fields hold T₁ 500 and T₂ 300 (η 40.00) before each write.
void TestAccessibility::writesGoThroughTheForm_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("write");     // set (whole text), value, insert, replace, delete
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("t1");
    QTest::addColumn<QString>("t2");
    QTest::addColumn<QString>("e");

    QTest::newRow("computed field refuses letters") << "txtE" << "set" << 0 << 0 << "abc" << "500" << "300" << "40.00";
    QTest::newRow("computed field refuses digits") << "txtE" << "set" << 0 << 0 << "12" << "500" << "300" << "40.00";
    QTest::newRow("computed field refuses its value") << "txtE" << "value" << 0 << 0 << "12" << "500" << "300" << "40.00";
    QTest::newRow("computed field refuses a deletion") << "txtE" << "delete" << 0 << 5 << "" << "500" << "300" << "40.00";
    QTest::newRow("no letters into T1") << "txtT1" << "set" << 0 << 0 << "abc" << "500" << "300" << "40.00";
    QTest::newRow("no letter inserted into T2") << "txtT2" << "insert" << 1 << 0 << "z" << "500" << "300" << "40.00";
    QTest::newRow("no exponent either") << "txtT1" << "set" << 0 << 0 << "6e2" << "500" << "300" << "40.00";
    QTest::newRow("digits set are recalculated") << "txtT1" << "set" << 0 << 0 << "600" << "600" << "300" << "50.00";
    QTest::newRow("a comma is mended") << "txtT2" << "set" << 0 << 0 << "93,73" << "500" << "93.73" << "81.25";
    QTest::newRow("the value set as a whole") << "txtT2" << "value" << 0 << 0 << "250" << "500" << "250" << "50.00";
    QTest::newRow("inserted at an offset") << "txtT1" << "insert" << 0 << 0 << "1" << "1500" << "300" << "80.00";
    QTest::newRow("a range replaced") << "txtT1" << "replace" << 0 << 1 << "6" << "600" << "300" << "50.00";
    QTest::newRow("deleting all empties the result") << "txtT2" << "delete" << 0 << 3 << "" << "500" << "" << "";
    QTest::newRow("deleting a digit recalculates") << "txtT2" << "delete" << 2 << 3 << "" << "500" << "30" << "94.00";
    QTest::newRow("setting nothing empties") << "txtT1" << "set" << 0 << 0 << "" << "" << "300" << "";
}

void TestAccessibility::writesGoThroughTheForm()
{
    QFETCH(QString, field);
    QFETCH(QString, write);
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(QString, text);
    QFETCH(QString, t1);
    QFETCH(QString, t2);
    QFETCH(QString, e);

    m_form->txtT1->setFocus();
    QTest::keyClicks(m_form->txtT1, "500");
    m_form->txtT2->setFocus();
    QTest::keyClicks(m_form->txtT2, "300");
    QCOMPARE(m_form->txtE->text(), QStringLiteral("40.00"));

    QAccessibleInterface *iface = control(field);
    QAccessibleEditableTextInterface *editable = iface->editableTextInterface();
    QVERIFY(editable);
    if (write == "set")     // what the bus's SetTextContents does
        editable->replaceText(0, iface->textInterface()->characterCount(), text);
    else if (write == "value")
        iface->setText(QAccessible::Value, text);
    else if (write == "insert")
        editable->insertText(start, text);
    else if (write == "replace")
        editable->replaceText(start, end, text);
    else
        editable->deleteText(start, end);

    QCOMPARE(m_form->txtT1->text(), t1);
    QCOMPARE(m_form->txtT2->text(), t2);
    QCOMPARE(m_form->txtE->text(), e);
}

// Qt reports the focus after the line edit's own focus handling, which has already reported
// the caret and the selection; Orca then stays silent about the field. The field reports the
// focus before anything else.
void TestAccessibility::enteringAFieldReportsTheFocusFirst()
{
    if (!QAccessible::isActive())
        QSKIP("Qt reports nothing on this platform; tests/orca runs this on X");
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    m_form->txtT1->setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(m_form->txtT1, "600");
    QTest::keyClicks(m_form->txtT2, "300");
    for (Qt::FocusReason reason : {Qt::TabFocusReason, Qt::BacktabFocusReason, Qt::MouseFocusReason}) {
        for (toolkit::Edit *field : {m_form->txtT2, m_form->txtT1}) {
            g_reported.clear();
            field->setFocus(reason);
            const QList<QAccessible::Event> events = reportedFor(field);
            QVERIFY2(!events.isEmpty(), qPrintable(field->objectName()));
            QCOMPARE(events.first(), QAccessible::Focus);
        }
    }
}

// When the window becomes active, the control that has the focus is reported, and once: a
// screen reader works through every event before it speaks, so a report for each of the
// window's widgets would hold back its first words by seconds. So it is on the window's
// first activation, and when the pupil comes back to it from another window.
void TestAccessibility::activationReportsTheFocusOnce()
{
    if (!QAccessible::isActive())
        QSKIP("Qt reports nothing on this platform; tests/orca runs this on X");
    const auto focusReports = [] {
        QList<QObject *> reported;
        for (const Reported &r : g_reported) {
            if (r.type == QAccessible::Focus)
                reported << r.object;
        }
        return reported;
    };
    const auto activate = [](QWidget *window) {
        g_reported.clear();
        window->activateWindow();
        const bool active = QTest::qWaitForWindowActive(window);
        QCoreApplication::sendPostedEvents();   // a report of ours waits for the activation
        return active;
    };

    TForm1 fresh(m_host);
    fresh.show();
    QVERIFY(activate(&fresh));
    QCOMPARE(focusReports(), QList<QObject *>{fresh.chkT1T2});

    QWidget elsewhere;
    elsewhere.setGeometry(0, 0, 100, 100);
    elsewhere.show();
    QVERIFY(activate(&elsewhere));
    QVERIFY(activate(&fresh));
    QCOMPARE(focusReports(), QList<QObject *>{fresh.chkT1T2});
}

// The result is said after typing pauses, once, in the core's words, and the focus stays.
void TestAccessibility::resultIsAnnouncedOnceTypingPauses()
{
    auto *announcer = dynamic_cast<toolkit::Announcer *>(m_form->findChild<QWidget *>("announcer"));
    QVERIFY(announcer);
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(announcer);
    QCOMPARE(iface->role(), QAccessible::Notification);
    QVERIFY(iface->text(QAccessible::Name).isEmpty());
    QVERIFY(!announcer->isVisible());
    QVERIFY(!iface->state().focusable);

    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    g_reported.clear();
    m_form->txtT1->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(m_form->txtT1, "600");
    m_form->txtT2->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(m_form->txtT2, "300");
    const QString point = QLocale::system().decimalPoint();
    const QString words = QStringLiteral("Účinnost 50") + point + QStringLiteral("00 %");
    QTRY_COMPARE(announcer->words(), words);
    QCOMPARE(QApplication::focusWidget(), m_form->txtT2);

    // The words are the label's, the one child, which says it is showing.
    QCOMPARE(iface->childCount(), 1);
    QCOMPARE(iface->child(0)->text(QAccessible::Name), words);
    QVERIFY(!iface->child(0)->state().invisible);
    if (!QAccessible::isActive())
        QSKIP("Qt reports nothing on this platform; tests/orca runs the rest on X");
    const int shown = reportedFor(announcer).count(QAccessible::ObjectShow);
    QVERIFY(shown >= 1);

    // A pause with the result unchanged says nothing again.
    auto *pause = m_form->findChild<QTimer *>(QStringLiteral("announcementPause"));
    QVERIFY(pause);
    QTest::keyClick(m_form->txtT2, Qt::Key_Home);
    pause->start();
    QTRY_VERIFY(!pause->isActive());
    QCOMPARE(reportedFor(announcer).count(QAccessible::ObjectShow), shown);

    // A new result is said in its turn.
    QTest::keyClick(m_form->txtT2, Qt::Key_End);
    QTest::keyClick(m_form->txtT2, Qt::Key_Backspace);
    QTRY_COMPARE(announcer->words(), QStringLiteral("Účinnost 95") + point + QStringLiteral("00 %"));
}

// Last: the handler leaves the event loop as the real program does.
void TestAccessibility::pressingTheCloseGlyphEndsTheProgram()
{
    control("Image5")->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QVERIFY(!m_form->isVisible());
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
