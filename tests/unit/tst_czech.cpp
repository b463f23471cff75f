// Qt's own words in Czech, like everything else the program shows, whatever the user's
// language: here under the C locale, where Qt alone speaks English. A field's context menu
// is where a pupil meets them; the error box's one button reads "OK" in both languages.
#include "toolkit/host.h"

#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <memory>

class TestCzech : public QObject
{
    Q_OBJECT

private slots:
    void fieldMenuSpeaksCzech();
};

void TestCzech::fieldMenuSpeaksCzech()
{
    QVERIFY(toolkit::useCzechQtTexts());
    QLineEdit field(QStringLiteral("500"));
    const std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
    QStringList texts;
    for (const QAction *action : menu->actions()) {
        if (!action->isSeparator())
            texts << action->text().section(u'\t', 0, 0);   // without the shortcut
    }
    QCOMPARE(texts, QStringList({"&Zpět", "&Znovu", "&Vyjmout", "&Kopírovat", "&Vložit", "Smazat",
                                 "Vybrat vše"}));
}

QTEST_MAIN(TestCzech)
#include "tst_czech.moc"
