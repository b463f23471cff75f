// The diagram's drawing as every face gets it from the core: the Czech drawing exactly as it
// has always been, and in every language every word inside its own room, measured with the
// diagram's typeface.
#include "form/Calculator.h"
#include "form/diagram.h"
#include "form/panel.h"

#include <QFile>
#include <QGuiApplication>
#include <QRawFont>
#include <QTest>

using form::Calculator;
using form::Drawing;

namespace {

QString q(const std::u16string &text)
{
    return QString::fromStdU16String(text);
}

struct Input {
    const char *name;
    calc::TCalcVariant variant;
    const char *first;
    const char *second;
};

// Splits of every size, the longest numbers the fields take, the error words, and a form
// with nothing or half of it typed.
const Input kInputs[] = {
    {"T1 T2 800 200", calc::cvT1T2, "800", "200"},
    {"T1 T2 600 300", calc::cvT1T2, "600", "300"},
    {"T1 T2 4000 1", calc::cvT1T2, "4000", "1"},
    {"T1 T2 1000 999", calc::cvT1T2, "1000", "999"},
    {"T1 T2 300 500 error", calc::cvT1T2, "300", "500"},
    {"T1 T2 nothing", calc::cvT1T2, "", ""},
    {"T1 T2 only T1", calc::cvT1T2, "600", ""},
    {"T1 E 3643 49.5", calc::cvT1E, "3643", "49.5"},
    {"T1 E 4000 99.99", calc::cvT1E, "4000", "99.99"},
    {"T1 E 600 0.01", calc::cvT1E, "600", "0.01"},
    {"T2 E 300 40", calc::cvT2E, "300", "40"},
    {"T2 E 4000 99.99", calc::cvT2E, "4000", "99.99"},
    {"T2 E 0.5 12.34", calc::cvT2E, "0.5", "12.34"},
    {"T2 E 300 100 impossible", calc::cvT2E, "300", "100"},
    {"T1 T2 0 K", calc::cvT1T2, "0", "0"},
};

form::Diagram content(const Input &input, form::Language language)
{
    Calculator calculator(u",", language);
    calculator.selectVariant(input.variant);
    const form::VariantFields fields = form::variantFields(input.variant);
    for (const auto &[field, keys] : {std::pair{fields.firstInput, input.first}, {fields.secondInput, input.second}}) {
        for (const char *key = keys; *key; ++key)
            calculator.type(field, std::u16string(1, char16_t(*key)), calculator.caret(field), 0);
    }
    return form::diagram(calculator);
}

QString number(double value)
{
    return QString::number(value, 'g', 17);
}

// Everything a face is given, every number to the last bit.
QString written(const Drawing &d)
{
    QString out = QStringLiteral("%1 x %2\n").arg(d.width).arg(d.height);
    for (const Drawing::Shape &shape : d.shapes) {
        out += QStringLiteral("shape %1").arg(int(shape.paint));
        for (const Drawing::Point &p : shape.points)
            out += ' ' + number(p.x) + ',' + number(p.y);
        out += '\n';
    }
    for (const Drawing::Label &label : d.labels)
        out += QStringLiteral("label %1 %2 %3 %4 %5 %6\n").arg(number(label.x), number(label.y), number(label.size))
                       .arg(int(label.anchor)).arg(int(label.paint)).arg(q(label.text));
    out += q(d.name) + '\n' + q(d.description) + '\n';
    return out;
}

// The Czech drawings of every input in both arrangements, as the file keeps them.
QString czechDrawings()
{
    QString out;
    for (const Input &input : kInputs) {
        const form::Diagram diagram = content(input, form::Language::Czech);
        for (const auto arrangement : {form::Arrangement::Wide, form::Arrangement::Stacked})
            out += QStringLiteral("== %1 %2\n").arg(input.name, arrangement == form::Arrangement::Wide ? "wide" : "stacked")
                   + written(form::draw(diagram, arrangement));
    }
    return out;
}

const char *const kLanguageCodes[] = {"cs", "sk", "en", "uk", "qps"};

// Where a text's ink is, by the glyphs' own outlines in DejaVu Sans as Qt reads the file:
// its advances side by side from the label's anchor, without kerning, which only narrows.
QRectF inkOf(const QRawFont &font, const Drawing::Label &label)
{
    const QString text = q(label.text);
    const QList<quint32> glyphs = font.glyphIndexesForString(text);
    const QList<QPointF> advances = font.advancesForGlyphIndexes(glyphs);
    const double scale = label.size / font.pixelSize();
    double width = 0;
    for (const QPointF &advance : advances)
        width += advance.x() * scale;
    const double left = label.anchor == Drawing::Anchor::Start ? label.x
            : label.anchor == Drawing::Anchor::End ? label.x - width : label.x - width / 2;
    QRectF ink;
    double x = left;
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        const QRectF box = font.boundingRect(glyphs[i]);
        if (!box.isEmpty())
            ink |= QRectF(x + box.x() * scale, label.y + box.y() * scale, box.width() * scale, box.height() * scale);
        x += advances[i].x() * scale;
    }
    // A text is never narrower than its advances: a face may put its last pixel there.
    return ink | QRectF(left, ink.y(), width, ink.height());
}

QRectF boundsOf(const Drawing::Shape &shape)
{
    QRectF box(QPointF(shape.points[0].x, shape.points[0].y), QSizeF(0, 0));
    for (const Drawing::Point &p : shape.points)
        box |= QRectF(QPointF(p.x, p.y), QSizeF(0, 0));
    return box;
}

} // namespace

class TestDrawing : public QObject
{
    Q_OBJECT

private slots:
    void czechIsDrawnAsBefore();
    void everyWordStaysInItsRoom_data();
    void everyWordStaysInItsRoom();
};

// The Czech drawing is the one the program has always drawn: every shape, place and size of
// the table of inputs as tests/unit/drawings-cs.txt keeps them. CARNOT_WRITE_DRAWINGS=1
// writes the file anew, for a change to the Czech drawing that is meant.
void TestDrawing::czechIsDrawnAsBefore()
{
    const QString drawings = czechDrawings();
    QFile file(QStringLiteral(CARNOT_CZECH_DRAWINGS));
    if (qEnvironmentVariableIsSet("CARNOT_WRITE_DRAWINGS")) {
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(drawings.toUtf8());
        QSKIP("tests/unit/drawings-cs.txt written");
    }
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QStringList want = QString::fromUtf8(file.readAll()).split('\n');
    const QStringList got = drawings.split('\n');
    for (qsizetype i = 0; i < std::min(want.size(), got.size()); ++i)
        QVERIFY2(got[i] == want[i], qPrintable(QStringLiteral("line %1: %2\n    was %3").arg(i + 1).arg(got[i], want[i])));
    QCOMPARE(got.size(), want.size());
}

void TestDrawing::everyWordStaysInItsRoom_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<int>("input");
    QTest::addColumn<bool>("stacked");
    for (int language = 0; language < int(std::size(kLanguageCodes)); ++language) {
        for (int input = 0; input < int(std::size(kInputs)); ++input) {
            for (const bool stacked : {false, true})
                QTest::addRow("%s %s %s", kLanguageCodes[language], kInputs[input].name, stacked ? "stacked" : "wide")
                        << language << input << stacked;
        }
    }
}

// In every language each word's ink stays inside the drawing and clear of every other word
// and of every shape, but for the words on the W and Q₂ of the cycle, which stay inside
// their band; and no word is drawn so small that a projector's pupils could not read it.
void TestDrawing::everyWordStaysInItsRoom()
{
    QFETCH(int, language);
    QFETCH(int, input);
    QFETCH(bool, stacked);
    const QRawFont font(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"), 100);
    QVERIFY(font.isValid());
    const Drawing d = form::draw(content(kInputs[input], form::Language(language)),
                                 stacked ? form::Arrangement::Stacked : form::Arrangement::Wide);
    const QRectF inside(0, 0, d.width, d.height);
    QList<QRectF> inks;
    for (const Drawing::Label &label : d.labels) {
        const QString text = q(label.text);
        const QRectF ink = inkOf(font, label);
        QVERIFY2(inside.contains(ink), qPrintable(text));
        // The page's 344 units on a 320 px phone draw no word below 12 CSS px; wide, none
        // below two thirds of its smallest size.
        QVERIFY2(label.size >= (stacked ? 12 * 344.0 / 320 : 13 * 2 / 3.0), qPrintable(text + ' ' + QString::number(label.size)));
        for (qsizetype i = 0; i < inks.size(); ++i)
            QVERIFY2(!ink.intersects(inks[i]), qPrintable(text + " over " + q(d.labels[i].text)));
        inks << ink;
        for (const Drawing::Shape &shape : d.shapes) {
            const QRectF band = boundsOf(shape);
            if (label.paint == Drawing::Paint::Ink && band.contains(QPointF(label.x, label.y)))
                QVERIFY2(band.contains(ink), qPrintable(text + " outside its band"));
            else if (label.paint == Drawing::Paint::Text)
                QVERIFY2(!ink.intersects(band), qPrintable(text + QStringLiteral(" over a shape at %1,%2").arg(band.x()).arg(band.y())));
        }
    }
}

QTEST_MAIN(TestDrawing)
#include "tst_drawing.moc"
