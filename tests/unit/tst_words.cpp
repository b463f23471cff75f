// The pupil's language in the core: which language the platform's settings choose, how
// values go into a message, and what the form says and shows in a language other than
// Czech (the model's words and the announcement), against the compiled translations.
#include "form/Calculator.h"
#include "form/diagram.h"
#include "form/words.h"

#include <QTest>

#include <string_view>
#include <vector>

using form::Calculator;
using form::Field;
using form::Language;

// Follows the language from its choice to its effect. Environment values or a preference list are
// reduced to one Language, which then decides, through translate() and fill(), what a Calculator
// shows and announces and what reason diagram() gives. Expected pseudo-language texts are built
// with the same two functions, so those tests prove that the calculator uses the messages, and the
// last test proves that the translations exist. Each test that needs a Calculator makes its own,
// so no state passes between tests.
Q_DECLARE_METATYPE(form::Language)

namespace {

QString q(std::u16string_view text)
{
    return QString::fromUtf16(text.data(), qsizetype(text.size()));
}

// Types at the end of the field, one call per key, as a pupil would.
void typeKeys(Calculator &calculator, Field field, std::u16string_view keys)
{
    for (const char16_t key : keys) {
        // Read again before each key, since the text grows: "300" into an empty field goes in at
        // carets 0, 1 and 2.
        const int caret = int(calculator.text(field).size());
        calculator.type(field, std::u16string_view(&key, 1), caret, 0);
    }
}

} // namespace

class TestWords : public QObject
{
    Q_OBJECT

private slots:
    void environment_data();
    void environment();
    void preferences();
    void fill();
    void wordsFollowTheLanguage_data();
    void wordsFollowTheLanguage();
    void switchingRewritesAWordOnly();
    void everyMessageHasAPseudoTranslation();
};

void TestWords::environment_data()
{
    // The four text columns stand in the order of environmentLanguage()'s parameters; an unset
    // variable is written as an empty string.
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("lcAll");
    QTest::addColumn<QString>("lcMessages");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<Language>("chosen");
    QTest::newRow("nothing set") << "" << "" << "" << "" << Language::Czech;
    QTest::newRow("C.UTF-8 is Czech") << "" << "C.UTF-8" << "" << "" << Language::Czech;
    // The same "sk" wins in the row "LANGUAGE first", where the locale is not C.
    QTest::newRow("LANGUAGE is ignored under C") << "sk" << "C.UTF-8" << "" << "" << Language::Czech;
    QTest::newRow("POSIX") << "" << "" << "" << "POSIX" << Language::Czech;
    QTest::newRow("LANG") << "" << "" << "" << "uk_UA.UTF-8" << Language::Ukrainian;
    QTest::newRow("LC_MESSAGES before LANG") << "" << "" << "en_GB.UTF-8" << "cs_CZ.UTF-8" << Language::English;
    QTest::newRow("LC_ALL before LC_MESSAGES") << "" << "sk_SK.UTF-8" << "en_GB.UTF-8" << "" << Language::Slovak;
    QTest::newRow("LANGUAGE first") << "sk" << "" << "" << "cs_CZ.UTF-8" << Language::Slovak;
    // German and French are passed over, and uk is taken because it stands before en.
    QTest::newRow("LANGUAGE's list in order") << "de:fr_FR:uk:en" << "" << "" << "de_DE.UTF-8" << Language::Ukrainian;
    // With the list used up, LANG decides, not the Czech default.
    QTest::newRow("none ours falls to the locale") << "de:fr" << "" << "" << "en_US.UTF-8" << Language::English;
    QTest::newRow("nothing ours at all") << "" << "" << "" << "de_DE.UTF-8" << Language::Czech;
    QTest::newRow("modifier") << "" << "" << "" << "sk_SK@euro" << Language::Slovak;
    QTest::newRow("the pseudo-language by name") << "qps" << "" << "" << "cs_CZ.UTF-8" << Language::Pseudo;
}

void TestWords::environment()
{
    QFETCH(QString, language);
    QFETCH(QString, lcAll);
    QFETCH(QString, lcMessages);
    QFETCH(QString, lang);
    QFETCH(Language, chosen);
    // Named arrays keep the bytes alive while the call below reads them through constData().
    const QByteArray a = language.toUtf8(), b = lcAll.toUtf8(), c = lcMessages.toUtf8(), d = lang.toUtf8();
    QCOMPARE(form::environmentLanguage(a.constData(), b.constData(), c.constData(), d.constData()), chosen);
}

void TestWords::preferences()
{
    // A browser's or Windows' list: the first we have; the pseudo-language is never offered.
    const std::vector<std::string_view> browser{"de-DE", "EN-us", "sk"};
    // "de-DE" is not ours; "EN-us" matches whatever its case and region, and comes before "sk".
    QCOMPARE(form::preferredLanguage(browser), Language::English);
    const std::vector<std::string_view> none{"de", "qps", "fr-CA"};
    // "qps" is skipped here although the environment accepts it by name, so the list ends in the
    // default.
    QCOMPARE(form::preferredLanguage(none), Language::Czech);
    QCOMPARE(form::languageOfTag("uk-UA"), std::optional(Language::Ukrainian));
    // Comparing only the first two letters would wrongly give Czech.
    QCOMPARE(form::languageOfTag("cse"), std::nullopt);   // a language of its own, not Czech
}

void TestWords::fill()
{
    // Values are found by name, not by position, and a repeated name is filled each time.
    QCOMPARE(q(form::fill(u"{b} a {a}, {a}", {{u"a", u"1"}, {u"b", u"2"}})), QString::fromUtf16(u"2 a 1, 1"));
    // An unknown name and an unclosed brace stay as written, even though a has a value.
    QCOMPARE(q(form::fill(u"{unknown} {a", {{u"a", u"1"}})), QString::fromUtf16(u"{unknown} {a"));
}

void TestWords::wordsFollowTheLanguage_data()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("said");
    // Czech exactly as the program has always said it.
    QTest::newRow("cs") << Language::Czech << "CHYBA" << QString::fromUtf16(u"Účinnost: CHYBA");
    // The quantity and the word are each translated before they go into the translated sentence.
    QTest::newRow("pseudo") << Language::Pseudo << q(form::translate(Language::Pseudo, form::words::kError))
                            << q(form::fill(form::translate(Language::Pseudo, form::words::kSaysWord),
                                            {{u"quantity", form::translate(Language::Pseudo, u"Účinnost")},
                                             {u"word", form::translate(Language::Pseudo, form::words::kError)}}));
}

void TestWords::wordsFollowTheLanguage()
{
    QFETCH(Language, language);
    QFETCH(QString, error);
    QFETCH(QString, said);
    Calculator calculator(u",", language);
    typeKeys(calculator, Field::T1, u"300");
    typeKeys(calculator, Field::T2, u"500");   // T2 above T1: no number
    QCOMPARE(q(calculator.text(Field::E)), error);
    QVERIFY(!calculator.resultIsNumber());
    QCOMPARE(q(calculator.takeAnnouncement()), said);
    // The reason quotes the same word that the E field shows.
    QCOMPARE(q(form::diagram(calculator).reason),
             q(form::fill(form::translate(language, form::words::kReasonLimits), {{u"word", error.toStdU16String()}})));
}

void TestWords::switchingRewritesAWordOnly()
{
    Calculator calculator(u",");
    // T1 and E are now the inputs and T2 is the result.
    calculator.selectVariant(calc::cvT1E);
    typeKeys(calculator, Field::T1, u"400");
    typeKeys(calculator, Field::E, u"100");
    // 400 × (1 - 100/100) = 0, so a word stands in place of a number.
    QCOMPARE(q(calculator.text(Field::T2)), "0K - Nelze");
    calculator.setLanguage(Language::Pseudo);
    QCOMPARE(q(calculator.text(Field::T2)), q(form::translate(Language::Pseudo, form::words::kZeroKelvin)));
    // Were the two texts equal, the comparison above would pass even without a switch.
    QVERIFY(calculator.text(Field::T2) != u"0K - Nelze");
    calculator.setLanguage(Language::Czech);
    QCOMPARE(q(calculator.text(Field::T2)), "0K - Nelze");
    // A number stays as it is, separator and all.
    calculator.edited(Field::E, u"25", 2);
    QCOMPARE(q(calculator.text(Field::T2)), "300,00");
    calculator.setLanguage(Language::Pseudo);
    QCOMPARE(q(calculator.text(Field::T2)), "300,00");
}

void TestWords::everyMessageHasAPseudoTranslation()
{
    // The pseudo-language is made from po/carnot.pot: a message missing there (the pot not
    // rewritten after a change of the Czech) shows as Czech in it.
    for (const form::Message &m : form::messages()) {
        const std::u16string_view pseudo = form::translate(Language::Pseudo, m);
        // A letter outside the {values} that no subscript belongs to is changed there.
        bool lettered = false;
        bool inValue = false;
        for (std::size_t i = 0; i < m.czech.size(); ++i) {
            const char16_t c = m.czech[i];
            // True from an opening brace up to its closing one, so the letters of a value's name,
            // which stay untranslated, do not count.
            inValue = c == u'{' || (inValue && c != u'}');
            // Looks one character ahead, with the bound checked first: the T of T₁ is a symbol and
            // may stay the same.
            const bool subscripted = i + 1 < m.czech.size() && m.czech[i + 1] >= u'₀' && m.czech[i + 1] <= u'₉';
            // Only unaccented letters count; one is enough to demand a changed text.
            lettered = lettered || (!inValue && ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')) && !subscripted);
        }
        // A message of only values, symbols or signs may be equal in both languages, so it is not
        // compared.
        if (lettered)
            QVERIFY2(pseudo != m.czech, qPrintable(q(m.czech)));
    }
}

// Defines main(), so this file builds into a test program of its own.
QTEST_GUILESS_MAIN(TestWords)
#include "tst_words.moc"
