// The diagram of the engine on the desktop, asked for with --diagram: the real calculator
// window with its diagram, typed into as a pupil types; what the diagram shows, what
// assistive technologies read of it, where it stands on screens of several sizes, and that
// without the option none of it exists.
#include "app/Pozadi.h"
#include "form/diagram.h"
#include "toolkit/host.h"
#include "ui/Diagram.h"
#include "ui/Main.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QScreen>
#include <QTest>

#include <memory>

using ui::TForm1;

namespace {

QList<QAccessible::Event> g_diagramEvents;
QObject *g_watched = nullptr;

void record(QAccessibleEvent *event)
{
    if (event->object() && event->object() == g_watched)
        g_diagramEvents.append(event->type());
}

QString qs(const std::u16string &text)
{
    return QString::fromStdU16String(text);
}

int countPixels(const QImage &image, const std::function<bool(QColor)> &match)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += match(image.pixelColor(x, y));
    return n;
}

QColor paint(form::Drawing::Paint p)
{
    const form::Rgb c = form::colour(p);
    return QColor(c.r, c.g, c.b);
}

} // namespace

class TestDiagram : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void withoutTheOptionNothingIsMade();
    void drawingFollowsEveryChangeOfTheForm();
    void descriptionFollowsTheResult();
    void screenshotAtProjectorSize();
    void repaintingWhatChangedLeavesTheWholePicture_data();
    void repaintingWhatChangedLeavesTheWholePicture();
    void neverTakesTheFocus();
    void stackFillsTheScreen_data();
    void stackFillsTheScreen();

private:
    void typeInto(toolkit::Edit *field, const QString &keys);

    toolkit::Host m_host;
    std::unique_ptr<TForm1> m_form;
};

void TestDiagram::initTestCase()
{
    QAccessible::installUpdateHandler(record);
    QAccessible::setActive(true);
}

void TestDiagram::init()
{
    m_host.beep = [] {};
    m_host.showError = [](QWidget *, const QString &message) { QFAIL(qPrintable(message)); };
    m_host.playSound = [](QByteArrayView) {};
    m_host.stopSound = [] {};
    m_form = std::make_unique<TForm1>(m_host);
    m_form->show();
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    g_diagramEvents.clear();
    g_watched = nullptr;
}

void TestDiagram::cleanup()
{
    g_watched = nullptr;
    m_form.reset();
}

void TestDiagram::typeInto(toolkit::Edit *field, const QString &keys)
{
    field->setFocus(Qt::MouseFocusReason);
    for (QChar key : keys)
        QTest::keyClick(field, key.toLatin1());
}

// The program as it is without the option: no diagram made by any event, no window beside
// the calculator, and the calculator's pixels the same as with the diagram shown.
void TestDiagram::withoutTheOptionNothingIsMade()
{
    typeInto(m_form->txtT1, "600");
    typeInto(m_form->txtT2, "300");
    QTest::mouseClick(m_form->chkT1E, Qt::LeftButton);
    typeInto(m_form->txtT1, "500");
    QVERIFY(!m_form->diagram());
    for (QWidget *child : m_form->findChildren<QWidget *>())
        QVERIFY2(!dynamic_cast<ui::Diagram *>(child), "no diagram among the calculator's children");
    for (QWidget *window : QApplication::topLevelWidgets())
        QVERIFY2(!dynamic_cast<ui::Diagram *>(window), "no diagram window");
    const QImage without = m_form->grab().toImage();

    m_form->showDiagram();
    QVERIFY(m_form->diagram());
    QTRY_VERIFY(m_form->diagram()->isVisible());
    QCOMPARE(m_form->grab().toImage(), without);
}

// Every change of the form, keys, a variant switch, a paste, reaches the diagram with the
// form's own drawing; a keystroke that changes nothing leaves it alone.
void TestDiagram::drawingFollowsEveryChangeOfTheForm()
{
    m_form->showDiagram();
    ui::Diagram *diagram = m_form->diagram();
    const auto drawn = [&] {
        const form::Drawing expected = form::draw(form::diagram(m_form->calculator()));
        return diagram->drawing().shapes == expected.shapes && diagram->drawing().labels == expected.labels
               && diagram->drawing().description == expected.description;
    };
    QVERIFY(drawn());
    m_form->txtT1->setFocus(Qt::MouseFocusReason);
    for (char key : QByteArray("600")) {
        QTest::keyClick(m_form->txtT1, key);
        QVERIFY(drawn());
    }
    m_form->txtT2->setFocus(Qt::MouseFocusReason);
    for (char key : QByteArray("300")) {
        QTest::keyClick(m_form->txtT2, key);
        QVERIFY(drawn());
    }
    QVERIFY(diagram->drawing().shapes.size() > 8);   // the split is drawn
    QTest::keyClick(m_form->txtT2, Qt::Key_Backspace);
    QVERIFY(drawn());
    QTest::mouseClick(m_form->chkT2E, Qt::LeftButton);
    QVERIFY(drawn());
    m_form->txtT2->setFocus(Qt::MouseFocusReason);
    m_form->txtT2->onPaste(*m_form->txtT2, QStringLiteral("300"), 0, 0);
    typeInto(m_form->txtE, "40");
    QVERIFY(drawn());
    QCOMPARE(m_form->txtT1->text(), QStringLiteral("500.00"));
    QVERIFY(diagram->drawing().labels.size() > 8);
}

// An assistive technology finds one image named "Diagram" among the program's windows,
// described by the split in words, with the result field's own digits; each new result
// reports a new description, a keystroke that leaves it says nothing.
void TestDiagram::descriptionFollowsTheResult()
{
    m_form->showDiagram();
    ui::Diagram *diagram = m_form->diagram();
    g_watched = diagram;
    QAccessibleInterface *iface = nullptr;
    QAccessibleInterface *application = QAccessible::queryAccessibleInterface(qApp);
    for (int i = 0; i < application->childCount(); ++i) {
        if (application->child(i)->object() == diagram)
            iface = application->child(i);
    }
    QVERIFY2(iface, "the diagram is among the program's windows");
    QCOMPARE(iface->role(), QAccessible::Graphic);
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Diagram"));
    QCOMPARE(iface->childCount(), 0);
    QVERIFY(!iface->state().focusable);
    const QString before = iface->text(QAccessible::Description);
    QVERIFY(!before.isEmpty());   // why there is no split yet

    const QString sentence = QStringLiteral("η = %1 %. Z tepla Q₁ odebraného ohřívači se %1 % mění v práci W a %2 % "
                                            "odchází do chladiče jako teplo Q₂");
    const QString point = QLocale::system().decimalPoint();
    const auto shown = [&](const char *number) { return QString::fromLatin1(number).replace(u'.', point); };
    // Qt tells assistive technologies of a change only where it has a bridge to them: on X,
    // where tests/orca runs this test again, not on the offscreen platform.
    const bool reported = QAccessible::isActive();
    typeInto(m_form->txtT1, "600");
    m_form->txtT2->setFocus(Qt::MouseFocusReason);
    struct Step {
        char key;
        const char *result;
        const char *rest;
    };
    for (const Step &step : {Step{'3', "99.50", "0.50"}, Step{'0', "95.00", "5.00"}, Step{'0', "50.00", "50.00"}}) {
        g_diagramEvents.clear();
        QTest::keyClick(m_form->txtT2, step.key);
        QCOMPARE(m_form->txtE->text(), shown(step.result));
        QCOMPARE(iface->text(QAccessible::Description), sentence.arg(shown(step.result), shown(step.rest)));
        if (reported)
            QCOMPARE(g_diagramEvents.count(QAccessible::DescriptionChanged), 1);
    }
    g_diagramEvents.clear();
    QTest::keyClick(m_form->txtT2, Qt::Key_Home);   // the caret moves, the form stays
    if (reported)
        QCOMPARE(g_diagramEvents.count(QAccessible::DescriptionChanged), 0);
    m_form->txtT1->setFocus(Qt::MouseFocusReason);
    m_form->txtT1->selectAll();
    QTest::keyClick(m_form->txtT1, Qt::Key_Delete);
    QCOMPARE(iface->text(QAccessible::Description), qs(form::diagram(m_form->calculator()).reason));
    const int reportedOnDelete = g_diagramEvents.count(QAccessible::DescriptionChanged);

    // In the other variants the description starts with the temperature the pupil asked for.
    QTest::mouseClick(m_form->chkT1E, Qt::LeftButton);
    typeInto(m_form->txtT1, "400");
    typeInto(m_form->txtE, "25");
    QCOMPARE(iface->text(QAccessible::Description),
             QStringLiteral("T₂ = %1 K. Z tepla Q₁ odebraného ohřívači se 25 % mění v práci W a 75 % odchází do "
                            "chladiče jako teplo Q₂").arg(shown("300.00")));
    QTest::mouseClick(m_form->chkT2E, Qt::LeftButton);
    typeInto(m_form->txtT2, "300");
    typeInto(m_form->txtE, "40");
    QVERIFY2(iface->text(QAccessible::Description).startsWith(QStringLiteral("T₁ = %1 K. ").arg(shown("500.00"))),
             qPrintable(iface->text(QAccessible::Description)));
    if (!reported)
        QSKIP("Qt reports no events on this platform; tests/orca runs this test on X");
    QCOMPARE(reportedOnDelete, 1);
}

// The diagram as a projector shows it, twice its own size. The PNG is left in the temporary
// folder for a person to look at; the test checks what a glance would: the black, the work
// and the waste in their colours in proportion, the words in white.
void TestDiagram::screenshotAtProjectorSize()
{
    m_form->showDiagram();
    typeInto(m_form->txtT1, "800");
    typeInto(m_form->txtT2, "200");   // 75 % becomes work
    ui::Diagram *diagram = m_form->diagram();
    diagram->resize(2 * form::Drawing::kWidth, 2 * form::Drawing::kHeight);
    const QImage shot = diagram->grab().toImage();
    const QString file = QDir::temp().filePath(QStringLiteral("carnot-diagram.png"));
    QVERIFY(shot.save(file));
    qInfo("the diagram at twice its size: %s", qPrintable(file));

    QCOMPARE(shot.size(), QSize(1376, 528));
    QCOMPARE(shot.pixelColor(4, 4), QColor(Qt::black));
    QCOMPARE(shot.pixelColor(1370, 520), QColor(Qt::black));
    const auto near = [](QColor want) {
        return [want](QColor c) {
            return qAbs(c.red() - want.red()) < 8 && qAbs(c.green() - want.green()) < 8 && qAbs(c.blue() - want.blue()) < 8;
        };
    };
    const int work = countPixels(shot, near(paint(form::Drawing::Paint::Work)));
    const int waste = countPixels(shot, near(paint(form::Drawing::Paint::Waste)));
    const int heat = countPixels(shot, near(paint(form::Drawing::Paint::Heat)));
    const int white = countPixels(shot, [](QColor c) { return qGray(c.rgb()) > 230; });
    QVERIFY2(heat > 40000, qPrintable(QString::number(heat)));   // Q₁: 130 x 100 units, times four
    // W and Q₂ as three to one, in the cycle and in the flow alike; their labels and arrows
    // take a little from the one and add to the other.
    const double ratio = double(work) / waste;
    QVERIFY2(ratio > 2.2 && ratio < 3.8, qPrintable(QStringLiteral("%1 / %2").arg(work).arg(waste)));
    QVERIFY2(white > 3000, qPrintable(QString::number(white)));
    // The formula along the bottom, in the middle.
    const QImage formula = shot.copy(0, 470, 1376, 58);
    QVERIFY(countPixels(formula.copy(0, 0, 200, 58), [](QColor c) { return qGray(c.rgb()) > 128; }) == 0);
    QVERIFY(countPixels(formula.copy(400, 0, 576, 58), [](QColor c) { return qGray(c.rgb()) > 128; }) > 300);
}

// A keystroke repaints only what changed: after each, what the window shows is what a paint
// of the whole diagram gives. On the large screen the words are above Qt's usual glyph size.
void TestDiagram::repaintingWhatChangedLeavesTheWholePicture_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("1920 x 1080") << QSize(1646, 631);
    QTest::newRow("3840 x 2160") << QSize(3292, 1262);
}

void TestDiagram::repaintingWhatChangedLeavesTheWholePicture()
{
    QFETCH(QSize, size);
    m_form->showDiagram();
    ui::Diagram *diagram = m_form->diagram();
    diagram->resize(size);
    QTRY_VERIFY(diagram->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(diagram));
    diagram->repaint();
    const auto shown = [&] {
        QCoreApplication::sendPostedEvents(diagram, QEvent::UpdateRequest);
        return diagram->screen()->grabWindow(diagram->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    };
    const auto whole = [&] { return diagram->grab().toImage().convertToFormat(QImage::Format_RGB32); };
    QVERIFY(!shown().isNull());
    int keystrokes = 0;
    const auto typeAndCompare = [&](toolkit::Edit *field, const QString &keys) {
        field->setFocus(Qt::MouseFocusReason);
        for (QChar key : keys) {
            QTest::keyClick(field, key.toLatin1());
            ++keystrokes;
            QVERIFY2(shown() == whole(), qPrintable(QStringLiteral("after keystroke %1").arg(keystrokes)));
        }
    };
    typeAndCompare(m_form->txtT1, "4000");
    typeAndCompare(m_form->txtT2, "39999");
    m_form->txtT2->selectAll();
    QTest::keyClick(m_form->txtT2, Qt::Key_Backspace);
    QCOMPARE(shown(), whole());
    typeAndCompare(m_form->txtT2, "1");
    QTest::mouseClick(m_form->chkT1E, Qt::LeftButton);
    QCOMPARE(shown(), whole());
    typeAndCompare(m_form->txtT1, "600");
    typeAndCompare(m_form->txtE, "99.99");
}

// Shown without a window manager's say: the calculator stays the active window and keeps
// the focus, and the diagram neither accepts it nor any click.
void TestDiagram::neverTakesTheFocus()
{
    m_form->txtT1->setFocus(Qt::MouseFocusReason);
    m_form->showDiagram();
    ui::Diagram *diagram = m_form->diagram();
    QTRY_VERIFY(diagram->isVisible());
    QVERIFY(diagram->isWindow());
    QVERIFY(diagram->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    QVERIFY(diagram->windowFlags().testFlag(Qt::WindowTransparentForInput));
    QCOMPARE(diagram->focusPolicy(), Qt::NoFocus);
    QCOMPARE(QApplication::activeWindow(), m_form.get());
    QCOMPARE(QApplication::focusWidget(), m_form->txtT1);
    typeInto(m_form->txtT1, "6");
    QCOMPARE(QApplication::activeWindow(), m_form.get());
    QCOMPARE(m_form->txtT1->text(), QStringLiteral("6"));
}

// Where the backdrop puts the calculator and the diagram. Without a diagram the calculator
// alone is centred, as always; with one, the three stand centred as one stack, the diagram
// in its own proportions and as large as one of the screen's sides allows, inside the
// margin.
void TestDiagram::stackFillsTheScreen_data()
{
    QTest::addColumn<QRect>("screen");
    QTest::newRow("1024x768") << QRect(0, 0, 1024, 768);
    QTest::newRow("1280x800 projector") << QRect(0, 0, 1280, 800);
    QTest::newRow("1280x1024") << QRect(0, 0, 1280, 1024);
    QTest::newRow("1920x1080") << QRect(0, 0, 1920, 1080);
    QTest::newRow("3840x2160") << QRect(0, 0, 3840, 2160);
    QTest::newRow("second screen, right of the first") << QRect(1920, 0, 1280, 1024);
    QTest::newRow("portrait") << QRect(0, 0, 1080, 1920);
}

void TestDiagram::stackFillsTheScreen()
{
    QFETCH(QRect, screen);
    const QSize calculator(TForm1::ClientWidth, TForm1::ClientHeight);
    const QSize units(form::Drawing::kWidth, form::Drawing::kHeight);
    const int band = form::band(form::Face::Desktop).height;

    const app::Stack alone = app::stackOn(screen, calculator, band, false);
    QCOMPARE(alone.calculator, screen.topLeft() + QPoint((screen.width() - 688) / 2, (screen.height() - 376) / 2));
    QVERIFY(alone.diagram.isEmpty());

    const app::Stack stack = app::stackOn(screen, calculator, band, true);
    const QRect panel(stack.calculator, calculator);
    const QRect diagram = stack.diagram;
    QVERIFY(screen.contains(panel));
    QVERIFY(screen.contains(diagram));
    QCOMPARE(diagram.top(), panel.bottom() + 1 + band);
    // Centred: the stack as a whole, each part across.
    QVERIFY(qAbs((panel.left() - screen.left()) - (screen.right() - panel.right())) <= 1);
    QVERIFY(qAbs((diagram.left() - screen.left()) - (screen.right() - diagram.right())) <= 1);
    QVERIFY(qAbs((panel.top() - screen.top()) - (screen.bottom() - diagram.bottom())) <= 1);
    // Evenly scaled, and as large as the room allows: the margin reached across or down.
    QVERIFY(qAbs(double(diagram.width()) / diagram.height() - double(units.width()) / units.height()) < 0.01);
    const int margin = std::max(8, screen.height() / 40);
    const int across = screen.width() - 2 * margin - diagram.width();
    const int down = screen.height() - 2 * margin - (diagram.bottom() - panel.top() + 1);
    QVERIFY(across >= 0 && down >= 0);
    QVERIFY2(across <= 3 || down <= 2, qPrintable(QStringLiteral("%1 %2").arg(across).arg(down)));
    QVERIFY2(diagram.width() > calculator.width(), "larger than the calculator on every screen listed");
}

QTEST_MAIN(TestDiagram)
#include "tst_diagram.moc"
