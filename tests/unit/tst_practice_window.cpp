// The practice window driven as a pupil drives it, on Qt's offscreen platform: the panel as
// the core describes it, the code field's and the answer field's keys, the level buttons'
// arrows, the focus through a problem, the sounds and what is said; and the command line
// that asks for the practice.
#include "form/practice.h"
#include "toolkit/host.h"
#include "ui/Practice.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

namespace practice = form::practice;
using practice::Role;

namespace {

QString qs(const std::u16string &text)
{
    return QString::fromStdU16String(text);
}

// The announcer's reports of shown words while a test records, as the accessibility bus would
// receive them.
int g_said = 0;
void record(QAccessibleEvent *event)
{
    if (event->type() == QAccessible::ObjectShow && event->object()
        && event->object()->objectName() == QStringLiteral("announcer"))
        ++g_said;
}

} // namespace

class TestPracticeWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void commandLineAsksForPractice_data();
    void commandLineAsksForPractice();
    void panelIsBuiltFromTheDescription();
    void answerFieldFollowsTheCalculatorsKeyRules_data();
    void answerFieldFollowsTheCalculatorsKeyRules();
    void codeFieldTakesSixDigitsOnly_data();
    void codeFieldTakesSixDigitsOnly();
    void aNewCodeStartsANewRound_data();
    void aNewCodeStartsANewRound();
    void arrowsWalkTheLevels();
    void rightAnswerChimesAndIsSaidOnce();
    void focusFollowsTheProblem();
    void withoutACodeTheRoundShowsItsOwn();
    void theWayBackStandsBelowTheCalculator();
    void eachCheckIsSaidOnce();

private:
    QWidget *find(Role role) const { return m_window->control(role); }
    QLineEdit *answer() const { return static_cast<QLineEdit *>(find(Role::Answer)); }
    QLineEdit *code() const { return static_cast<QLineEdit *>(find(Role::Code)); }
    QString problem() const { return static_cast<QLabel *>(find(Role::Problem))->text(); }
    QString expected(int level, std::uint32_t code, int index = 0) const
    {
        return qs(practice::problemText(practice::round(level, code)[std::size_t(index)], form::Language::Czech));
    }

    toolkit::Host m_host;
    int m_beeps = 0;
    std::vector<std::array<int, 3>> m_chimes;
    std::unique_ptr<ui::TPractice> m_window;
};

void TestPracticeWindow::initTestCase()
{
    QAccessible::installUpdateHandler(record);
    QAccessible::setActive(true);
}

void TestPracticeWindow::init()
{
    m_beeps = 0;
    m_chimes.clear();
    m_host.beep = [this] { ++m_beeps; };
    m_host.showError = [](QWidget *, const QString &message) { QFAIL(qPrintable(message)); };
    m_host.chime = [this](int hertz, int ms, int percent) { m_chimes.push_back({hertz, ms, percent}); };
    m_window = std::make_unique<ui::TPractice>(m_host, 0, 4821);
    m_window->show();
    m_window->activateWindow();   // on X with no window manager, as tests/orca runs it
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

void TestPracticeWindow::cleanup()
{
    m_window.reset();
}

void TestPracticeWindow::commandLineAsksForPractice_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<int>("code");   // -1: none, the round draws its own

    QTest::newRow("no practice") << QStringList{"--diagram", "--lang=sk"} << true << false << -1;
    QTest::newRow("practice drawing its code") << QStringList{"--practice"} << true << true << -1;
    QTest::newRow("a class code") << QStringList{"--practice=4821"} << true << true << 4821;
    QTest::newRow("six digits, leading zeros") << QStringList{"--practice=000042"} << true << true << 42;
    QTest::newRow("the last one decides") << QStringList{"--practice=12", "--practice"} << true << true << -1;
    QTest::newRow("a code after a plain one") << QStringList{"--practice", "--practice=7"} << true << true << 7;
    QTest::newRow("another option's prefix") << QStringList{"--practiced"} << true << false << -1;
    QTest::newRow("empty code") << QStringList{"--practice="} << false << false << -1;
    QTest::newRow("seven digits") << QStringList{"--practice=1234567"} << false << false << -1;
    QTest::newRow("a letter") << QStringList{"--practice=48a1"} << false << false << -1;
    QTest::newRow("a sign") << QStringList{"--practice=-1"} << false << false << -1;
    QTest::newRow("a bad code after a good one") << QStringList{"--practice=1", "--practice=x"} << false << false << -1;
}

void TestPracticeWindow::commandLineAsksForPractice()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, accepted);
    QFETCH(bool, asked);
    QFETCH(int, code);
    std::vector<std::string> held;
    for (const QString &a : arguments)
        held.push_back(a.toStdString());
    const std::vector<std::string_view> views(held.begin(), held.end());
    std::string error;
    const std::optional<ui::PracticeRequest> request = ui::choosePractice(views, error);
    QCOMPARE(request.has_value(), accepted);
    if (!accepted) {
        QVERIFY2(QString::fromStdString(error).contains(QStringLiteral("--practice")), error.c_str());
        return;
    }
    QCOMPARE(request->asked, asked);
    QCOMPARE(request->code.has_value(), code >= 0);
    if (code >= 0)
        QCOMPARE(int(*request->code), code);
}

// Every row becomes a real widget of its kind, named as the row, where the row puts it,
// with the description's accessible name; the window is the calculator's size and colour
// and has the calculator's close glyph in its corner.
void TestPracticeWindow::panelIsBuiltFromTheDescription()
{
    const practice::Description &d = m_window->description();
    QCOMPARE(m_window->size(), QSize(688, 376));
    QCOMPARE(m_window->windowTitle(), qs(d.title));
    QCOMPARE(m_window->palette().color(QPalette::Window), QColor(247, 247, 239));
    QCOMPARE(d.controls.size(), practice::controls().size());
    for (const practice::ControlView &view : d.controls) {
        const QString name = QString::fromLatin1(view.row->name.data(), qsizetype(view.row->name.size()));
        QWidget *widget = m_window->findChild<QWidget *>(name);
        QVERIFY2(widget, qPrintable(name));
        QCOMPARE(widget, find(view.row->role));
        QCOMPARE(widget->geometry(), QRect(view.row->rect.x, view.row->rect.y, view.row->rect.width, view.row->rect.height));
        switch (view.row->kind) {
        case practice::Kind::Radio: QVERIFY(qobject_cast<QRadioButton *>(widget)); break;
        case practice::Kind::Field: QVERIFY(qobject_cast<QLineEdit *>(widget)); break;
        case practice::Kind::Button: QVERIFY(qobject_cast<QPushButton *>(widget)); break;
        default: QVERIFY(qobject_cast<QLabel *>(widget)); break;
        }
        if (!view.text.empty())
            QCOMPARE(widget->property("text").toString(), qs(view.text));
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(widget);
        QVERIFY(iface);
        if (!view.accessibleName.empty())
            QCOMPARE(iface->text(QAccessible::Name), qs(view.accessibleName));
    }
    // The problem reads whole: its name, then its words.
    QAccessibleInterface *problemText = QAccessible::queryAccessibleInterface(find(Role::Problem));
    QCOMPARE(problemText->text(QAccessible::Description), expected(1, 4821));
    QWidget *close = m_window->findChild<QWidget *>(QStringLiteral("Image5"));
    QVERIFY(close);
    QCOMPARE(close->pos(), QPoint(672, 3));
    QVERIFY(qobject_cast<QRadioButton *>(find(Role::Level1))->isChecked());
    QCOMPARE(QApplication::focusWidget(), find(Role::Level1));
}

void TestPracticeWindow::answerFieldFollowsTheCalculatorsKeyRules_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("beeps");

    QTest::newRow("digits and a point") << "37.5" << "37.5" << 0;
    QTest::newRow("a comma becomes a point") << "37,5" << "37.5" << 0;
    QTest::newRow("a letter is refused") << "3x7" << "37" << 1;
    QTest::newRow("a minus is refused") << "-40" << "40" << 1;
    QTest::newRow("a second point is refused") << "1.2.3" << "1.23" << 1;
    QTest::newRow("backspace never empties it") << "5\b" << "0" << 0;
}

void TestPracticeWindow::answerFieldFollowsTheCalculatorsKeyRules()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(int, beeps);
    answer()->setFocus();
    QTest::keyClicks(answer(), typed);
    QCOMPARE(answer()->text(), shown);
    QCOMPARE(answer()->cursorPosition(), int(shown.size()));
    QCOMPARE(m_beeps, beeps);
    QCOMPARE(qs(m_window->session().snapshot().answer), shown);
}

void TestPracticeWindow::codeFieldTakesSixDigitsOnly_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("beeps");

    QTest::newRow("digits") << "12" << "482112" << 0;
    QTest::newRow("a letter is refused") << "1a2" << "482112" << 1;
    QTest::newRow("a seventh digit is refused") << "123" << "482112" << 1;
    QTest::newRow("a comma is refused") << "," << "4821" << 1;
}

void TestPracticeWindow::codeFieldTakesSixDigitsOnly()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(int, beeps);
    code()->setFocus();
    code()->end(false);
    QTest::keyClicks(code(), typed);
    QCOMPARE(code()->text(), shown);
    QCOMPARE(m_beeps, beeps);
    QCOMPARE(problem(), expected(1, 4821));   // typing alone keeps the round
}

// Enter or leaving the field enters a changed code: a new round, the old round's points
// said first; a code that is no code is refused with the tone, and the round stays.
void TestPracticeWindow::aNewCodeStartsANewRound_data()
{
    QTest::addColumn<QString>("key");
    QTest::newRow("Enter") << "Enter";
    QTest::newRow("Tab") << "Tab";
    QTest::newRow("a click elsewhere") << "click";
}

void TestPracticeWindow::aNewCodeStartsANewRound()
{
    QFETCH(QString, key);
    const auto leave = [&] {
        if (key == QStringLiteral("Enter"))
            QTest::keyClick(code(), Qt::Key_Return);
        else if (key == QStringLiteral("Tab"))
            QTest::keyClick(code(), Qt::Key_Tab);
        else
            QTest::mouseClick(answer(), Qt::LeftButton);
    };
    code()->setFocus();
    code()->selectAll();
    QTest::keyClicks(code(), QStringLiteral("77"));
    QCOMPARE(problem(), expected(1, 4821));
    leave();
    QCOMPARE(problem(), expected(1, 77));
    QCOMPARE(code()->text(), QStringLiteral("77"));
    QCOMPARE(m_beeps, 0);

    // Emptied with Delete (which the field does itself), the field holds no code.
    code()->setFocus();
    code()->selectAll();
    QTest::keyClick(code(), Qt::Key_Delete);
    QCOMPARE(code()->text(), QString());
    leave();
    QCOMPARE(m_beeps, 1);
    QCOMPARE(code()->text(), QStringLiteral("77"));
    QCOMPARE(problem(), expected(1, 77));
}

void TestPracticeWindow::arrowsWalkTheLevels()
{
    const auto level = [this](int n) { return static_cast<QRadioButton *>(find(Role(int(Role::Level1) + n - 1))); };
    QCOMPARE(QApplication::focusWidget(), level(1));
    QTest::keyClick(level(1), Qt::Key_Right);
    QCOMPARE(QApplication::focusWidget(), level(2));
    QVERIFY(level(2)->isChecked());
    QCOMPARE(m_window->session().snapshot().level, 2);
    QCOMPARE(problem(), expected(2, 4821));
    QTest::keyClick(level(2), Qt::Key_Up);
    QTest::keyClick(level(1), Qt::Key_Left);   // round and round
    QCOMPARE(QApplication::focusWidget(), level(4));
    QVERIFY(level(4)->isChecked());
    QCOMPARE(problem(), expected(4, 4821));
    // One tab stop for the four: Tab goes on to the code field.
    QTest::keyClick(level(4), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), code());
    QCOMPARE(m_window->session().snapshot().level, 4);
}

// A right answer chimes at the core's pitch, length and volume, a wrong one is silent; each
// check is said, and typing says nothing.
void TestPracticeWindow::rightAnswerChimesAndIsSaidOnce()
{
    const practice::Problem first = practice::round(1, 4821)[0];
    answer()->setFocus();
    QTest::keyClicks(answer(), QStringLiteral("1"));
    QCOMPARE(m_window->announced(), QString());
    QTest::keyClick(answer(), Qt::Key_Return);
    QVERIFY(m_chimes.empty());
    QCOMPARE(m_beeps, 0);
    QVERIFY2(m_window->announced().startsWith(QStringLiteral("Nesprávně.")), qPrintable(m_window->announced()));
    QCOMPARE(static_cast<QLabel *>(find(Role::Feedback))->text(), qs(m_window->session().snapshot().feedback));

    answer()->selectAll();
    const QString wrong = m_window->announced();
    QTest::keyClicks(answer(), QString::fromStdString(first.digits));
    QCOMPARE(m_window->announced(), wrong);
    QTest::keyClick(answer(), Qt::Key_Return);
    QCOMPARE(m_chimes.size(), std::size_t(1));
    QCOMPARE(m_chimes[0], (std::array<int, 3>{practice::kChime.hertz, practice::kChime.milliseconds,
                                              practice::kChime.percent}));
    QVERIFY2(m_window->announced().startsWith(QStringLiteral("Správně.")), qPrintable(m_window->announced()));
    QVERIFY(answer()->isReadOnly());
    QCOMPARE(m_window->session().snapshot().points, practice::kPointsSecondTry);
    QCOMPARE(static_cast<QLabel *>(find(Role::Points))->text(), qs(m_window->session().snapshot().pointsText));
    // Enter again checks nothing more: nothing rings, the points stay.
    QTest::keyClick(answer(), Qt::Key_Return);
    QCOMPARE(m_chimes.size(), std::size_t(1));
    QCOMPARE(m_window->session().snapshot().points, practice::kPointsSecondTry);
}

// The check button that goes out under the focus hands it to the next problem's button,
// and that one to the new problem's answer.
void TestPracticeWindow::focusFollowsTheProblem()
{
    QPushButton *check = static_cast<QPushButton *>(find(Role::Check));
    QPushButton *next = static_cast<QPushButton *>(find(Role::Next));
    QVERIFY(!next->isEnabled());
    answer()->setFocus();
    QTest::keyClicks(answer(), QString::fromStdString(practice::round(1, 4821)[0].digits));
    QTest::keyClick(answer(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), check);
    QTest::keyClick(check, Qt::Key_Space);
    QVERIFY(!check->isEnabled());
    QVERIFY(next->isEnabled());
    QCOMPARE(QApplication::focusWidget(), next);
    QTest::keyClick(next, Qt::Key_Space);
    QCOMPARE(QApplication::focusWidget(), answer());
    QVERIFY(!answer()->isReadOnly());
    QCOMPARE(answer()->text(), QString());
    QCOMPARE(problem(), expected(1, 4821, 1));
}

void TestPracticeWindow::withoutACodeTheRoundShowsItsOwn()
{
    m_window = std::make_unique<ui::TPractice>(m_host, 123456789u);
    const std::u16string shown = m_window->session().snapshot().code;
    QVERIFY(!shown.empty());
    QCOMPARE(static_cast<QLineEdit *>(m_window->control(Role::Code))->text(), qs(shown));
    const std::optional<std::uint32_t> drawn = practice::Session::parseCode(shown);
    QVERIFY(drawn);
    QCOMPARE(static_cast<QLabel *>(m_window->control(Role::Problem))->text(), expected(1, *drawn));
}

// Shown only when wanted and while the calculator shows, at the right end of the band below
// it, following it; its click asks for the practice, and closing it closes the calculator.
void TestPracticeWindow::theWayBackStandsBelowTheCalculator()
{
    toolkit::Form calculator(m_host);
    calculator.setFixedSize(688, 376);
    calculator.move(100, 50);
    int asked = 0, closed = 0;
    calculator.onCloseQuery = [&](toolkit::Form &, bool &canClose) {
        ++closed;
        canClose = false;
    };
    ui::PracticeLauncher launcher(m_host, form::Language::Czech, &calculator, 40);
    launcher.onPractice = [&] { ++asked; };
    QCOMPARE(launcher.button()->text(), qs(m_window->description().controls[0].text));
    calculator.show();
    QVERIFY(QTest::qWaitForWindowExposed(&calculator));
    QVERIFY(!launcher.isVisible());
    launcher.setWanted(true);
    QVERIFY(launcher.isVisible());
    const auto below = [&] {
        const QRect frame = calculator.frameGeometry();
        const QRect shown = launcher.frameGeometry();
        return shown.top() > frame.bottom() && shown.bottom() <= frame.bottom() + 40 && shown.right() == frame.right();
    };
    QVERIFY(below());
    calculator.move(300, 80);
    QTRY_VERIFY(below());
    QTest::mouseClick(launcher.button(), Qt::LeftButton);
    QCOMPARE(asked, 1);
    launcher.close();
    QCOMPARE(closed, 1);
    QVERIFY(launcher.isVisible());
    calculator.hide();
    QVERIFY(!launcher.isVisible());
    calculator.show();
    QVERIFY(launcher.isVisible());
    launcher.setWanted(false);
    QVERIFY(!launcher.isVisible());
}

// Said once per check, wherever the focus is; typing, moving on and a check of a problem
// already done say nothing. Qt reports to assistive technologies only where its
// accessibility is on: tests/orca runs this on X.
void TestPracticeWindow::eachCheckIsSaidOnce()
{
    if (!QAccessible::isActive())
        QSKIP("Qt reports nothing on this platform; tests/orca runs this on X");
    g_said = 0;
    answer()->setFocus();
    QTest::keyClicks(answer(), QStringLiteral("1"));
    QCOMPARE(g_said, 0);
    QTest::keyClick(answer(), Qt::Key_Return);
    QCOMPARE(g_said, 1);
    QTest::mouseClick(find(Role::Check), Qt::LeftButton);   // the second, wrong, try
    QCOMPARE(g_said, 2);
    QTest::keyClick(answer(), Qt::Key_Return);              // shown already: nothing new
    QCOMPARE(g_said, 2);
    QTest::mouseClick(find(Role::Next), Qt::LeftButton);
    QCOMPARE(g_said, 2);
    QTest::mouseClick(find(Role::Solution), Qt::LeftButton);
    QCOMPARE(g_said, 3);
    QCOMPARE(m_window->announced(), static_cast<QLabel *>(find(Role::Feedback))->text());
}

QTEST_MAIN(TestPracticeWindow)
#include "tst_practice_window.moc"
