// The pupil's language as the program chooses it: the command line's --lang, otherwise the
// user's message language as gettext reads it from the environment, otherwise Czech.
// Qt's own words in that language, like everything else the program shows, whatever
// the user's locale: here under the C locale, where Qt alone speaks English. A field's
// context menu is where a pupil meets them; the error box's one button reads "OK" in all of
// them. The language is also the application's locale that assistive technologies are told,
// while numbers keep the user's regional settings.
#include "ui/language.h"

#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QTest>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TestLanguage : public QObject
{
    Q_OBJECT

private slots:
    void chosenFromCommandLineAndEnvironment_data();
    void chosenFromCommandLineAndEnvironment();
    void fieldMenuSpeaksTheLanguage_data();
    void fieldMenuSpeaksTheLanguage();
    void languageIsTheLocaleButNotTheNumbers();
};

namespace {

QStringList menuTexts()
{
    QLineEdit field(QStringLiteral("500"));
    const std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
    QStringList texts;
    for (const QAction *action : menu->actions()) {
        if (!action->isSeparator())
            texts << action->text().section(u'\t', 0, 0);   // without the shortcut
    }
    return texts;
}

} // namespace

void TestLanguage::chosenFromCommandLineAndEnvironment_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("environment");   // LANGUAGE, LC_ALL, LC_MESSAGES, LANG
    QTest::addColumn<QString>("chosen");             // a code, or the start of the error
    const QStringList none{"", "", "", ""};
    QTest::newRow("nothing set") << QStringList{} << none << "cs";
    QTest::newRow("C.UTF-8") << QStringList{} << QStringList{"", "C.UTF-8", "", ""} << "cs";
    QTest::newRow("LANGUAGE under C") << QStringList{} << QStringList{"sk", "C.UTF-8", "", ""} << "cs";
    QTest::newRow("LANGUAGE") << QStringList{} << QStringList{"uk", "", "", "en_US.UTF-8"} << "uk";
    QTest::newRow("LANGUAGE unknown") << QStringList{} << QStringList{"de:fr", "", "", "de_DE.UTF-8"} << "cs";
    QTest::newRow("LANGUAGE in order") << QStringList{} << QStringList{"de:en:sk", "", "", "de_DE.UTF-8"} << "en";
    QTest::newRow("LC_MESSAGES") << QStringList{} << QStringList{"", "", "sk_SK.UTF-8", "cs_CZ.UTF-8"} << "sk";
    QTest::newRow("LANG") << QStringList{} << QStringList{"", "", "", "uk_UA.UTF-8"} << "uk";
    QTest::newRow("pseudo by name") << QStringList{} << QStringList{"qps", "", "", "en_US.UTF-8"} << "qps";
    QTest::newRow("--lang=") << QStringList{"--lang=sk"} << QStringList{"uk", "", "", "uk_UA.UTF-8"} << "sk";
    QTest::newRow("--lang apart") << QStringList{"--lang", "en"} << QStringList{"uk", "", "", "uk_UA.UTF-8"} << "en";
    QTest::newRow("--lang under C") << QStringList{"--lang=uk"} << QStringList{"", "C", "", ""} << "uk";
    QTest::newRow("--lang as a locale") << QStringList{"--lang=sk_SK.UTF-8"} << none << "sk";
    QTest::newRow("--lang of Czech") << QStringList{"--lang=cs"} << QStringList{"en", "", "", "en_GB.UTF-8"} << "cs";
    QTest::newRow("the last --lang") << QStringList{"--lang=sk", "--diagram", "--lang", "qps"} << none << "qps";
    QTest::newRow("other arguments") << QStringList{"--diagram", "-platform", "xcb"} << QStringList{"en", "", "", "en_US"} << "en";
    QTest::newRow("--lang unknown") << QStringList{"--lang=de"} << none << "unknown language \"de\" for --lang";
    QTest::newRow("--lang of C") << QStringList{"--lang=C"} << none << "unknown language \"C\" for --lang";
    QTest::newRow("--lang empty") << QStringList{"--lang="} << none << "unknown language \"\" for --lang";
    QTest::newRow("--lang alone") << QStringList{"--diagram", "--lang"} << none << "--lang needs a language";
    QTest::newRow("--language is not it") << QStringList{"--language=sk"} << none << "cs";
}

void TestLanguage::chosenFromCommandLineAndEnvironment()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, environment);
    QFETCH(QString, chosen);
    std::vector<std::string> held;
    for (const QString &argument : arguments)
        held.push_back(argument.toStdString());
    const std::vector<std::string_view> views(held.begin(), held.end());
    std::vector<std::string> variables;
    for (const QString &value : environment)
        variables.push_back(value.toStdString());
    const ui::LanguageEnvironment given{variables[0], variables[1], variables[2], variables[3]};
    std::string error;
    const std::optional<form::Language> language = ui::chooseLanguage(views, given, error);
    if (language) {
        QVERIFY(error.empty());
        QCOMPARE(QString::fromLatin1(form::languageInfo(*language).code), chosen);
    } else {
        QVERIFY2(QString::fromStdString(error).startsWith(chosen), error.c_str());
        QVERIFY2(QString::fromStdString(error).endsWith("cs, sk, en, uk, qps"), error.c_str());
    }
}

void TestLanguage::fieldMenuSpeaksTheLanguage_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QStringList>("texts");
    const QStringList english{"&Undo", "&Redo", "Cu&t", "&Copy", "&Paste", "Delete", "Select All"};
    // Czech last but one: each language replaces the one before, and English after Czech
    // shows that none is left behind.
    QTest::newRow("sk") << int(form::Language::Slovak) << QStringList{"&Späť", "Zn&ovu", "Vys&trihnúť", "&Kopírovať", "V&ložiť", "Odstrániť", "Vybrať všetko"};
    QTest::newRow("uk") << int(form::Language::Ukrainian) << QStringList{"&Повернути", "П&овторити", "Ви&різати", "&Копіювати", "&Вставити", "Видалити", "Виділити все"};
    QTest::newRow("qps") << int(form::Language::Pseudo) << english;
    QTest::newRow("cs") << int(form::Language::Czech)
                        << QStringList{"&Zpět", "&Znovu", "&Vyjmout", "&Kopírovat", "&Vložit", "Smazat", "Vybrat vše"};
    QTest::newRow("en") << int(form::Language::English) << english;
}

void TestLanguage::fieldMenuSpeaksTheLanguage()
{
    QFETCH(int, language);
    QFETCH(QStringList, texts);
    ui::useLanguage(form::Language(language));
    QCOMPARE(menuTexts(), texts);
}

void TestLanguage::languageIsTheLocaleButNotTheNumbers()
{
    const QLocale system = QLocale::system();
    const struct {
        form::Language language;
        QLocale::Language locale;
    } rows[] = {{form::Language::Slovak, QLocale::Slovak}, {form::Language::English, QLocale::English},
                {form::Language::Ukrainian, QLocale::Ukrainian}, {form::Language::Czech, QLocale::Czech}};
    for (const auto &row : rows) {
        ui::useLanguage(row.language);
        QCOMPARE(QLocale().language(), row.locale);
        QCOMPARE(QLocale::system().name(), system.name());
        QCOMPARE(QLocale::system().decimalPoint(), system.decimalPoint());
    }
}

QTEST_MAIN(TestLanguage)
#include "tst_language.moc"
