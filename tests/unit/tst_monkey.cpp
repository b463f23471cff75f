// A randomized user on the real calculator window: a fixed seed drives a long run of
// keys, compositions of dead keys and input methods, characters beyond the Basic
// Multilingual Plane, clicks, variant changes, and pastes and drops of hostile text, and
// after every single event the window must still keep its promises:
//   - the computed field shows exactly what the model gives for the three texts, or nothing
//     when an input of the variant is empty;
//   - an input field that only ever received typed or composed characters holds digits and
//     at most one point;
//   - no comma stands in an input field: a paste turns it into a point, as typing does, so
//     a field computes as it reads.
// No handler may fail (the error box is a test failure), and under the sanitizers nothing
// may read or write out of bounds on the way.
//   CARNOT_MONKEY_EVENTS (default 100000) and CARNOT_MONKEY_SEED (default 7919) override the
//   run; a failure names the seed, the event and the events before it.
#include "calc/EfficiencyModel.h"
#include "toolkit/host.h"
#include "ui/Main.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeySequence>
#include <QLocale>
#include <QMimeData>
#include <QRegularExpression>
#include <QTest>

#include <array>
#include <cstdint>
#include <deque>
#include <iterator>
#include <memory>
#include <random>

namespace {

// Random choices that come out the same with every standard library: the C++ standard
// fixes the engine's output, and only that raw output is used.
class Dice
{
public:
    explicit Dice(std::uint64_t seed) : m_engine(seed) {}
    int below(int n) { return int(m_engine() % std::uint64_t(n)); }
    bool chance(int percent) { return below(100) < percent; }
    template <typename T, std::size_t N>
    const T &pick(const T (&items)[N]) { return items[below(int(N))]; }

private:
    std::mt19937_64 m_engine;
};

constexpr char16_t kCzech[] = u"ěščřžýáíéůúťďňóĚŠČŘŽÝÁÍÉŮÚŤĎŇÓ";

// Text for the clipboard, of the kinds that have broken number fields elsewhere.
QString pasteText(Dice &dice)
{
    switch (dice.below(13)) {
    case 0: {   // a long run of digits, perhaps with a point in it
        QString digits;
        const int n = 1 + dice.below(400);
        for (int i = 0; i < n; ++i)
            digits += QChar(u'0' + dice.below(10));
        if (dice.chance(50))
            digits.insert(dice.below(n), u'.');
        return digits;
    }
    case 1:
        return dice.chance(3) ? QString(1 << 20, u'7')   // a megabyte: rare, each costs
                              : QString(1 + dice.below(3000), QChar(u'0' + dice.below(10)));
    case 2: {   // control characters, NUL included
        QString controls;
        for (int i = 1 + dice.below(8); i > 0; --i)
            controls += QChar(char16_t(dice.below(32)));
        return controls;
    }
    case 3: {   // invalid UTF-8 as a text from elsewhere would decode it
        QByteArray bytes;
        for (int i = 1 + dice.below(16); i > 0; --i)
            bytes += char(0x80 + dice.below(128));
        return QString::fromUtf8(bytes);
    }
    case 4: {   // broken UTF-16: lone surrogates among digits
        QString text = QStringLiteral("12");
        text += QChar(char16_t(0xD800 + dice.below(0x800)));
        text += QStringLiteral("5");
        return text;
    }
    case 5: {
        static const char *const words[] = {"+INF", "-NAN", "+NAN", "-INF", "INF", "+INFINITY",
                                            "1e999", "-1e999", "1e-999", "0x10", "1,5", " \t12.5",
                                            "4000", "4000.0001", "99.99999999999999", "100",
                                            "-0", ".", "", "e5", "1e4932", "1e4933", "5e-4933"};
        return QString::fromLatin1(dice.pick(words));
    }
    case 6: {   // number-like noise
        static constexpr char alphabet[] = "0123456789..,eE+- \t";
        QString noise;
        for (int i = 1 + dice.below(24); i > 0; --i)
            noise += QChar(alphabet[dice.below(int(sizeof alphabet) - 1)]);
        return noise;
    }
    case 7:
        return QStringLiteral("Účinnost η ∈ <0%; 100%)");
    case 8: {   // a result as the window shows it under Czech settings
        QString number = QString::number(dice.below(5000)) + u',' + QString::number(10 + dice.below(90));
        return dice.chance(20) ? number + QStringLiteral("\n") : number;
    }
    case 9:
        return QString::fromUtf16(u"12\U0001F600,5");
    default: {   // a plain number, as a pupil would copy one
        QString number = QString::number(dice.below(5000));
        if (dice.chance(50))
            number += u'.' + QString::number(dice.below(10000));
        return number;
    }
    }
}

bool onlyDigitsAndOnePoint(const QString &text)
{
    static const QRegularExpression number(QStringLiteral("^[0-9]*\\.?[0-9]*$"));
    return number.match(text).hasMatch();
}

QString shown(const QString &text)
{
    if (text.size() > 60)
        return QStringLiteral("%1 characters starting \"%2\"").arg(text.size()).arg(text.left(20));
    return u'"' + text + u'"';
}

} // namespace

class TestMonkey : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void randomUserKeepsTheWindowsPromises();

private:
    void act(Dice &dice);
    void typeCharacter(Dice &dice);
    void compose(Dice &dice);
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString &text = {});
    void paste(Dice &dice);
    void verify(qint64 event, std::uint64_t seed);

    toolkit::Host m_host;
    QStringList m_errors;
    std::unique_ptr<ui::TForm1> m_form;
    std::array<bool, 3> m_pasted{};   // per field: something other than typing went in
    std::deque<QString> m_recent;     // the last events, for the failure message
    int m_numbers = 0, m_words = 0, m_empty = 0;   // the results checked, by kind
};

void TestMonkey::init()
{
    m_errors.clear();
    m_host.beep = [] {};
    m_host.showError = [this](QWidget *, const QString &message) { m_errors << message; };
    m_host.playSound = [](QByteArrayView) {};
    m_host.stopSound = [] {};
    m_form = std::make_unique<ui::TForm1>(m_host);
    m_form->show();
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
}

void TestMonkey::cleanup()
{
    m_form.reset();
}

void TestMonkey::key(Qt::Key key, Qt::KeyboardModifiers modifiers, const QString &text)
{
    QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : m_form.get();
    if (!text.isEmpty()) {
        const QChar c = text.front();
        m_recent.back() += c.isPrint() ? QStringLiteral(" '%1'").arg(c)
                                       : QStringLiteral(" U+%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        if (modifiers != Qt::NoModifier)
            m_recent.back() += QStringLiteral(" with modifiers 0x%1").arg(int(modifiers), 0, 16);
    }
    QTest::sendKeyEvent(QTest::Click, target, key, text, modifiers);
}

// One typed character of a random class, with the text X would give it.
void TestMonkey::typeCharacter(Dice &dice)
{
    const int kind = dice.below(100);
    if (kind < 45) {
        const int digit = dice.below(10);
        key(Qt::Key(Qt::Key_0 + digit), Qt::NoModifier, QString(QChar(u'0' + digit)));
    } else if (kind < 55) {
        key(Qt::Key_Period, Qt::NoModifier, QStringLiteral("."));
    } else if (kind < 63) {
        key(Qt::Key_Comma, Qt::NoModifier, QStringLiteral(","));
    } else if (kind < 73) {
        const int letter = dice.below(26);
        const bool upper = dice.chance(30);
        key(Qt::Key(Qt::Key_A + letter), upper ? Qt::ShiftModifier : Qt::NoModifier,
            QString(QChar((upper ? u'A' : u'a') + letter)));
    } else if (kind < 80) {
        const QChar czech = kCzech[dice.below(int(std::size(kCzech)) - 1)];
        key(Qt::Key_unknown, czech.isUpper() ? Qt::ShiftModifier : Qt::NoModifier, QString(czech));
    } else if (kind < 88) {
        // Ctrl+letter types the control character of that letter, Ctrl+H a backspace.
        const int letter = dice.chance(30) ? 'H' - 'A' : dice.below(26);
        key(Qt::Key(Qt::Key_A + letter), Qt::ControlModifier, QString(QChar(char16_t(letter + 1))));
    } else if (kind < 94) {
        static const std::pair<Qt::Key, char16_t> controls[] = {
            {Qt::Key_Return, 13}, {Qt::Key_Enter, 13}, {Qt::Key_Escape, 27}, {Qt::Key_Space, 32}};
        const auto &[code, character] = dice.pick(controls);
        key(code, Qt::NoModifier, QString(QChar(character)));
    } else {
        static const std::pair<Qt::Key, char16_t> signs[] = {
            {Qt::Key_Minus, u'-'}, {Qt::Key_Plus, u'+'}, {Qt::Key_E, u'e'}, {Qt::Key_Slash, u'/'},
            {Qt::Key_Percent, u'%'}, {Qt::Key_unknown, u'٣'}, {Qt::Key_unknown, u'７'}};
        const auto &[code, character] = dice.pick(signs);
        // Alt with a character types nothing: the window may take it as a shortcut.
        key(code, dice.chance(20) ? Qt::AltModifier : Qt::NoModifier, QString(QChar(character)));
    }
}

// What a compose sequence or an input method sends: perhaps a preedit first, then a commit
// of one character or several; or a key whose character lies beyond the Basic Multilingual
// Plane, two UTF-16 units in one key press.
void TestMonkey::compose(Dice &dice)
{
    static const char16_t *const commits[] = {
        u"é", u"č", u"ř", u"₀", u"'", u"ˇ", u"´", u"5", u",", u".", u"12", u",5", u"0.25",
        u"1a", u"\U0001F600", u"\U0001D7D8", u"\b", u"e\u0301", u"٣"};
    QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : m_form.get();
    const QString text = QString::fromUtf16(dice.pick(commits));
    m_recent.back() += QStringLiteral(" \"%1\"").arg(text);
    if (dice.chance(15)) {
        key(Qt::Key_unknown, Qt::NoModifier, text);
        return;
    }
    if (dice.chance(40)) {
        QInputMethodEvent preedit(QString::fromUtf16(dice.chance(50) ? u"ˇ" : u"´"), {});
        QApplication::sendEvent(target, &preedit);
        m_recent.back() += QStringLiteral(" after a preedit");
    }
    QInputMethodEvent commit;
    commit.setCommitString(dice.chance(10) ? QString() : text);
    QApplication::sendEvent(target, &commit);
}

// Through the field's own ways in: Shift+Insert, the context menu's Paste, and a drop, all
// of which a read-only field refuses itself.
void TestMonkey::paste(Dice &dice)
{
    const QString text = pasteText(dice);
    m_recent.back() += QStringLiteral(" of ") + shown(text);
    QGuiApplication::clipboard()->setText(text);
    auto *field = dynamic_cast<toolkit::Edit *>(QApplication::focusWidget());
    if (!field)
        return;
    const qsizetype index = field == m_form->txtT1 ? 0 : field == m_form->txtT2 ? 1 : 2;
    if (!field->isReadOnly())
        m_pasted[index] = true;
    switch (dice.below(3)) {
    case 0:
        key(Qt::Key_Insert, Qt::ShiftModifier);
        break;
    case 1:
        field->paste();
        break;
    default: {
        QMimeData data;
        data.setText(text);
        const QPoint at(dice.below(field->width()), dice.below(field->height()));
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(field, &enter);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(field, &drop);
        m_recent.back() += QStringLiteral(" dropped at %1,%2").arg(at.x()).arg(at.y());
        break;
    }
    }
}

void TestMonkey::act(Dice &dice)
{
    toolkit::Edit *fields[] = {m_form->txtT1, m_form->txtT2, m_form->txtE};
    const int what = dice.below(100);
    QString &note = m_recent.emplace_back();
    QWidget *focus = QApplication::focusWidget();
    note = QStringLiteral("[%1] ").arg(focus ? focus->objectName() : QStringLiteral("-"));
    if (what < 40) {
        note += QStringLiteral("type");
        typeCharacter(dice);
    } else if (what < 44) {
        note += QStringLiteral("compose");
        compose(dice);
    } else if (what < 49) {
        note += QStringLiteral("Backspace");
        key(Qt::Key_Backspace, Qt::NoModifier, QString(QChar(8)));
    } else if (what < 52) {
        note += QStringLiteral("Delete");
        key(Qt::Key_Delete);
    } else if (what < 61) {
        static const Qt::Key moves[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down,
                                        Qt::Key_Home, Qt::Key_End, Qt::Key_Tab, Qt::Key_Backtab};
        const Qt::Key move = dice.pick(moves);
        const bool shift = move != Qt::Key_Tab && dice.chance(40);
        note += QStringLiteral("key %1%2").arg(shift ? "Shift+" : "").arg(QKeySequence(move).toString());
        key(move, shift ? Qt::ShiftModifier : Qt::NoModifier);
    } else if (what < 73) {
        toolkit::Edit *field = dice.pick(fields);
        const QPoint at(dice.below(field->width()), dice.below(field->height()));
        const bool twice = dice.chance(15);
        note += QStringLiteral("%1 %2 at %3,%4")
                        .arg(twice ? "double-click" : "click", field->objectName())
                        .arg(at.x())
                        .arg(at.y());
        if (twice)
            QTest::mouseDClick(field, Qt::LeftButton, {}, at);
        else
            QTest::mouseClick(field, Qt::LeftButton, {}, at);
    } else if (what < 75) {
        QWidget *choices[] = {m_form->chkT1T2, m_form->chkT1E, m_form->chkT2E,
                              m_form->Image2, m_form->Image3, m_form->Image4};
        QWidget *target = dice.pick(choices);
        note += QStringLiteral("click %1").arg(target->objectName());
        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(3 + dice.below(10), 3 + dice.below(10)));
    } else if (what < 89) {
        note += QStringLiteral("paste");
        paste(dice);
    } else if (what < 92) {
        controls::TImage2 *button = dice.chance(50) ? m_form->Image21 : m_form->Image22;
        note += QStringLiteral("click %1").arg(button->objectName());
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
    } else if (what < 95) {
        controls::TImage2 *button = dice.chance(50) ? m_form->Image21 : m_form->Image22;
        note += QStringLiteral("pointer over %1 and away").arg(button->objectName());
        QEnterEvent enter(QPointF(3, 3), QPointF(3, 3), QPointF(3, 3));
        QApplication::sendEvent(button, &enter);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(button, &leave);
    } else {
        note += QStringLiteral("paint");   // what the event loop does between a pupil's keys
        QCoreApplication::processEvents();
    }
    if (m_recent.size() > 25)
        m_recent.pop_front();
}

void TestMonkey::verify(qint64 event, std::uint64_t seed)
{
    toolkit::Edit *fields[] = {m_form->txtT1, m_form->txtT2, m_form->txtE};
    const auto context = [&] {
        QString text = QStringLiteral("seed %1, event %2; the last events:").arg(seed).arg(event);
        for (const QString &line : m_recent)
            text += QStringLiteral("\n  ") + line;
        for (toolkit::Edit *field : fields)
            text += QStringLiteral("\n  %1 = %2").arg(field->objectName(), shown(field->text()));
        return text;
    };
    if (!m_errors.isEmpty())
        QFAIL(qPrintable(QStringLiteral("error box \"%1\"; %2").arg(m_errors.front(), context())));

    const calc::TCalcVariant variant = m_form->currentVariant();
    const form::VariantFields roles = form::variantFields(variant);
    const QString result = fields[int(roles.result)]->text();
    QString expected;
    if (!fields[int(roles.firstInput)]->text().isEmpty() && !fields[int(roles.secondInput)]->text().isEmpty()) {
        const auto read = [&](int i) { return calc::ReadFieldValue(fields[i]->text().toStdString()); };
        expected = QString::fromStdString(calc::EvaluateVariant(
                variant, read(0), read(1), read(2), QLocale::system().decimalPoint().toStdString()));
    }
    if (result != expected)
        QFAIL(qPrintable(QStringLiteral("the result is %1, the model gives %2; %3")
                                 .arg(shown(result), shown(expected), context())));
    ++(result.isEmpty() ? m_empty : result.front().isDigit() ? m_numbers : m_words);

    for (int i = 0; i < 3; ++i) {
        if (fields[i]->text().isEmpty())
            m_pasted[i] = false;   // whatever comes in from here on is new
        if (i != int(roles.result) && !m_pasted[i] && !onlyDigitsAndOnePoint(fields[i]->text()))
            QFAIL(qPrintable(QStringLiteral("typing alone made %1 of %2; %3")
                                     .arg(shown(fields[i]->text()), fields[i]->objectName(), context())));
        if (i != int(roles.result) && fields[i]->text().contains(u','))
            QFAIL(qPrintable(QStringLiteral("a comma stands in %1: %2; %3")
                                     .arg(fields[i]->objectName(), shown(fields[i]->text()), context())));
    }
}

void TestMonkey::randomUserKeepsTheWindowsPromises()
{
    const qint64 events = qEnvironmentVariableIsSet("CARNOT_MONKEY_EVENTS")
                                  ? qEnvironmentVariable("CARNOT_MONKEY_EVENTS").toLongLong()
                                  : 100000;
    const std::uint64_t seed = qEnvironmentVariableIsSet("CARNOT_MONKEY_SEED")
                                       ? qEnvironmentVariable("CARNOT_MONKEY_SEED").toULongLong()
                                       : 7919;
    Dice dice(seed);
    QElapsedTimer clock;
    clock.start();
    for (qint64 event = 1; event <= events; ++event) {
        const calc::TCalcVariant before = m_form->currentVariant();
        act(dice);
        if (m_form->currentVariant() != before)
            m_pasted = {};   // a variant change empties every field
        verify(event, seed);
        if (QTest::currentTestFailed())
            return;
    }
    // A run that never reached a result would check little: say what it saw.
    qInfo("%lld events with seed %llu in %.1f s; results after them: %d numbers, %d error words, %d empty",
          events, static_cast<unsigned long long>(seed), clock.elapsed() / 1000.0, m_numbers, m_words,
          m_empty);
}

QTEST_MAIN(TestMonkey)
#include "tst_monkey.moc"
