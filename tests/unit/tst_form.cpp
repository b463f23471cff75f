// The rules of the form without any toolkit, as both the desktop window and the web page
// use them: typing that arrives as one or more UTF-16 units, pastes, and the whole form as
// Calculator runs it for a face that keeps no values of its own.
#include "form/Calculator.h"
#include "form/diagram.h"
#include "form/panel.h"
#include "form/rules.h"

#include <QRandomGenerator>
#include <QSet>
#include <QTest>

#include "form_names.h"

using form::Calculator;
using form::Field;
using form::KeyDecision;
using form::KeyState;
using Action = KeyDecision::Action;


namespace {

QString q(const std::u16string &text)
{
    return QString::fromStdU16String(text);
}

std::u16string u(const QString &text)
{
    return text.toStdU16String();
}

// The field after a decision, doing for a let-through key what a line edit does.
struct After {
    QString text;
    int caret;
};

After apply(const KeyState &state, const KeyDecision &decision)
{
    switch (decision.action) {
    case Action::Beep:
        return {q(state.text), state.caret};
    case Action::Consume: {
        const QString text = decision.newText ? q(*decision.newText) : q(state.text);
        // A write without a caret leaves it at the end, as setText() does.
        const int end = decision.newText ? int(text.size()) : state.caret;
        return {text, decision.newCaret.value_or(end)};
    }
    case Action::LetThrough:
        break;
    }
    const form::FieldState field = form::letThrough(state, decision.key);
    return {q(field.text), field.caret};
}

} // namespace

class TestForm : public QObject
{
    Q_OBJECT

private slots:
    void typing_data();
    void typing();
    void commitEqualsItsCharactersTypedOneByOne();
    void backspaceTakesASurrogatePairWhole();
    void pastedText_data();
    void pastedText();
    void recalculation_data();
    void recalculation();

    void calculatorRecalculatesAfterEveryKeystroke();
    void calculatorComputesEachVariant_data();
    void calculatorComputesEachVariant();
    void calculatorVariantSwitch();
    void calculatorPasteMendsTheComma();
    void calculatorComputedFieldNeverChangesByTyping();
    void calculatorEditsAndSeparator();
    void announcement_data();
    void announcement();
    void announcementOncePerPause();
    void controlCharacters_data();
    void controlCharacters();
    void writesFromOutside_data();
    void writesFromOutside();
    void writeMeetsTheRuleWhereItChanges();
    void panelDescribesEveryControlOnce();
    void panelTypefacesHoldEverythingShown();
    void diagram_data();
    void diagram();
    void diagramDrawing();
    void diagramStacked_data();
    void diagramStacked();
};

// Typing that arrives as one piece, as an input method or a compose sequence delivers it.
void TestForm::typing_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    QTest::addColumn<int>("selected");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<Action>("action");
    QTest::addColumn<QString>("textAfter");
    QTest::addColumn<int>("caretAfter");

    const bool writable = false;
    const bool readOnly = true;
    using A = Action;
    const QString grinning = QString::fromUtf16(u"\U0001F600");

    QTest::newRow("one unit: digit goes through the key rules")
            << "12" << 2 << 0 << writable << "3" << A::LetThrough << "123" << 3;
    QTest::newRow("one unit: composed letter beeps")
            << "500" << 3 << 0 << writable << QString::fromUtf16(u"é") << A::Beep << "500" << 3;
    QTest::newRow("one unit: subscript zero from a dead key beeps")
            << "500" << 3 << 0 << writable << QString::fromUtf16(u"\u2080") << A::Beep << "500" << 3;
    QTest::newRow("one unit: composed letter in the computed field beeps")
            << "40.00" << 5 << 0 << readOnly << QString::fromUtf16(u"č") << A::Beep << "40.00" << 5;
    QTest::newRow("surrogate pair: one character, refused")
            << "12" << 2 << 0 << writable << grinning << A::Beep << "12" << 2;
    QTest::newRow("surrogate pair: refused in an empty field too")
            << "" << 0 << 0 << writable << grinning << A::Beep << "" << 0;
    QTest::newRow("surrogate pair: refused in the computed field")
            << "CHYBA" << 0 << 5 << readOnly << grinning << A::Beep << "CHYBA" << 0;
    QTest::newRow("lone surrogate: refused")
            << "12" << 2 << 0 << writable << QString(QChar(0xD83D)) << A::Beep << "12" << 2;
    QTest::newRow("nothing: changes nothing, no beep")
            << "12" << 1 << 0 << writable << "" << A::Consume << "12" << 1;

    QTest::newRow("commit: digits into an empty field")
            << "" << 0 << 0 << writable << "12" << A::Consume << "12" << 2;
    QTest::newRow("commit: the first digit replaces a lone zero")
            << "0" << 1 << 0 << writable << "25" << A::Consume << "25" << 2;
    QTest::newRow("commit: a comma in it becomes a point")
            << "12" << 2 << 0 << writable << ",5" << A::Consume << "12.5" << 4;
    QTest::newRow("commit: inserted at the caret")
            << "12" << 1 << 0 << writable << "34" << A::Consume << "1342" << 3;
    QTest::newRow("commit: the first character replaces a whole selection")
            << "123" << 0 << 3 << writable << "45" << A::Consume << "45" << 2;
    QTest::newRow("commit: over part of the text")
            << "1234" << 1 << 2 << writable << "9.5" << A::Consume << "19.54" << 4;
    QTest::newRow("commit: a point into an empty field writes 0, which a digit replaces")
            << "" << 0 << 0 << writable << ".5" << A::Consume << "5" << 1;
    QTest::newRow("commit: a letter in it refuses all of it")
            << "5" << 1 << 0 << writable << "1a" << A::Beep << "5" << 1;
    QTest::newRow("commit: a decomposed letter refuses all of it")
            << "5" << 1 << 0 << writable << QString::fromUtf16(u"e\u0301") << A::Beep << "5" << 1;
    QTest::newRow("commit: a fifth decimal refuses all of it")
            << "1." << 2 << 0 << writable << "12345" << A::Beep << "1." << 2;
    QTest::newRow("commit: a second point refuses all of it")
            << "1" << 1 << 0 << writable << ".5." << A::Beep << "1" << 1;
    QTest::newRow("commit: a character outside the BMP refuses all of it")
            << "1" << 1 << 0 << writable << "2" + grinning << A::Beep << "1" << 1;
    QTest::newRow("commit: backspaces never empty the field")
            << "12" << 2 << 0 << writable << "\b\b\b" << A::Consume << "0" << 1;
    QTest::newRow("commit: digits into the computed field are swallowed")
            << "40.00" << 0 << 5 << readOnly << "12" << A::Consume << "40.00" << 0;
    QTest::newRow("commit: a letter in the computed field beeps")
            << "40.00" << 5 << 0 << readOnly << "1x" << A::Beep << "40.00" << 5;
    QTest::newRow("commit: more than a field holds beeps")
            << "" << 0 << 0 << writable << QString(form::kMaxLength + 1, u'1') << A::Beep << "" << 0;
}

void TestForm::typing()
{
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(int, selected);
    QFETCH(bool, readOnly);
    QFETCH(QString, typed);
    QFETCH(Action, action);
    QFETCH(QString, textAfter);
    QFETCH(int, caretAfter);

    const KeyState state{u(text), caret, selected, readOnly};
    const KeyDecision decision = form::decideNumericKey(state, u(typed));
    QCOMPARE(decision.action, action);
    if (decision.newText)
        QCOMPARE_NE(q(*decision.newText), text);   // an identical write would move the caret
    if (readOnly)
        QVERIFY(!decision.newText);
    const After after = apply(state, decision);
    QCOMPARE(after.text, textAfter);
    QCOMPARE(after.caret, caretAfter);
}

// A commit is decided on the field as typing its characters one by one leaves it, without
// copying the text for each; the answer must be that of the plain one-by-one way: all of
// it, or one beep and nothing.
void TestForm::commitEqualsItsCharactersTypedOneByOne()
{
    QRandomGenerator random(12);
    const QString alphabet = QStringLiteral("0123456789..,\b0a");
    const auto pick = [&](int length) {
        QString text;
        for (int i = 0; i < length; ++i)
            text += alphabet[random.bounded(int(alphabet.size()))];
        return text;
    };
    for (int round = 0; round < 20000; ++round) {
        QString start = pick(random.bounded(8)).remove(u'\b').remove(u'a');
        const int caret = random.bounded(int(start.size()) + 1);
        const int selected = random.bounded(int(start.size()) - caret + 1);
        const bool readOnly = random.bounded(4) == 0;
        const QString typed = pick(2 + random.bounded(6));
        const KeyState state{u(start), caret, selected, readOnly};

        KeyState field = state;
        bool refused = false;
        for (QChar key : typed) {
            const KeyDecision step = form::decideNumericKey(field, std::u16string(1, key.unicode()));
            if (step.action == Action::Beep) {
                refused = true;
                break;
            }
            if (readOnly)
                continue;
            const After after = apply(field, step);
            field = KeyState{u(after.text), after.caret, 0, false};
        }

        const KeyDecision whole = form::decideNumericKey(state, u(typed));
        const QString context = QStringLiteral("\"%1\" caret %2 selected %3%4 + \"%5\"")
                                        .arg(start).arg(caret).arg(selected)
                                        .arg(readOnly ? " read-only" : "", QString(typed).replace(u'\b', u'<'));
        QVERIFY2((whole.action == Action::Beep) == refused, qPrintable(context));
        const After after = apply(state, whole);
        QVERIFY2(after.text == q(refused ? state.text : field.text), qPrintable(context));
        QVERIFY2(after.caret == (refused ? state.caret : field.caret), qPrintable(context));
    }
}

void TestForm::backspaceTakesASurrogatePairWhole()
{
    // A pasted text can hold such a character; backspace must not leave half of it.
    const KeyState state{u"1\U0001F600", 3, 0, false};
    const KeyDecision decision = form::decideNumericKey(state, u"\b");
    QCOMPARE(decision.action, Action::LetThrough);
    const form::FieldState after = form::letThrough(state, decision.key);
    QCOMPARE(q(after.text), QStringLiteral("1"));
    QCOMPARE(after.caret, 1);
}

void TestForm::pastedText_data()
{
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("pasted");
    QTest::newRow("a result shown with the Czech comma") << "93,73" << "93.73";
    QTest::newRow("every comma") << "1,2,3" << "1.2.3";
    QTest::newRow("line breaks dropped") << "\r\n450,5\n" << "450.5";
    QTest::newRow("anything else as it is") << " -1e5 abc\t" << " -1e5 abc\t";
    QTest::newRow("a lone surrogate kept") << QString(QChar(0xDC00)) + "1" << QString(QChar(0xDC00)) + "1";
}

void TestForm::pastedText()
{
    QFETCH(QString, clipboard);
    QFETCH(QString, pasted);
    QCOMPARE(q(form::pastedText(u(clipboard))), pasted);
}

void TestForm::recalculation_data()
{
    QTest::addColumn<int>("variant");
    QTest::addColumn<int>("changed");
    QTest::addColumn<QString>("t1");
    QTest::addColumn<QString>("t2");
    QTest::addColumn<QString>("e");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("result");   // "-" for no recalculation
    QTest::addColumn<bool>("missing");

    const int t1 = int(Field::T1), t2 = int(Field::T2), e = int(Field::E);
    QTest::newRow("T1 and T2 give E") << int(calc::cvT1T2) << t1 << "500" << "300" << "" << "." << "40.00" << false;
    QTest::newRow("Czech separator") << int(calc::cvT1T2) << t2 << "2520" << "158.13" << "" << "," << "93,73" << false;
    QTest::newRow("separator outside ASCII") << int(calc::cvT1E) << e << "400" << "" << "25" << QString::fromUtf16(u"\u066B") << QString::fromUtf16(u"300\u066B00") << false;
    QTest::newRow("a change of the result never recomputes") << int(calc::cvT1T2) << e << "500" << "300" << "1" << "." << "-" << false;
    QTest::newRow("empty input: computed, then emptied") << int(calc::cvT1T2) << t1 << "500" << "" << "" << "." << "CHYBA" << true;
    QTest::newRow("reading stops at a letter outside ASCII") << int(calc::cvT2E) << t2 << "" << "300ř" << "25" << "." << "400.00" << false;
    QTest::newRow("a comma still reads as the end of the number") << int(calc::cvT2E) << e << "" << "300" << "25,9" << "." << "400.00" << false;
    QTest::newRow("in cvT2E the result is T1") << int(calc::cvT2E) << t1 << "1" << "300" << "25" << "." << "-" << false;
    QTest::newRow("in cvT1E an empty E is missing") << int(calc::cvT1E) << t1 << "400" << "1" << "" << "." << "400.00" << true;
}

void TestForm::recalculation()
{
    QFETCH(int, variant);
    QFETCH(int, changed);
    QFETCH(QString, t1);
    QFETCH(QString, t2);
    QFETCH(QString, e);
    QFETCH(QString, separator);
    QFETCH(QString, result);
    QFETCH(bool, missing);

    const form::FieldTexts texts{u(t1), u(t2), u(e)};
    const auto v = calc::TCalcVariant(variant);
    const auto computed = form::recalculatedResult(v, Field(changed), texts, u(separator));
    QCOMPARE(computed ? q(*computed) : QStringLiteral("-"), result);
    QCOMPARE(form::inputMissing(v, texts), missing);
}

namespace {

// Types each character as its own key at the field's caret, as a keyboard does.
void typeKeys(Calculator &calculator, Field field, const QString &keys)
{
    for (QChar key : keys)
        calculator.type(field, std::u16string(1, key.unicode()), calculator.caret(field), 0);
}

QString shown(const Calculator &calculator, Field field)
{
    return q(calculator.text(field));
}

} // namespace

void TestForm::calculatorRecalculatesAfterEveryKeystroke()
{
    Calculator calculator;
    QVERIFY(!calculator.whiteBackground());
    typeKeys(calculator, Field::T1, "500");
    QCOMPARE(shown(calculator, Field::T1), "500");
    QCOMPARE(shown(calculator, Field::E), "");   // T2 missing: no result, and no error word
    QVERIFY(calculator.whiteBackground());

    const char *after[] = {"99.40", "94.00", "40.00"};
    for (int i = 0; i < 3; ++i) {
        typeKeys(calculator, Field::T2, QString(QChar(u"300"[i])));
        QCOMPARE(shown(calculator, Field::E), after[i]);
    }
    QCOMPARE(calculator.caret(Field::T2), 3);

    // Backspace down to one character leaves "0", an invalid but present input.
    typeKeys(calculator, Field::T2, "\b\b\b");
    QCOMPARE(shown(calculator, Field::T2), "0");
    QCOMPARE(shown(calculator, Field::E), "CHYBA");
    // A digit over the lone zero replaces it.
    typeKeys(calculator, Field::T2, "4");
    QCOMPARE(shown(calculator, Field::T2), "4");
    QCOMPARE(shown(calculator, Field::E), "99.20");
    QCOMPARE(calculator.type(Field::T2, u"a", 1, 0).action, Action::Beep);
    QCOMPARE(shown(calculator, Field::T2), "4");
}

void TestForm::calculatorComputesEachVariant_data()
{
    QTest::addColumn<int>("variant");
    QTest::addColumn<QString>("t1");
    QTest::addColumn<QString>("t2");
    QTest::addColumn<QString>("e");
    QTest::addColumn<int>("computed");
    QTest::addColumn<QString>("result");

    QTest::newRow("cvT1T2") << int(calc::cvT1T2) << "500" << "300" << "" << int(Field::E) << "40.00";
    QTest::newRow("cvT1T2 cooler hotter") << int(calc::cvT1T2) << "300" << "500" << "" << int(Field::E) << "CHYBA";
    QTest::newRow("cvT1E") << int(calc::cvT1E) << "400" << "" << "25" << int(Field::T2) << "300.00";
    QTest::newRow("cvT1E at 100 %") << int(calc::cvT1E) << "400" << "" << "100" << int(Field::T2) << "0K - Nelze";
    QTest::newRow("cvT2E") << int(calc::cvT2E) << "" << "300" << "25" << int(Field::T1) << "400.00";
    QTest::newRow("cvT2E long result") << int(calc::cvT2E) << "" << "4000" << "99.9999" << int(Field::T1) << "3999999999.87";
    QTest::newRow("cvT2E at 100 %") << int(calc::cvT2E) << "" << "4000" << "100" << int(Field::T1) << "Nelze";
}

void TestForm::calculatorComputesEachVariant()
{
    QFETCH(int, variant);
    QFETCH(QString, t1);
    QFETCH(QString, t2);
    QFETCH(QString, e);
    QFETCH(int, computed);
    QFETCH(QString, result);

    Calculator calculator;
    calculator.selectVariant(calc::TCalcVariant(variant));
    QCOMPARE(calculator.variant(), calc::TCalcVariant(variant));
    QVERIFY(calculator.readOnly(Field(computed)));
    for (auto [field, keys] : {std::pair{Field::T1, t1}, {Field::T2, t2}, {Field::E, e}}) {
        if (Field(field) != Field(computed))
            typeKeys(calculator, field, keys);
    }
    QCOMPARE(shown(calculator, Field(computed)), result);
    // A result is shown from its beginning: a long one then shows its first digits.
    QCOMPARE(calculator.caret(Field(computed)), 0);
}

void TestForm::calculatorVariantSwitch()
{
    Calculator calculator;
    QVERIFY(calculator.readOnly(Field::E));
    QCOMPARE(calculator.colour(Field::E), form::kRed);
    QCOMPARE(calculator.colour(Field::T1), form::kBlack);
    typeKeys(calculator, Field::T1, "500");
    typeKeys(calculator, Field::T2, "300");
    QCOMPARE(shown(calculator, Field::E), "40.00");

    // The current variant again changes nothing.
    calculator.selectVariant(calc::cvT1T2);
    QCOMPARE(shown(calculator, Field::E), "40.00");

    calculator.selectVariant(calc::cvT1E);
    for (Field f : {Field::T1, Field::T2, Field::E})
        QCOMPARE(shown(calculator, f), "");
    QVERIFY(calculator.readOnly(Field::T2));
    QVERIFY(!calculator.readOnly(Field::E));
    QVERIFY(!calculator.readOnly(Field::T1));
    QCOMPARE(calculator.colour(Field::T2), form::kRed);
    QCOMPARE(calculator.colour(Field::E), form::kBlack);

    calculator.selectVariant(calc::cvT2E);
    QVERIFY(calculator.readOnly(Field::T1));
    QCOMPARE(calculator.colour(Field::T1), form::kRed);
    QCOMPARE(calculator.colour(Field::T2), form::kBlack);
    typeKeys(calculator, Field::T2, "300");
    typeKeys(calculator, Field::E, "25");
    QCOMPARE(shown(calculator, Field::T1), "400.00");
}

// The pupil copies a result shown with the Czech comma and pastes it into a field: it is
// computed as shown, not cut short at the comma.
void TestForm::calculatorPasteMendsTheComma()
{
    Calculator calculator(u",");
    typeKeys(calculator, Field::T1, "2520");
    typeKeys(calculator, Field::T2, "158.13");
    const std::u16string copied = calculator.text(Field::E);
    QCOMPARE(q(copied), "93,73");

    calculator.selectVariant(calc::cvT1E);
    typeKeys(calculator, Field::T1, "2520");
    calculator.paste(Field::E, copied, 0, 0);
    QCOMPARE(shown(calculator, Field::E), "93.73");
    QCOMPARE(calculator.caret(Field::E), 5);
    QCOMPARE(shown(calculator, Field::T2), "158,00");   // 176,40 would be the answer for 93

    // Over a selection, at the caret, with what the field already holds around it.
    calculator.paste(Field::T1, u"4,5", 1, 2);
    QCOMPARE(shown(calculator, Field::T1), "24.50");
    QCOMPARE(calculator.caret(Field::T1), 4);

    // The computed field takes no paste.
    calculator.paste(Field::T2, u"1", 0, 0);
    QCOMPARE(shown(calculator, Field::T2), "1,54");

    // Pasting nothing over nothing changes nothing; a huge paste is cut to what a field holds.
    calculator.paste(Field::T1, std::u16string(100000, u'7'), 0, 5);
    QCOMPARE(calculator.text(Field::T1).size(), std::size_t(form::kMaxLength));
    QCOMPARE(shown(calculator, Field::T2), "CHYBA");
}

void TestForm::calculatorComputedFieldNeverChangesByTyping()
{
    Calculator calculator;
    typeKeys(calculator, Field::T1, "500");
    typeKeys(calculator, Field::T2, "300");
    for (const char16_t *typed : {u"7", u"\b", u".", u"a", u"\U0001F600", u"12", u"\u00e9"}) {
        calculator.type(Field::E, typed, 0, 5);   // whole text selected, as after Tab
        calculator.type(Field::E, typed, 5, 0);
        QCOMPARE(shown(calculator, Field::E), "40.00");
    }
    calculator.edited(Field::E, u"", 0);
    QCOMPARE(shown(calculator, Field::E), "40.00");
    QCOMPARE(calculator.type(Field::E, u"\u00e9", 5, 0).action, Action::Beep);
    QCOMPARE(calculator.type(Field::E, u"5", 5, 0).action, Action::LetThrough);
}

void TestForm::calculatorEditsAndSeparator()
{
    Calculator calculator;
    typeKeys(calculator, Field::T1, "500");
    typeKeys(calculator, Field::T2, "300");
    // Delete or cut can empty a field, which the key rules never do.
    calculator.edited(Field::T2, u"", 0);
    QCOMPARE(shown(calculator, Field::E), "");
    calculator.edited(Field::T2, u"250", 3);
    QCOMPARE(shown(calculator, Field::E), "50.00");
    QCOMPARE(calculator.caret(Field::T2), 3);

    calculator.setDecimalSeparator(u",");
    QCOMPARE(shown(calculator, Field::E), "50.00");   // until the next computation
    typeKeys(calculator, Field::T2, "0");
    QCOMPARE(shown(calculator, Field::E), "CHYBA");
    calculator.edited(Field::T2, u"400", 3);
    QCOMPARE(shown(calculator, Field::E), "20,00");
}

void TestForm::announcement_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("words");
    QTest::newRow("efficiency") << int(Field::E) << "50,00" << QString::fromUtf16(u"Účinnost 50,00 %");
    QTest::newRow("cooler") << int(Field::T2) << "300.00" << QString::fromUtf16(u"Chladič T₂ 300.00 K");
    QTest::newRow("heater, exponent") << int(Field::T1) << "4.02108862642170062E18"
                                      << QString::fromUtf16(u"Ohřívač T₁ 4.02108862642170062E18 K");
    QTest::newRow("negative") << int(Field::E) << "-2,50"
                                                       << QString::fromUtf16(u"Účinnost -2,50 %");
    QTest::newRow("error word") << int(Field::T2) << "CHYBA" << QString::fromUtf16(u"Chladič T₂: CHYBA");
    QTest::newRow("0K starts with a digit") << int(Field::T2) << "0K - Nelze"
                                            << QString::fromUtf16(u"Chladič T₂: 0K - Nelze");
    QTest::newRow("Nelze") << int(Field::T1) << "Nelze" << QString::fromUtf16(u"Ohřívač T₁: Nelze");
    QTest::newRow("empty says nothing") << int(Field::E) << "" << "";
}

void TestForm::announcement()
{
    QFETCH(int, field);
    QFETCH(QString, text);
    QFETCH(QString, words);
    // The kind the recalculation gave: the model's words are no numbers.
    const bool number = !text.isEmpty() && !text.contains(QLatin1Char(' ')) && text != QLatin1String("CHYBA")
                        && text != QLatin1String("Nelze");
    QCOMPARE(q(form::announcement(Field(field), text.toStdU16String(), number)), words);
}

void TestForm::announcementOncePerPause()
{
    Calculator calculator(u",");
    typeKeys(calculator, Field::T1, "600");
    QCOMPARE(q(calculator.takeAnnouncement()), "");   // T2 missing: no result to say
    typeKeys(calculator, Field::T2, "300");
    QCOMPARE(q(calculator.takeAnnouncement()), QString::fromUtf16(u"Účinnost 50,00 %"));
    QCOMPARE(q(calculator.takeAnnouncement()), "");   // said once
    // A keystroke that leaves the result as it was says nothing new; a refused one neither.
    typeKeys(calculator, Field::T1, "a");
    QCOMPARE(q(calculator.takeAnnouncement()), "");
    typeKeys(calculator, Field::T2, "0");
    QCOMPARE(q(calculator.takeAnnouncement()), QString::fromUtf16(u"Účinnost: CHYBA"));
    // A variant switch empties the result: nothing to say until the new one is computed.
    calculator.selectVariant(calc::cvT1E);
    QCOMPARE(q(calculator.takeAnnouncement()), "");
    typeKeys(calculator, Field::T1, "400");
    typeKeys(calculator, Field::E, "25");
    QCOMPARE(q(calculator.takeAnnouncement()), QString::fromUtf16(u"Chladič T₂ 300,00 K"));
}

// Ctrl with a letter types a control character. Only Ctrl+H is backspace; the rest are
// refused with a tone and leave text and selection as they were.
void TestForm::controlCharacters_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("beeps");
    QTest::newRow("Ctrl+A") << "\x01" << true;
    QTest::newRow("Ctrl+C") << "\x03" << true;
    QTest::newRow("Ctrl+V") << "\x16" << true;
    QTest::newRow("Ctrl+X") << "\x18" << true;
    QTest::newRow("Ctrl+Z") << "\x1a" << true;
    QTest::newRow("Enter") << "\r" << true;
    QTest::newRow("Escape") << "\x1b" << true;
    QTest::newRow("Ctrl+H is backspace") << "\b" << false;
}

void TestForm::controlCharacters()
{
    QFETCH(QString, typed);
    QFETCH(bool, beeps);
    Calculator calculator;
    typeKeys(calculator, Field::T1, "123");
    const auto answer = calculator.type(Field::T1, typed.toStdU16String(), 1, 2);   // "23" selected
    QCOMPARE(answer.beep(), beeps);
    QCOMPARE(answer.keepSelection, beeps);
    QCOMPARE(shown(calculator, Field::T1), beeps ? "123" : "1");
    if (!beeps)
        QCOMPARE(calculator.caret(Field::T1), 1);
    typeKeys(calculator, Field::T1, beeps ? "" : "23");
    QCOMPARE(shown(calculator, Field::T1), "123");
}

// A write from outside the keyboard: digits, a point and a comma go in as a paste does,
// anything else is refused whole, and the computed field takes nothing. writeText finds
// what a whole new text inserted and removed, and so meets the same rule.
void TestForm::writesFromOutside_data()
{
    QTest::addColumn<QString>("newT1");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QString>("t1");
    QTest::addColumn<QString>("e");
    // T1 holds "500" and T2 "300": E is 40.00.
    QTest::newRow("digits appended") << "500.5" << true << "500.5" << "40.06";
    QTest::newRow("taken past the limit") << "5001" << true << "5001" << "CHYBA";
    QTest::newRow("comma mended") << "600,5" << true << "600.5" << "50.04";
    QTest::newRow("whole new number") << "750" << true << "750" << "60.00";
    QTest::newRow("deleted to empty") << "" << true << "" << "";
    QTest::newRow("a letter refuses it all") << "5007a" << false << "500" << "40.00";
    QTest::newRow("a word") << "sto" << false << "500" << "40.00";
    QTest::newRow("a minus sign") << "-500" << false << "500" << "40.00";
    QTest::newRow("a line break") << "500\n1" << false << "500" << "40.00";
}

void TestForm::writesFromOutside()
{
    QFETCH(QString, newT1);
    QFETCH(bool, taken);
    QFETCH(QString, t1);
    QFETCH(QString, e);
    Calculator calculator;
    typeKeys(calculator, Field::T1, "500");
    typeKeys(calculator, Field::T2, "300");
    QCOMPARE(calculator.writeText(Field::T1, newT1.toStdU16String()), taken);
    QCOMPARE(shown(calculator, Field::T1), t1);
    QCOMPARE(shown(calculator, Field::E), e);

    // The same through the ranged entry, and never into the computed field.
    QVERIFY(!calculator.write(Field::E, u"12", 0, 0));
    QVERIFY(!calculator.writeText(Field::E, u"12"));
    QCOMPARE(shown(calculator, Field::E), e);
}

// A write that rewrites a whole field meets the rule only where it changes it: a field that
// already holds a pasted degree sign still takes a digit written in front of it, on every
// face, whether the face reports the write as a range or as the field's whole new text.
void TestForm::writeMeetsTheRuleWhereItChanges()
{
    for (bool whole : {false, true}) {
        Calculator calculator;
        calculator.paste(Field::T1, u"5°", 0, 0);
        const bool taken = whole ? calculator.writeText(Field::T1, u"25°") : calculator.write(Field::T1, u"25°", 0, 2);
        QVERIFY(taken);
        QCOMPARE(shown(calculator, Field::T1), QStringLiteral("25°"));
        QCOMPARE(calculator.caret(Field::T1), 1);
        QVERIFY(!calculator.write(Field::T1, u"25°°", 0, 3));   // the new sign is refused
        QCOMPARE(shown(calculator, Field::T1), QStringLiteral("25°"));
    }
}

// Every control the faces build comes from one row: unique names, every role found, the
// tab order through radio buttons and fields, and the places inside the panel.
void TestForm::panelDescribesEveryControlOnce()
{
    namespace panel = form::panel;
    QSet<QString> names;
    for (const panel::Caption &c : panel::kCaptions)
        names.insert(QString::fromLatin1(c.name.data(), qsizetype(c.name.size())));
    for (const panel::Control &c : panel::kControls) {
        names.insert(QString::fromLatin1(c.name.data(), qsizetype(c.name.size())));
        QVERIFY(c.rect.x >= 0 && c.rect.y >= 0);
        QVERIFY(c.rect.x + c.rect.width <= panel::kWidth && c.rect.y + c.rect.height <= panel::kHeight);
        QCOMPARE(c.accessibleName.empty(), c.kind == panel::Kind::CaptionArea);
    }
    QCOMPARE(names.size(), qsizetype(std::size(panel::kCaptions) + std::size(panel::kControls)));

    QCOMPARE(panel::control(Field::T2).name, "txtT2");
    QCOMPARE(panel::radio(calc::cvT2E).name, "chkT2E");
    QCOMPARE(panel::captionArea(calc::cvT1E).name, "Image3");
    for (panel::Role role : panel::kTabOrder) {
        const panel::Control &c = panel::control(role);
        QVERIFY(c.kind == panel::Kind::Radio || c.kind == panel::Kind::Field);
    }
    QCOMPARE(panel::control(panel::Role::Play).hoverPicture, "KomCer");

    // Cues follow one another within the recording; between them nothing shows.
    int end = 0;
    for (const panel::Cue &cue : panel::kCues) {
        QVERIFY(cue.startMs >= end && cue.endMs > cue.startMs);
        end = cue.endMs;
        QCOMPARE(panel::cueAt(cue.startMs), cue.text);
    }
    QVERIFY(end <= panel::kCommentaryMs);
    QVERIFY(panel::cueAt(0).empty());
    QVERIFY(panel::cueAt(panel::kCommentaryMs).empty());
}

// The faces that carry cut-down typefaces cut them to these ranges: every character a
// caption, a field, a cue or an announcement can show must be in them.
void TestForm::panelTypefacesHoldEverythingShown()
{
    namespace panel = form::panel;
    const auto check = [](std::u16string_view text, panel::Typeface face) {
        const std::string_view ranges =
            face == panel::Typeface::Narrow ? panel::kNarrowCharacters : panel::kSymbolCharacters;
        for (char16_t c : text) {
            if (!panel::covers(ranges, c))
                QFAIL(qPrintable(QStringLiteral("U+%1 of \"%2\"")
                                     .arg(int(c), 4, 16, QLatin1Char('0'))
                                     .arg(QString::fromStdU16String(std::u16string(text)))));
        }
    };
    for (const panel::Caption &c : panel::kCaptions)
        check(c.text, panel::fontSpec(c.font).typeface);
    for (const panel::Cue &cue : panel::kCues)
        check(cue.text, panel::Typeface::Narrow);
    check(u"0123456789.,-+E CHYBA Nelze 0K - Nelze", panel::Typeface::Narrow);
    QVERIFY(!panel::covers(panel::kSymbolCharacters, u'\u00e9'));
    QVERIFY(panel::covers(panel::kNarrowCharacters, u'\u2013'));
}

// The diagram says what the fields say, digit for digit, in the variant's direction; with
// an input missing or an error word as the result it gives the reason and no split.
void TestForm::diagram_data()
{
    QTest::addColumn<int>("variant");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QStringList>("typed");   // T1, T2, E; the computed one is ignored
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("sentence");     // the result, then the split; or the reason
    QTest::addColumn<QString>("cooler");       // the T₂ mark

    const QString split = QStringLiteral("%1. Z tepla Q₁ odebraného ohřívači se %2 mění v práci W a %3 "
                                         "odchází do chladiče jako teplo Q₂");
    QTest::newRow("η from T₁ and T₂") << int(calc::cvT1T2) << "," << QStringList{"600", "300", ""}
                                      << "η = 1 − T₂/T₁ = 1 − 300/600 = 50,00 %"
                                      << split.arg("η = 50,00 %", "50,00 %", "50,00 %") << "T₂ = 300 K";
    QTest::newRow("T₂ from T₁ and η") << int(calc::cvT1E) << "," << QStringList{"600", "", "25"}
                                      << "T₂ = T₁ · (1 − η) = 600 · (1 − 0,25) = 450,00 K"
                                      << split.arg("T₂ = 450,00 K", "25 %", "75 %") << "T₂ = 450,00 K";
    QTest::newRow("T₁ from T₂ and η") << int(calc::cvT2E) << "." << QStringList{"", "300.5", "40"}
                                      << "T₁ = T₂ / (1 − η) = 300.5 / (1 − 0.40) = 500.83 K"
                                      << split.arg("T₁ = 500.83 K", "40 %", "60 %") << "T₂ = 300.5 K";
    QTest::newRow("η with four decimals") << int(calc::cvT1E) << "," << QStringList{"4000", "", "99.9999"}
                                          << "T₂ = T₁ · (1 − η) = 4000 · (1 − 0,999999) = 0,00 K"
                                          << split.arg("T₂ = 0,00 K", "99,9999 %", "0,0001 %") << "T₂ = 0,00 K";
    QTest::newRow("no work at all") << int(calc::cvT1E) << "." << QStringList{"500", "", "0"}
                                    << "T₂ = T₁ · (1 − η) = 500 · (1 − 0.00) = 500.00 K"
                                    << split.arg("T₂ = 500.00 K", "0 %", "100 %") << "T₂ = 500.00 K";
    QTest::newRow("nothing typed") << int(calc::cvT1T2) << "," << QStringList{"", "", ""}
                                   << "η = 1 − T₂/T₁" << "Zadejte T₁ a T₂" << "T₂";
    QTest::newRow("one input missing") << int(calc::cvT2E) << "," << QStringList{"", "", "40"}
                                       << "T₁ = T₂ / (1 − η)" << "Zadejte T₂" << "T₂";
    QTest::newRow("CHYBA") << int(calc::cvT1T2) << "," << QStringList{"300", "500", ""}
                           << "η = 1 − T₂/T₁ = CHYBA" << "CHYBA: zadané hodnoty nesplňují podmínky" << "T₂";
    QTest::newRow("0K - Nelze") << int(calc::cvT1E) << "," << QStringList{"500", "", "100"}
                                << "T₂ = T₁ · (1 − η) = 0K - Nelze"
                                << "0K - Nelze: při účinnosti 100 % by chladič musel mít 0 K" << "T₂";
    QTest::newRow("Nelze") << int(calc::cvT2E) << "," << QStringList{"", "300", "100"}
                           << "T₁ = T₂ / (1 − η) = Nelze" << "Nelze: účinnosti 100 % žádný stroj nedosáhne"
                           << "T₂";
}

void TestForm::diagram()
{
    QFETCH(int, variant);
    QFETCH(QString, separator);
    QFETCH(QStringList, typed);
    QFETCH(QString, formula);
    QFETCH(QString, sentence);
    QFETCH(QString, cooler);

    Calculator calculator(separator.toStdU16String());
    calculator.selectVariant(calc::TCalcVariant(variant));
    const Field computed = form::variantFields(calc::TCalcVariant(variant)).result;
    for (Field f : {Field::T1, Field::T2, Field::E}) {
        if (f != computed)
            typeKeys(calculator, f, typed[int(f)]);
    }
    const form::Diagram d = form::diagram(calculator);
    QCOMPARE(q(d.formula), formula);
    QCOMPARE(q(d.sentence), sentence);
    QCOMPARE(q(d.marks[1].label), cooler);
    QCOMPARE(d.split, d.reason.empty());
    if (d.split) {
        // The shares and heights agree with each other and with the field's η.
        QCOMPARE(d.work + d.heat, 1.0);
        QCOMPARE(d.marks[1].height, d.heat);
        QVERIFY(q(d.quantities[int(Field::E)]).startsWith(QStringLiteral("η = ") + q(d.workShare).chopped(2)));
        // The computed quantity as its field shows it.
        QVERIFY(q(d.quantities[int(computed)]).contains(q(calculator.text(computed))));
    } else {
        QCOMPARE(d.work, 0.0);
        QVERIFY(d.workShare.empty());
    }
}

// What the faces draw: inside the diagram's room, the flow's widths in proportion to the
// shares, every number as the diagram states it, and without a split only the axes, the
// reason and the formula.
void TestForm::diagramDrawing()
{
    using form::Drawing;
    Calculator calculator(u",");
    typeKeys(calculator, Field::T1, "800");
    typeKeys(calculator, Field::T2, "200");
    const form::Diagram content = form::diagram(calculator);
    const Drawing d = form::draw(content);
    QCOMPARE(q(d.name), "Diagram");
    QCOMPARE(d.description, content.sentence);

    double work = 0;
    double waste = 0;
    for (const Drawing::Shape &shape : d.shapes) {
        double left = Drawing::kWidth, right = 0;
        for (const Drawing::Point &p : shape.points) {
            QVERIFY(p.x >= 0 && p.x <= Drawing::kWidth && p.y >= 0 && p.y <= Drawing::kHeight);
            left = std::min(left, p.x);
            right = std::max(right, p.x);
        }
        // The flow's vertical Q₂ band and its horizontal W band are four-cornered.
        if (shape.points.size() == 4 && shape.paint == Drawing::Paint::Waste && left >= 400)
            waste = right - left;
        if (shape.points.size() == 4 && shape.paint == Drawing::Paint::Work && left >= 400)
            work = shape.points[2].y - shape.points[0].y;
    }
    QCOMPARE(work, 75.0);    // η = 75 % of a Q₁ 100 units wide
    QCOMPARE(waste, 25.0);
    QStringList texts;
    for (const Drawing::Label &label : d.labels)
        texts << q(label.text);
    for (const char16_t *expected : {u"W = 75,00 %", u"Q₂ = 25,00 %", u"T₁ = 800 K", u"T₂ = 200 K",
                                     u"η = 1 − T₂/T₁ = 1 − 200/800 = 75,00 %"})
        QVERIFY2(texts.contains(QString::fromUtf16(expected)), qPrintable(texts.join(" | ")));

    typeKeys(calculator, Field::T2, "\b\b\b");   // T₂ "0": an error word
    const Drawing none = form::draw(form::diagram(calculator));
    for (const Drawing::Shape &shape : none.shapes)
        QCOMPARE(shape.paint, Drawing::Paint::Axis);
    QCOMPARE(none.description, u"CHYBA: zadané hodnoty nesplňují podmínky");
}

// The stacked arrangement, for a phone in portrait: the column's width, everything inside
// it, and no text that the page's 344 units in a 320 px wide phone would draw below 12 CSS
// px; the same shapes and words as the wide drawing, only placed otherwise.
void TestForm::diagramStacked_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<int>("variant");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::newRow("T₁ and T₂") << int(form::Language::Czech) << int(calc::cvT1T2) << "800" << "200";
    QTest::newRow("a long T₂ from T₁ and η") << int(form::Language::Czech) << int(calc::cvT1E) << "3643" << "49.5";
    QTest::newRow("the largest T₁ there is") << int(form::Language::Czech) << int(calc::cvT2E) << "4000" << "99.99";
    QTest::newRow("no split: an error word") << int(form::Language::Czech) << int(calc::cvT1T2) << "300" << "500";
    QTest::newRow("nothing typed") << int(form::Language::Czech) << int(calc::cvT1T2) << "" << "";
    QTest::newRow("Ukrainian words") << int(form::Language::Ukrainian) << int(calc::cvT1E) << "3643" << "49.5";
    QTest::newRow("the long pseudo-language") << int(form::Language::Pseudo) << int(calc::cvT1E) << "3643" << "49.5";
}

void TestForm::diagramStacked()
{
    using form::Drawing;
    QFETCH(int, language);
    QFETCH(int, variant);
    QFETCH(QString, first);
    QFETCH(QString, second);
    Calculator calculator(u",", form::Language(language));
    calculator.selectVariant(calc::TCalcVariant(variant));
    const form::VariantFields fields = form::variantFields(calc::TCalcVariant(variant));
    typeKeys(calculator, fields.firstInput, first);
    typeKeys(calculator, fields.secondInput, second);
    const form::Diagram content = form::diagram(calculator);
    const Drawing wide = form::draw(content);
    const Drawing d = form::draw(content, form::Arrangement::Stacked);
    QCOMPARE(d.width, Drawing::kStackedWidth);
    QCOMPARE(d.height, Drawing::kStackedHeight);
    QCOMPARE(d.shapes.size(), wide.shapes.size());
    QCOMPARE(d.description, wide.description);
    for (const Drawing::Shape &shape : d.shapes) {
        for (const Drawing::Point &p : shape.points)
            QVERIFY(p.x >= 0 && p.x <= d.width && p.y >= 0 && p.y <= d.height);
    }
    const double smallest = 12 * 344.0 / 320;
    QString words;
    for (const Drawing::Label &label : d.labels) {
        QVERIFY2(label.size >= smallest, qPrintable(q(label.text) + " at " + QString::number(label.size)));
        // DejaVu Sans's characters average under 0.6 em here.
        const double width = 0.6 * double(label.text.size()) * label.size;
        const double left = label.anchor == Drawing::Anchor::Start ? label.x
                : label.anchor == Drawing::Anchor::End ? label.x - width : label.x - width / 2;
        QVERIFY2(left >= 0 && left + width <= d.width && label.y - label.size >= 0 && label.y <= d.height,
                 qPrintable(q(label.text)));
        words += q(label.text);
    }
    // The formula's two lines say all that its one line says.
    QString wideWords;
    for (const Drawing::Label &label : wide.labels)
        wideWords += q(label.text);
    QCOMPARE(QString(words).remove(' ').length(), QString(wideWords).remove(' ').length());
}

QTEST_APPLESS_MAIN(TestForm)
#include "tst_form.moc"
