// When the program shows Qt only its own typefaces, every typeface it asks for comes out as
// the same face Qt picks from all installed fonts, and so does the desktop's face for menus;
// the other fonts are left out. The faces from all fonts come from this program run again
// without the narrowing, since the narrowing holds for the whole process.
#include "toolkit/font.h"
#include "toolkit/typefaces.h"
#include "ui/Main.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QProcess>
#include <QRawFont>
#include <QTest>

#include <cstdio>
#include <cstring>
#include <map>

namespace {

// The typefaces as the program's widgets ask for them, and the application's own font.
std::map<QString, QFont> askedFor()
{
    std::map<QString, QFont> fonts;
    for (const toolkit::Typeface &typeface : ui::shownTypefaces()) {
        const QString name = typeface.family + (typeface.italic ? QStringLiteral(" italic") : QString());
        fonts.emplace(name, toolkit::fontByHeight(typeface.family, 27, typeface.italic));
    }
    fonts.emplace(QStringLiteral("the application's font"), QGuiApplication::font());
    return fonts;
}

// One line a font: what was asked for, and the face that draws it.
QStringList faces()
{
    QStringList lines;
    for (const auto &[name, font] : askedFor()) {
        const QRawFont raw = QRawFont::fromFont(font);
        lines << name + QStringLiteral(": ") + raw.familyName() + QStringLiteral(" / ") + raw.styleName();
    }
    return lines;
}

} // namespace

class TestTypefaces : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void eachTypefaceIsTheFaceFromAllFonts_data();
    void eachTypefaceIsTheFaceFromAllFonts();
    void otherFontsAreLeftOut();

private:
    QStringList m_fromAll;
    int m_familiesOfAll = 0;
};

void TestTypefaces::initTestCase()
{
    QProcess all;
    all.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--all-fonts")});
    QVERIFY(all.waitForFinished(60000));
    QCOMPARE(all.exitCode(), 0);
    m_fromAll = QString::fromUtf8(all.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    QVERIFY(!m_fromAll.isEmpty());
    m_familiesOfAll = m_fromAll.takeFirst().toInt();
}

void TestTypefaces::eachTypefaceIsTheFaceFromAllFonts_data()
{
    QTest::addColumn<QString>("fromAll");
    QTest::addColumn<QString>("narrowed");
    const QStringList narrowed = faces();
    QCOMPARE(narrowed.size(), m_fromAll.size());
    for (qsizetype i = 0; i < narrowed.size(); ++i)
        QTest::newRow(qPrintable(narrowed[i].section(u':', 0, 0))) << m_fromAll[i] << narrowed[i];
}

void TestTypefaces::eachTypefaceIsTheFaceFromAllFonts()
{
    QFETCH(QString, fromAll);
    QFETCH(QString, narrowed);
    QCOMPARE(narrowed, fromAll);
}

void TestTypefaces::otherFontsAreLeftOut()
{
    const qsizetype families = QFontDatabase::families().size();
    // A font file may carry a second family name beside its own.
    QVERIFY2(families <= 2 * qsizetype(askedFor().size()),
             qPrintable(QStringLiteral("%1 families, %2 of all fonts").arg(families).arg(m_familiesOfAll)));
    QVERIFY(families < m_familiesOfAll);
}

int main(int argc, char *argv[])
{
    const bool all = argc > 1 && std::strcmp(argv[1], "--all-fonts") == 0;
    if (!all)
        toolkit::showOnlyTypefaces(ui::shownTypefaces());   // as the program does
    QGuiApplication application(argc, argv);
    if (all) {
        std::printf("%lld\n", static_cast<long long>(QFontDatabase::families().size()));
        for (const QString &line : faces())
            std::printf("%s\n", qPrintable(line));
        return 0;
    }
    TestTypefaces test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_typefaces.moc"
