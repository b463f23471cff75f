/*
 * Checks form::decideNumericKey() against a table: each row gives the state of a field and one
 * key, and with them the action, the text left afterwards and the caret the rule should report.
 * The test asks the rule for its decision, checks that a write is reported only where one is
 * allowed, then plays the decision out on a plain copy of the field and compares the text. No
 * widget is created, so the behaviour of QLineEdit for let-through keys is imitated here and must
 * stay in step with the real one.
 */
#include "form/rules.h"

#include <QTest>

#include "form_names.h"

using form::KeyDecision;
using form::KeyState;
using Action = KeyDecision::Action;


namespace {

constexpr QChar kBackspace(8);    // Backspace and Ctrl+H
constexpr QChar kEnter(13);
constexpr QChar kEscape(27);
constexpr QChar kCtrlA(1);
constexpr QChar kCtrlZ(26);

// Only the text is compared at the end; the caret is kept so that a let-through key lands in the
// right place.
struct Field {
    QString text;
    int caret = 0;
};

// What the field holds after the handler has applied the decision, doing for a let-through
// key what QLineEdit does: replace the selection or insert at the caret, and for backspace
// delete the selection or the character before the caret. A read-only field ignores the key.
Field apply(const KeyState &state, const KeyDecision &decision)
{
    // Starting from the state as given makes a beep, and a key let through to a read-only field,
    // come out unchanged.
    Field field{QString::fromStdU16String(state.text), state.caret};
    // The key is taken from the decision, not from the row, because the rule may change it: a
    // comma typed behind "0" must come out as "0.". The decision's key must hold at least one
    // character whatever the action, as it is read before the switch.
    const QChar key(decision.key.front());
    switch (decision.action) {
    case Action::Beep:
        break;
    case Action::Consume:
        // Text and caret are independent: a consumed key may set both, the text alone, the caret
        // alone, or neither when it is merely swallowed.
        if (decision.newText)
            field.text = QString::fromStdU16String(*decision.newText);
        if (decision.newCaret)
            field.caret = *decision.newCaret;
        break;
    case Action::LetThrough:
        if (state.readOnly)
            break;
        // The caret stands for the start of the selection here. With "123", caret 0 and two
        // characters selected, typing 4 first leaves "3" and then inserts at 0, giving "43".
        if (state.selected > 0) {
            field.text.remove(state.caret, state.selected);
            // Backspace is done once the selection is gone; going on would insert the control
            // character itself into the text.
            if (key == kBackspace)
                break;
        } else if (key == kBackspace) {
            // At the very start there is nothing to delete. Otherwise the caret steps back first:
            // "12" with caret 2 loses the character at index 1.
            if (field.caret > 0)
                field.text.remove(--field.caret, 1);
            break;
        }
        field.text.insert(field.caret++, key);
        break;
    }
    return field;
}

} // namespace

class TestKeyFilter : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs the two slots by the _data suffix: this one fills the table, then decision()
    // runs once for each row.
    void decision_data();
    void decision();
};

void TestKeyFilter::decision_data()
{
    // Rows must stream their values in the order of these columns, and decision() must fetch each
    // one under the same name and type.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    QTest::addColumn<int>("selected");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<QChar>("key");
    QTest::addColumn<Action>("action");
    QTest::addColumn<QString>("textAfter");
    QTest::addColumn<int>("caretAfter");   // where the rule places the caret, -1: it does not

    const bool writable = false;
    const bool readOnly = true;
    using A = Action;

    // An empty field counts as wholly selected.
    QTest::newRow("empty: digit becomes the text, caret behind it")
            << "" << 0 << 0 << writable << QChar(u'7') << A::Consume << "7" << 1;
    // The result is "0" without the point, unlike a point typed on a lone zero, which gives "0.".
    QTest::newRow("empty: point writes 0")
            << "" << 0 << 0 << writable << QChar(u'.') << A::Consume << "0" << -1;
    QTest::newRow("empty: comma acts as point")
            << "" << 0 << 0 << writable << QChar(u',') << A::Consume << "0" << -1;
    QTest::newRow("empty: backspace writes 0")
            << "" << 0 << 0 << writable << kBackspace << A::Consume << "0" << -1;
    // Refusal comes before the special handling of an empty field.
    QTest::newRow("empty: refused key beeps rather than writing 0")
            << "" << 0 << 0 << writable << QChar(u'a') << A::Beep << "" << -1;

    // Four characters after the point, counted only when the caret stands behind it.
    QTest::newRow("limit: three after point, digit at end goes in")
            << "1.234" << 5 << 0 << writable << QChar(u'5') << A::LetThrough << "1.2345" << -1;
    QTest::newRow("limit: four after point, digit at end beeps")
            << "12.3456" << 7 << 0 << writable << QChar(u'1') << A::Beep << "12.3456" << -1;
    QTest::newRow("limit: caret right behind point counts")
            << "12.3456" << 3 << 0 << writable << QChar(u'9') << A::Beep << "12.3456" << -1;
    // The limit looks at the text before the selection is replaced: "12.1" would be short enough,
    // yet the key is refused.
    QTest::newRow("limit: holds over a selection of the last four")
            << "12.3456" << 3 << 4 << writable << QChar(u'1') << A::Beep << "12.3456" << -1;
    QTest::newRow("limit: caret right before point is free")
            << "12.3456" << 2 << 0 << writable << QChar(u'9') << A::LetThrough << "129.3456" << -1;
    QTest::newRow("limit: digits before point unlimited")
            << "12.3456" << 0 << 0 << writable << QChar(u'9') << A::LetThrough << "912.3456" << -1;
    // Typing the point itself is not limited, so five digits may end up behind it.
    QTest::newRow("limit: point in front of five digits goes in")
            << "12345" << 0 << 0 << writable << QChar(u'.') << A::LetThrough << ".12345" << -1;
    QTest::newRow("limit: point leaving exactly four goes in")
            << "12345" << 1 << 0 << writable << QChar(u'.') << A::LetThrough << "1.2345" << -1;

    QTest::newRow("second point: at the end beeps")
            << "1.5" << 3 << 0 << writable << QChar(u'.') << A::Beep << "1.5" << -1;
    QTest::newRow("second point: at the start beeps")
            << "1.5" << 0 << 0 << writable << QChar(u'.') << A::Beep << "1.5" << -1;
    QTest::newRow("second point: as comma beeps")
            << "1.5" << 1 << 0 << writable << QChar(u',') << A::Beep << "1.5" << -1;
    // The old point counts even though the replacement would remove it.
    QTest::newRow("second point: over the whole text beeps")
            << "1.5" << 0 << 3 << writable << QChar(u'.') << A::Beep << "1.5" << -1;

    QTest::newRow("whole selection: digit replaces it")
            << "123" << 0 << 3 << writable << QChar(u'4') << A::Consume << "4" << 1;
    QTest::newRow("whole selection: point without a point there writes 0")
            << "123" << 0 << 3 << writable << QChar(u'.') << A::Consume << "0" << -1;
    QTest::newRow("whole selection: backspace writes 0")
            << "123" << 0 << 3 << writable << kBackspace << A::Consume << "0" << -1;
    QTest::newRow("partial selection: digit replaces it as usual")
            << "123" << 0 << 2 << writable << QChar(u'4') << A::LetThrough << "43" << -1;
    QTest::newRow("partial selection: backspace deletes it as usual")
            << "123" << 1 << 2 << writable << kBackspace << A::LetThrough << "1" << -1;

    // A lone zero gives way to what is typed, except to a point behind it.
    QTest::newRow("lone zero, caret behind: digit replaces it")
            << "0" << 1 << 0 << writable << QChar(u'5') << A::Consume << "5" << 1;
    // A plain insert at caret 0 would give "50".
    QTest::newRow("lone zero, caret before: digit replaces it, no 50")
            << "0" << 0 << 0 << writable << QChar(u'5') << A::Consume << "5" << 1;
    QTest::newRow("lone zero, caret behind: point goes in")
            << "0" << 1 << 0 << writable << QChar(u'.') << A::LetThrough << "0." << -1;
    QTest::newRow("lone zero, caret behind: comma goes in as point")
            << "0" << 1 << 0 << writable << QChar(u',') << A::LetThrough << "0." << -1;
    // A plain insert at caret 0 would give ".0", so the rule writes the text itself and puts the
    // caret at 2, behind the point.
    QTest::newRow("lone zero, caret before: point writes 0.")
            << "0" << 0 << 0 << writable << QChar(u'.') << A::Consume << "0." << 2;
    QTest::newRow("lone zero selected: point writes 0.")
            << "0" << 0 << 1 << writable << QChar(u'.') << A::Consume << "0." << 2;
    QTest::newRow("lone zero selected: digit replaces it")
            << "0" << 0 << 1 << writable << QChar(u'5') << A::Consume << "5" << 1;
    // The text is already "0", so the decision carries only the caret and no new text.
    QTest::newRow("lone zero, caret behind: digit 0 keeps it")
            << "0" << 1 << 0 << writable << QChar(u'0') << A::Consume << "0" << 1;
    QTest::newRow("lone zero, caret before: digit 0 puts caret behind it")
            << "0" << 0 << 0 << writable << QChar(u'0') << A::Consume << "0" << 1;
    QTest::newRow("lone zero: backspace keeps text and caret")
            << "0" << 1 << 0 << writable << kBackspace << A::Consume << "0" << -1;
    QTest::newRow("leading zero before more text stays")
            << "0.5" << 1 << 0 << writable << QChar(u'7') << A::LetThrough << "07.5" << -1;

    QTest::newRow("backspace: last character leaves 0")
            << "5" << 1 << 0 << writable << kBackspace << A::Consume << "0" << -1;
    // The length of the text decides, not the caret: an ordinary backspace at 0 would delete
    // nothing, but here the 5 still becomes 0.
    QTest::newRow("backspace: lone character leaves 0 with caret before it")
            << "5" << 0 << 0 << writable << kBackspace << A::Consume << "0" << -1;
    QTest::newRow("backspace: two characters delete as usual")
            << "12" << 2 << 0 << writable << kBackspace << A::LetThrough << "1" << -1;

    QTest::newRow("refused: letter a")
            << "12" << 2 << 0 << writable << QChar(u'a') << A::Beep << "12" << -1;
    QTest::newRow("refused: exponent e")
            << "12" << 2 << 0 << writable << QChar(u'e') << A::Beep << "12" << -1;
    QTest::newRow("refused: minus")
            << "12" << 0 << 0 << writable << QChar(u'-') << A::Beep << "12" << -1;
    QTest::newRow("refused: plus")
            << "12" << 0 << 0 << writable << QChar(u'+') << A::Beep << "12" << -1;
    QTest::newRow("refused: space")
            << "12" << 2 << 0 << writable << QChar(u' ') << A::Beep << "12" << -1;
    QTest::newRow("refused: letter with diacritics")
            << "12" << 2 << 0 << writable << QChar(u'č') << A::Beep << "12" << -1;
    // U+0663 is a digit by its Unicode category, so a test such as QChar::isDigit() would let it
    // in; only 0 to 9 may pass.
    QTest::newRow("refused: digit of another script")
            << "12" << 2 << 0 << writable << QChar(u'\u0663') << A::Beep << "12" << -1;
    QTest::newRow("refused: Enter")
            << "12" << 2 << 0 << writable << kEnter << A::Beep << "12" << -1;
    QTest::newRow("refused: Escape")
            << "12" << 2 << 0 << writable << kEscape << A::Beep << "12" << -1;
    QTest::newRow("refused: Ctrl+A")
            << "12" << 2 << 0 << writable << kCtrlA << A::Beep << "12" << -1;
    QTest::newRow("refused: Ctrl+Z")
            << "12" << 2 << 0 << writable << kCtrlZ << A::Beep << "12" << -1;
    // A refused key must not clear the selected text either.
    QTest::newRow("refused: letter over the whole text")
            << "123" << 0 << 3 << writable << QChar(u'a') << A::Beep << "123" << -1;

    // The computed field: nothing typed there writes a result; refusals still beep.
    QTest::newRow("read-only: digit over the whole result is swallowed")
            << "40.00" << 0 << 5 << readOnly << QChar(u'7') << A::Consume << "40.00" << -1;
    QTest::newRow("read-only: digit into an empty result is swallowed")
            << "" << 0 << 0 << readOnly << QChar(u'7') << A::Consume << "" << -1;
    // The word has no point in it, so the key counts as a first point and is swallowed; over
    // "40.00" the same key is a second point and beeps.
    QTest::newRow("read-only: point over an error word is swallowed")
            << "CHYBA" << 0 << 5 << readOnly << QChar(u'.') << A::Consume << "CHYBA" << -1;
    QTest::newRow("read-only: backspace over the whole result is swallowed")
            << "40.00" << 0 << 5 << readOnly << kBackspace << A::Consume << "40.00" << -1;
    QTest::newRow("read-only: backspace on one character is swallowed")
            << "5" << 1 << 0 << readOnly << kBackspace << A::Consume << "5" << -1;
    QTest::newRow("read-only: digit on a lone zero is swallowed")
            << "0" << 1 << 0 << readOnly << QChar(u'5') << A::Consume << "0" << -1;
    QTest::newRow("read-only: point before a lone zero is swallowed")
            << "0" << 0 << 0 << readOnly << QChar(u'.') << A::Consume << "0" << -1;
    QTest::newRow("read-only: point over a result with a point beeps")
            << "40.00" << 0 << 5 << readOnly << QChar(u'.') << A::Beep << "40.00" << -1;
    QTest::newRow("read-only: four-decimal limit beeps")
            << "1.2345" << 6 << 0 << readOnly << QChar(u'1') << A::Beep << "1.2345" << -1;
    QTest::newRow("read-only: letter beeps")
            << "40.00" << 5 << 0 << readOnly << QChar(u'a') << A::Beep << "40.00" << -1;
    // Nothing is selected and only two digits follow the point, so no special case applies; the
    // text stays because the read-only field drops the key.
    QTest::newRow("read-only: ordinary digit is let through to be ignored")
            << "40.00" << 5 << 0 << readOnly << QChar(u'1') << A::LetThrough << "40.00" << -1;
}

void TestKeyFilter::decision()
{
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(int, selected);
    QFETCH(bool, readOnly);
    QFETCH(QChar, key);
    QFETCH(Action, action);
    QFETCH(QString, textAfter);
    QFETCH(int, caretAfter);

    // The rule takes the key as a string, here always a single UTF-16 unit.
    const KeyState state{text.toStdU16String(), caret, selected, readOnly};
    const KeyDecision decision = form::decideNumericKey(state, std::u16string(1, key.unicode()));

    QCOMPARE(decision.action, action);
    // Only a consumed key writes, never in the read-only field, and never the text already
    // there: QLineEdit::setText() would move the caret even then.
    if (decision.action != Action::Consume || readOnly) {
        QVERIFY(!decision.newText);
        QVERIFY(!decision.newCaret);
    }
    // Rows that keep their text, such as 0 typed on a lone zero, therefore require the new text to
    // be absent, not merely equal.
    if (decision.newText)
        QCOMPARE_NE(QString::fromStdU16String(*decision.newText), text);

    const Field after = apply(state, decision);
    QCOMPARE(after.text, textAfter);
    // An absent caret is turned into -1, which no real position can be, so one column covers both
    // cases.
    QCOMPARE(decision.newCaret.value_or(-1), caretAfter);
}

// No application object is set up, which is enough while the test handles only plain values; a
// test with real widgets would need QTEST_MAIN.
QTEST_APPLESS_MAIN(TestKeyFilter)
#include "tst_keyfilter.moc"
