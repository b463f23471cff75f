// The desktop window's driver of the behaviour table that every face runs
// (tests/behaviour/table.txt): one data row per scenario, each step done to a real window as
// a pupil or an assistive technology would do it on X11, and each expectation read back from
// the window's own controls.
//
// CARNOT_BEHAVIOUR_TABLE=FILE runs another file of scenarios; CARNOT_BEHAVIOUR_TRACE=FILE
// also writes the window's state after every step that is not an expectation, in the form
// that tests/behaviour/compare.py reads from every face's driver. CARNOT_BEHAVIOUR_LANGUAGE=sk
// (a code of form/words.h) runs the window in that language: the table's Czech error words
// are then expected as the translations compiled into the core give them.
#include "form/words.h"
#include "toolkit/edit.h"
#include "toolkit/host.h"
#include "ui/Main.h"
#include "ui/language.h"

#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QMenu>
#include <QRegularExpression>
#include <QTest>

#include <memory>
#include <optional>

using ui::TForm1;

namespace {

struct Key {
    Qt::Key code;
    Qt::KeyboardModifiers modifiers;
    QString text;   // what the xcb platform puts into the event
};

// A named key of the table, as X11 delivers it: Ctrl with a letter carries its control
// character (Ctrl+A is "\x01"), Backspace and Ctrl+H carry 8, Delete 127.
bool namedKey(const QString &name, Key &key)
{
    const auto control = [](char letter) {
        return Key{Qt::Key(Qt::Key_A + (letter - 'A')), Qt::ControlModifier, QString(QChar(letter - 'A' + 1))};
    };
    static const QHash<QString, Key> keys = {
        {"Backspace", {Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b")}},
        {"Delete", {Qt::Key_Delete, Qt::NoModifier, QStringLiteral("\x7f")}},
        {"Enter", {Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r")}},
        {"Escape", {Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b")}},
        {"Tab", {Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t")}},
        {"Shift+Tab", {Qt::Key_Backtab, Qt::ShiftModifier, QStringLiteral("\t")}},
        {"Left", {Qt::Key_Left, Qt::NoModifier, {}}},
        {"Right", {Qt::Key_Right, Qt::NoModifier, {}}},
        {"Up", {Qt::Key_Up, Qt::NoModifier, {}}},
        {"Down", {Qt::Key_Down, Qt::NoModifier, {}}},
        {"Home", {Qt::Key_Home, Qt::NoModifier, {}}},
        {"End", {Qt::Key_End, Qt::NoModifier, {}}},
        {"Shift+Home", {Qt::Key_Home, Qt::ShiftModifier, {}}},
        {"Shift+End", {Qt::Key_End, Qt::ShiftModifier, {}}},
        {"Shift+Insert", {Qt::Key_Insert, Qt::ShiftModifier, {}}},
        {"Ctrl+A", control('A')},
        {"Ctrl+C", control('C')},
        {"Ctrl+H", control('H')},
        {"Ctrl+V", control('V')},
        {"Ctrl+X", control('X')},
        {"Ctrl+Z", control('Z')},
    };
    const auto found = keys.find(name);
    if (found == keys.end())
        return false;
    key = *found;
    return true;
}

// A printable character typed on a US layout: its key, with Shift where that layout needs it.
Key characterKey(QChar c)
{
    static const QString shifted = QStringLiteral("~!@#$%^&*()_+{}|:\"<>?");
    const bool shift = c.isUpper() || shifted.contains(c);
    return {Qt::Key(c.toUpper().unicode()), shift ? Qt::ShiftModifier : Qt::NoModifier, QString(c)};
}

// The text between the first pair of double quotes.
QString quoted(const QString &rest)
{
    const qsizetype open = rest.indexOf(u'"');
    const qsizetype close = rest.lastIndexOf(u'"');
    return open >= 0 && close > open ? rest.mid(open + 1, close - open - 1) : QString();
}

// The lines of a step that concern this face: a line marked for other faces only is left out.
bool forThisFace(QString &line)
{
    if (!line.startsWith(u'['))
        return true;
    const qsizetype end = line.indexOf(u']');
    const QStringList faces = line.mid(1, end - 1).split(u' ', Qt::SkipEmptyParts);
    line = line.mid(end + 1).trimmed();
    return faces.contains(QStringLiteral("desktop"));
}

// A field's text in the trace: quoted, with its backslashes and quotes escaped.
QString traced(const QString &text)
{
    QString out = text;
    out.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
    return u'"' + out + u'"';
}

// The language the window runs in; Czech unless the environment names another.
std::optional<form::Language> tableLanguage()
{
    const QByteArray code = qgetenv("CARNOT_BEHAVIOUR_LANGUAGE");
    return code.isEmpty() ? form::Language::Czech : form::languageOfTag(code.toStdString());
}

QString fromCore(std::u16string_view text)
{
    return QString::fromStdU16String(std::u16string(text));
}

// What the computed field shows for a text the table expects: the table writes the model's
// words in Czech ("CHYBA", "Nelze", "0K - Nelze"), the messages of the core's "result"
// context, and a window in another language shows their translations. Numbers stay as they
// are.
QString shownIn(form::Language language, const QString &expected)
{
    for (const form::Message &message : form::messages()) {
        if (message.context == "result" && fromCore(message.czech) == expected)
            return fromCore(form::translate(language, message));
    }
    return expected;
}

QString tablePath()
{
    const QString chosen = qEnvironmentVariable("CARNOT_BEHAVIOUR_TABLE");
    return chosen.isEmpty() ? QStringLiteral(CARNOT_BEHAVIOUR_TABLE) : chosen;
}

} // namespace

class TestBehaviour : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void scenario_data();
    void scenario();

private:
    void step(const QString &line);
    void press(const Key &key);
    QWidget *control(const QString &name) const;
    toolkit::Edit *field(const QString &name) const;
    QString state(int line) const;

    form::Language m_language = form::Language::Czech;
    toolkit::Host m_host;
    int m_tones = 0;
    QStringList m_errors;
    std::unique_ptr<TForm1> m_form;
    QFile m_trace;
};

void TestBehaviour::initTestCase()
{
    const std::optional<form::Language> language = tableLanguage();
    QVERIFY2(language, qPrintable("CARNOT_BEHAVIOUR_LANGUAGE=" + qEnvironmentVariable("CARNOT_BEHAVIOUR_LANGUAGE")
                                  + " is none of the program's languages"));
    m_language = *language;
    ui::useLanguage(m_language);   // as the program does: Qt's words and the locale, not the separator
    const QString trace = qEnvironmentVariable("CARNOT_BEHAVIOUR_TRACE");
    if (trace.isEmpty())
        return;
    m_trace.setFileName(trace);
    QVERIFY2(m_trace.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(trace));
}

void TestBehaviour::init()
{
    m_tones = 0;
    m_errors.clear();
    m_host.beep = [this] { ++m_tones; };
    m_host.showError = [this](QWidget *, const QString &message) { m_errors << message; };
    m_host.playSound = [](QByteArrayView) {};
    m_host.stopSound = [] {};
    m_host.language = m_language;
    QGuiApplication::clipboard()->clear();
    m_form = std::make_unique<TForm1>(m_host);
    // A window left in Czech would meet Czech expectations and prove nothing of the language.
    QCOMPARE(m_form->calculator().language(), m_language);
    m_form->show();
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
}

void TestBehaviour::cleanup()
{
    m_form.reset();
}

void TestBehaviour::scenario_data()
{
    QTest::addColumn<QStringList>("steps");
    QFile file(tablePath());
    QVERIFY2(file.open(QIODevice::ReadOnly | QIODevice::Text), qPrintable(tablePath()));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    QString name;
    QStringList steps;
    const auto finish = [&] {
        if (!name.isEmpty())
            QTest::newRow(qPrintable(name)) << steps;
        steps.clear();
    };
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.startsWith(QStringLiteral("== "))) {
            finish();
            name = line.mid(3);
        } else if (!line.isEmpty() && !line.startsWith(u'#') && !name.isEmpty()) {
            steps << QStringLiteral("%1: %2").arg(i + 1).arg(line);   // the table's line number
        }
    }
    finish();
}

void TestBehaviour::scenario()
{
    QFETCH(QStringList, steps);
    if (m_trace.isOpen())
        m_trace.write("== " + QByteArray(QTest::currentDataTag()) + '\n');
    for (const QString &numbered : steps) {
        QString line = numbered.section(QStringLiteral(": "), 1);
        if (!forThisFace(line))
            continue;
        step(line);
        if (QTest::currentTestFailed()) {
            qWarning("table line %s", qPrintable(numbered));
            return;
        }
        if (m_trace.isOpen() && !line.startsWith(QStringLiteral("expect ")))
            m_trace.write(state(numbered.section(u':', 0, 0).toInt()).toUtf8() + '\n');
    }
    if (m_trace.isOpen())
        m_trace.flush();
    QCOMPARE(m_errors, QStringList());
}

QWidget *TestBehaviour::control(const QString &name) const
{
    return m_form->findChild<QWidget *>(name);
}

toolkit::Edit *TestBehaviour::field(const QString &name) const
{
    return m_form->findChild<toolkit::Edit *>(QStringLiteral("txt") + name);
}

// The window's state after a step, as every face's driver writes it.
QString TestBehaviour::state(int line) const
{
    QString out = QString::number(line);
    QString readOnly;
    for (const char *name : {"T1", "T2", "E"}) {
        const toolkit::Edit *edit = field(QLatin1String(name));
        out += u' ' + QLatin1String(name) + u' ' + traced(edit->text());
        if (edit->isReadOnly() && readOnly.isEmpty())
            readOnly = QLatin1String(name);
    }
    const QWidget *focused = QApplication::focusWidget();
    const bool inPanel = focused && focused->window() == m_form.get() && !focused->objectName().isEmpty();
    QString selection = QStringLiteral("- -");
    if (const auto *edit = inPanel ? qobject_cast<const QLineEdit *>(focused) : nullptr) {
        const int from = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
        const int to = edit->hasSelectedText() ? edit->selectionEnd() : edit->cursorPosition();
        selection = QStringLiteral("%1 %2").arg(from).arg(to);
    }
    QString checked = QStringLiteral("none");
    for (const char *name : {"chkT1T2", "chkT1E", "chkT2E"}) {
        const auto *radio = qobject_cast<const QAbstractButton *>(control(QLatin1String(name)));
        if (radio && radio->isChecked())
            checked = QLatin1String(name);
    }
    return out + QStringLiteral(" readonly %1 focus %2 selection %3 checked %4 tones %5")
                     .arg(readOnly, inPanel ? focused->objectName() : QStringLiteral("none"), selection, checked)
                     .arg(m_tones);
}

// Into the window, as the window system hands a key to the focused window.
void TestBehaviour::press(const Key &key)
{
    QTest::sendKeyEvent(QTest::Click, m_form->windowHandle(), key.code, key.text, key.modifiers);
}

void TestBehaviour::step(const QString &line)
{
    const QString verb = line.section(u' ', 0, 0);
    const QString rest = line.section(u' ', 1);
    const QStringList words = rest.split(u' ', Qt::SkipEmptyParts);

    if (verb == u"focus") {
        QWidget *target = control(rest);
        QVERIFY2(target, qPrintable(rest));
        target->setFocus(Qt::MouseFocusReason);     // as a click gives it, and no check with it
        if (auto *edit = qobject_cast<QLineEdit *>(target)) {
            edit->deselect();
            edit->setCursorPosition(int(edit->text().size()));
        }
        QTRY_COMPARE(QApplication::focusWidget(), target);
    } else if (verb == u"keys") {
        for (const QString &name : words) {
            Key key;
            if (!namedKey(name, key)) {
                QCOMPARE(name.size(), 1);
                key = characterKey(name.front());
            }
            press(key);
        }
    } else if (verb == u"type") {
        for (QChar c : rest)
            press(characterKey(c));
    } else if (verb == u"clipboard") {
        QGuiApplication::clipboard()->setText(quoted(rest));
    } else if (verb == u"paste" || verb == u"cut") {
        // The field's context menu, and its Paste or Cut entry (which does nothing where the
        // menu greys it).
        auto *edit = dynamic_cast<toolkit::Edit *>(QApplication::focusWidget());
        QVERIFY2(edit, "paste and cut need the focus in a field");
        std::unique_ptr<QMenu> menu(toolkit::createFieldContextMenu(*edit));
        auto *entry = menu->findChild<QAction *>(QStringLiteral("edit-") + verb);
        QVERIFY(entry);
        entry->trigger();
    } else if (verb == u"write") {
        // Through the field's accessibility interface, as an AT-SPI client sets a value.
        toolkit::Edit *edit = field(words.value(0));
        QVERIFY2(edit, qPrintable(rest));
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(edit);
        QVERIFY(accessible);
        accessible->setText(QAccessible::Value, quoted(rest));
    } else if (verb == u"click") {
        QWidget *target = control(rest);
        QVERIFY2(target, qPrintable(rest));
        QTest::mouseClick(target, Qt::LeftButton);
    } else if (verb == u"expect") {
        const QString what = words.value(0);
        if (what == u"caret") {
            toolkit::Edit *edit = field(words.value(1));
            QVERIFY(edit);
            QVERIFY2(!edit->hasSelectedText(), qPrintable(edit->selectedText()));
            QCOMPARE(edit->cursorPosition(), words.value(2).toInt());
        } else if (what == u"selection") {
            toolkit::Edit *edit = field(words.value(1));
            QVERIFY(edit);
            QCOMPARE(edit->selectionStart(), words.value(2).toInt());
            QCOMPARE(edit->selectionEnd(), words.value(3).toInt());
        } else if (what == u"readonly" || what == u"editable") {
            toolkit::Edit *edit = field(words.value(1));
            QVERIFY(edit);
            QCOMPARE(edit->isReadOnly(), what == u"readonly");
        } else if (what == u"focus") {
            QWidget *focused = QApplication::focusWidget();
            if (words.value(1) == u"none")
                QVERIFY(!focused || focused->window() != m_form.get());
            else
                QCOMPARE(focused ? focused->objectName() : QString(), words.value(1));
        } else if (what == u"checked") {
            auto *radio = qobject_cast<QAbstractButton *>(control(words.value(1)));
            QVERIFY2(radio, qPrintable(rest));
            QVERIFY(radio->isChecked());
        } else if (what == u"tones") {
            QCOMPARE(m_tones, words.value(1).toInt());
        } else {
            toolkit::Edit *edit = field(what);
            QVERIFY2(edit, qPrintable(rest));
            QCOMPARE(edit->text(), shownIn(m_language, quoted(rest)));
        }
    } else {
        QFAIL(qPrintable(QStringLiteral("unknown step: ") + line));
    }
}

QTEST_MAIN(TestBehaviour)
#include "tst_behaviour.moc"
