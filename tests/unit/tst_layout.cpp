// The panel's captions laid out for every language: Czech as the design has them, the others
// from the typefaces' advance widths, checked against the labels the desktop really builds.
#include "form/layout.h"
#include "toolkit/font.h"
#include "toolkit/label.h"

#include <QFontMetrics>
#include <QTest>
#include <QWidget>

#include <map>

namespace panel = form::panel;
using form::Language;

namespace {

QString q(std::u16string_view text)
{
    return QString::fromUtf16(text.data(), qsizetype(text.size()));
}

QString nameOf(const panel::PlacedCaption &c)
{
    return QString::fromLatin1(c.name.data(), qsizetype(c.name.size()));
}

QString describe(const panel::PlacedCaption &c)
{
    const panel::Rect b = panel::box(c);
    return QStringLiteral("%1 \"%2\" at %3,%4 %5x%6 (%7 px)")
        .arg(nameOf(c), q(c.text))
        .arg(b.x).arg(b.y).arg(b.width).arg(b.height).arg(c.font.pixels);
}

// The font the desktop window gives a caption (ui/Main.cpp), drawn without kerning as the
// translated captions are.
QFont qtFont(panel::FontSpec spec)
{
    QFont font = toolkit::fontByHeight(spec.typeface == panel::Typeface::Symbol ? QStringLiteral("Symbol")
                                                                               : QStringLiteral("Arial Narrow"),
                                       spec.pixels, spec.italic);
    font.setKerning(false);
    return font;
}

QFont drawnFont(panel::FontSpec spec)
{
    QFont font = qtFont(spec);
    if (spec.typeface == panel::Typeface::Symbol)
        font.setFamily(toolkit::symbolStandIn());
    return font;
}

bool overlap(const panel::Rect &a, const panel::Rect &b)
{
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Which caption of the design a row's name belongs to: a caption and the pieces after it.
int groupOf(std::string_view name)
{
    int group = -1;
    for (const panel::Caption &c : panel::kCaptions) {
        if (c.reading != panel::Reading::Piece)
            ++group;
        if (c.name == name)
            return group;
    }
    return -1;
}

// The first caption of the row's group, which a screen reader reads.
const panel::Caption &headOf(std::string_view name)
{
    const panel::Caption *head = &panel::kCaptions[0];
    for (const panel::Caption &c : panel::kCaptions) {
        if (c.reading != panel::Reading::Piece)
            head = &c;
        if (c.name == name)
            return *head;
    }
    qFatal("no caption %s", std::string(name).c_str());
}

const panel::Caption &designRow(std::string_view name)
{
    for (const panel::Caption &c : panel::kCaptions) {
        if (c.name == name)
            return c;
    }
    qFatal("no caption %s", std::string(name).c_str());
}

bool isDigits(std::u16string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; });
}

// What a caption says, without its blanks, its subscripts as plain digits.
QString shownWords(std::u16string_view text)
{
    QString out;
    for (char16_t c : text) {
        if (c == u' ')
            continue;
        out += c >= u'₀' && c <= u'₉' ? QChar(u'0' + (c - u'₀')) : QChar(c);
    }
    return out;
}

// Every language, the pseudo-language among them.
void addLanguages()
{
    QTest::addColumn<Language>("language");
    for (const form::LanguageInfo &info : form::kLanguages)
        QTest::newRow(std::string(info.code).c_str()) << info.language;
}

} // namespace

class TestLayout : public QObject
{
    Q_OBJECT

private slots:
    void czechIsTheDesign();
    void captionsStayApartAndInside_data() { addLanguages(); }
    void captionsStayApartAndInside();
    void subscriptsFollowTheirLetters_data() { addLanguages(); }
    void subscriptsFollowTheirLetters();
    void everyWordIsShownAndReadOnce_data() { addLanguages(); }
    void everyWordIsShownAndReadOnce();
    void labelsAreAsLaidOut_data() { addLanguages(); }
    void labelsAreAsLaidOut();
    void onlyLongCaptionsShrink();
    void widthsAreQtsWidths_data();
    void widthsAreQtsWidths();
    void linesAreQtsLines();
};

void TestLayout::czechIsTheDesign()
{
    const std::vector<panel::PlacedCaption> placed = panel::captions(Language::Czech);
    QCOMPARE(placed.size(), std::size(panel::kCaptions));
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const panel::PlacedCaption &p = placed[i];
        const panel::Caption &c = panel::kCaptions[i];
        const panel::FontSpec font = panel::fontSpec(c.font);
        QCOMPARE(p.name, c.name);
        QCOMPARE(p.x, c.x);
        QCOMPARE(p.y, c.y);
        QCOMPARE(q(p.text), q(c.text));
        QCOMPARE(p.font.typeface, font.typeface);
        QCOMPARE(p.font.pixels, font.pixels);
        QCOMPARE(p.font.italic, font.italic);
        QCOMPARE(p.transparent, c.transparent);
        QCOMPARE(p.reading, c.reading);
        QCOMPARE(q(p.formula), q(c.formula));
    }
}

// No caption over another, over a control (but the click area meant to lie under a
// variant's caption), or past the panel's edge. The design's own captions leave blanks
// under which their pieces lie; a laid-out caption needs none.
void TestLayout::captionsStayApartAndInside()
{
    QFETCH(Language, language);
    const std::vector<panel::PlacedCaption> placed = panel::captions(language);
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const panel::PlacedCaption &a = placed[i];
        const panel::Rect box = panel::box(a);
        QVERIFY2(box.x >= 0 && box.y >= 0 && box.x + box.width <= panel::kWidth
                     && box.y + box.height <= panel::kHeight,
                 qPrintable(describe(a)));
        for (std::size_t j = i + 1; j < placed.size(); ++j) {
            const panel::PlacedCaption &b = placed[j];
            // The design's own pieces lie in its captions' blanks, and its set signs' lines,
            // taller than the conditions are apart, overlap by two pixels.
            if (language == Language::Czech
                && (groupOf(a.name) == groupOf(b.name) || (a.text == u"∈" && b.text == u"∈")))
                continue;
            QVERIFY2(!overlap(box, panel::box(b)), qPrintable(describe(a) + " over " + describe(b)));
        }
        const panel::PlacedCaption head = panel::captions(Language::Czech)[std::size_t(&headOf(a.name) - panel::kCaptions)];
        for (const panel::Control &c : panel::kControls) {
            // The design's Greek letters reach a pixel into the next variant's area.
            const bool underIt = c.kind == panel::Kind::CaptionArea
                                 && (overlap(panel::box(head), c.rect) || language == Language::Czech);
            if (!underIt)
                QVERIFY2(!overlap(box, c.rect), qPrintable(describe(a) + " over " + QString::fromLatin1(c.name.data())));
        }
    }
}

// A subscript starts where the letter before it ends, as Qt draws that letter, and stands
// lower and smaller; the Greek letter is the Symbol face's italic.
void TestLayout::subscriptsFollowTheirLetters()
{
    QFETCH(Language, language);
    if (language == Language::Czech)
        QSKIP("the design places its own");
    const std::vector<panel::PlacedCaption> placed = panel::captions(language);
    int subscripts = 0;
    for (std::size_t i = 1; i < placed.size(); ++i) {
        const panel::PlacedCaption &sub = placed[i];
        const panel::PlacedCaption &letter = placed[i - 1];
        if (!isDigits(sub.text) || sub.font.pixels >= letter.font.pixels || groupOf(sub.name) != groupOf(letter.name))
            continue;
        ++subscripts;
        QVERIFY2(QChar(letter.text.back()).isLetter(), qPrintable(describe(letter)));
        const int letterEnds = letter.x + QFontMetrics(drawnFont(letter.font)).horizontalAdvance(q(letter.text));
        QVERIFY2(sub.x - letterEnds >= 0 && sub.x - letterEnds <= 1, qPrintable(describe(letter) + " then " + describe(sub)));
        const int letterBaseline = letter.y + panel::line(letter.font).baseline;
        const int subBaseline = sub.y + panel::line(sub.font).baseline;
        QVERIFY2(subBaseline > letterBaseline, qPrintable(describe(sub)));
        QVERIFY2(sub.y > letter.y, qPrintable(describe(sub)));
    }
    // T₁ and T₂ in the three variants, the three conditions, beside the fields and below.
    QCOMPARE(subscripts, 11);
    for (const panel::PlacedCaption &c : placed) {
        if (c.text.find(u'η') != std::u16string::npos) {
            QCOMPARE(c.font.typeface, panel::Typeface::Symbol);
            QVERIFY(c.font.italic);
        }
    }
}

// Each caption of the design shows its whole translation, every character one the typeface
// was measured for; its first piece reads the whole of it and the rest are left out.
void TestLayout::everyWordIsShownAndReadOnce()
{
    QFETCH(Language, language);
    const std::vector<panel::PlacedCaption> placed = panel::captions(language);
    std::map<int, QString> shown;
    std::map<int, int> readers;
    for (const panel::PlacedCaption &c : placed) {
        const int group = groupOf(c.name);
        QVERIFY2(group >= 0, qPrintable(describe(c)));
        shown[group] += shownWords(c.text);
        if (c.reading != panel::Reading::Piece) {
            ++readers[group];
            const panel::Caption &head = designRow(c.name);
            QCOMPARE(c.reading, head.reading);
            if (c.reading == panel::Reading::Formula)
                QCOMPARE(q(c.formula), q(form::translate(language, head.formula)));
        }
        for (char16_t ch : c.text)
            QVERIFY2(panel::measured(c.font, ch), qPrintable(QStringLiteral("U+%1 in ").arg(int(ch), 4, 16, QLatin1Char('0')) + describe(c)));
    }
    int group = -1;
    for (const panel::Caption &c : panel::kCaptions) {
        if (c.reading == panel::Reading::Piece)
            continue;
        ++group;
        QCOMPARE(readers[group], 1);
        if (language == Language::Czech)
            continue;
        const std::u16string_view message = c.reading == panel::Reading::Formula
                                                ? form::translate(language, c.formula)
                                                : form::translate(language, c.text, c.text == u"K" || c.text == u"%" ? "unit" : "");
        QCOMPARE(shown[group], shownWords(message));
    }
}

// The label the desktop builds for a caption is as wide as the layout's width at most and
// exactly as high as its line: the layout's boxes hold what a face draws.
void TestLayout::labelsAreAsLaidOut()
{
    QFETCH(Language, language);
    QWidget panelWidget;
    for (const panel::PlacedCaption &c : panel::captions(language)) {
        QFont font = qtFont(c.font);
        font.setKerning(language == Language::Czech);   // the design's captions as they always were
        toolkit::Label label(&panelWidget, q(c.text), font, c.transparent);
        const panel::Rect box = panel::box(c);
        QVERIFY2(label.width() <= box.width, qPrintable(describe(c) + QStringLiteral(": %1").arg(label.width())));
        QVERIFY2(label.width() >= panel::hintedWidth(c.font, c.text) - (language == Language::Czech ? 2 : 0),
                 qPrintable(describe(c)));
        QCOMPARE(label.height(), box.height);
        // Where the label draws its text: the contents' top plus the font's ascent.
        const QFontMetrics metrics(label.font());
        QCOMPARE(label.contentsMargins().top() + metrics.ascent(), panel::line(c.font).baseline);
    }
}

// A caption keeps the design's size unless its words, or those of a caption in its column,
// need the room, and shrinks as a whole: all its words at one size. The pseudo-language's,
// a third longer, must shrink some.
void TestLayout::onlyLongCaptionsShrink()
{
    for (const form::LanguageInfo &info : form::kLanguages) {
        std::map<int, int> wordsPixels;
        for (const panel::PlacedCaption &c : panel::captions(info.language)) {
            const panel::Caption &row = designRow(c.name);
            if (row.text == u"K" || row.text == u"%" || row.name == "Label3" || row.name == "Label5"
                || row.name == "Label4" || row.name == "Label6")
                QVERIFY2(c.font.pixels == panel::fontSpec(row.font).pixels, qPrintable(describe(c)));
            if (c.font.typeface == panel::Typeface::Narrow && !isDigits(c.text)) {
                const auto [at, fresh] = wordsPixels.emplace(groupOf(c.name), c.font.pixels);
                QVERIFY2(fresh || at->second == c.font.pixels, qPrintable(describe(c)));
            }
        }
    }
    int smaller = 0;
    for (const panel::PlacedCaption &c : panel::captions(Language::Pseudo))
        smaller += c.font.pixels < panel::fontSpec(designRow(c.name).font).pixels;
    QVERIFY(smaller > 0);

    // The three variants stand in one column, at one size.
    for (const form::LanguageInfo &info : form::kLanguages) {
        std::map<std::string_view, int> pixels;
        for (const panel::PlacedCaption &c : panel::captions(info.language))
            pixels.emplace(headOf(c.name).name, c.font.pixels);
        QCOMPARE(pixels["Label16"], pixels["Label17"]);
        QCOMPARE(pixels["Label17"], pixels["Label18"]);
    }
}

void TestLayout::widthsAreQtsWidths_data()
{
    QTest::addColumn<int>("typeface");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<QString>("text");
    const auto narrow = int(panel::Typeface::Narrow);
    const auto symbol = int(panel::Typeface::Symbol);
    QTest::newRow("Czech words") << narrow << 27 << false << QStringLiteral("Ohřívač T");
    QTest::newRow("kerning pair, drawn unkerned") << narrow << 27 << false << QStringLiteral("Varianta AV To");
    QTest::newRow("advances of half a pixel") << narrow << 24 << false << QStringLiteral("%<=>+~©®×") ;
    QTest::newRow("Slovak") << narrow << 21 << false << QStringLiteral("Podmienky pre vkladané údaje: ľ ĺ ŕ ô ä");
    QTest::newRow("Ukrainian") << narrow << 19 << false << QStringLiteral("Відомі T і ККД: ґ Ґ є ї ’");
    QTest::newRow("pseudo") << narrow << 13 << false << QStringLiteral("Žñåmmé Ţ å ĵķļŕŵý");
    QTest::newRow("subscript size") << narrow << 10 << false << QStringLiteral("0123456789");
    QTest::newRow("eta") << symbol << 27 << true << QStringLiteral("η = ");
    QTest::newRow("eta smaller") << symbol << 17 << true << QStringLiteral("η");
    QTest::newRow("set sign") << symbol << 23 << false << QStringLiteral("∈");
}

// The core's widths against Qt's own, from the same files: within a pixel over a whole
// string, so that a rounding unlike FreeType's adds up and fails.
void TestLayout::widthsAreQtsWidths()
{
    QFETCH(int, typeface);
    QFETCH(int, pixels);
    QFETCH(bool, italic);
    QFETCH(QString, text);
    const panel::FontSpec spec{panel::Typeface(typeface), pixels, italic};
    const std::u16string u = text.toStdU16String();
    const int qt = QFontMetrics(drawnFont(spec)).horizontalAdvance(text);
    QVERIFY2(std::abs(panel::hintedWidth(spec, u) - qt) <= 1, qPrintable(QStringLiteral("%1 against Qt's %2").arg(panel::hintedWidth(spec, u)).arg(qt)));
    QVERIFY(panel::width(spec, u) >= qt);
    // A browser adds up the advances unrounded, and a scaled face all but so.
    QFont unhinted = drawnFont(spec);
    unhinted.setHintingPreference(QFont::PreferNoHinting);
    const qreal exact = QFontMetricsF(unhinted).horizontalAdvance(text);
    QVERIFY2(panel::width(spec, u) >= exact && panel::width(spec, u) < exact + 1 + text.size() / 2.0,
             qPrintable(QStringLiteral("%1 against %2 unhinted").arg(panel::width(spec, u)).arg(exact)));
    for (QChar c : text)
        QVERIFY(panel::measured(spec, c.unicode()));
}

// Each size a caption may take: the label's height and baseline as Qt gives them.
void TestLayout::linesAreQtsLines()
{
    for (int pixels = 6; pixels <= 27; ++pixels) {
        for (const panel::FontSpec spec : {panel::FontSpec{panel::Typeface::Narrow, pixels, false},
                                           panel::FontSpec{panel::Typeface::Symbol, pixels, false},
                                           panel::FontSpec{panel::Typeface::Symbol, pixels, true}}) {
            QWidget parent;
            toolkit::Label label(&parent, QStringLiteral("η"), qtFont(spec));
            const QFontMetrics metrics(label.font());
            QCOMPARE(label.height(), panel::line(spec).height);
            QCOMPARE(label.contentsMargins().top() + metrics.ascent(), panel::line(spec).baseline);
        }
    }
}

QTEST_MAIN(TestLayout)
#include "tst_layout.moc"
