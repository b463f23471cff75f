// The stack of panel, band and diagram on every face, and the variants' click areas: the
// rectangles each face stands them in, at the screens a classroom meets.
#include "form/stack.h"
#include "form/view.h"

#include <QTest>

using form::Area;
using form::Face;
using form::Language;

Q_DECLARE_METATYPE(form::Face)
Q_DECLARE_METATYPE(form::Area)
Q_DECLARE_METATYPE(form::Language)

namespace {

const char *toString(const Area &a)
{
    return qstrdup(qPrintable(QStringLiteral("%1,%2 %3x%4").arg(a.x).arg(a.y).arg(a.width).arg(a.height)));
}

QString nameOf(Language language)
{
    for (const form::LanguageInfo &info : form::kLanguages) {
        if (info.language == language)
            return QString::fromLatin1(info.code.data(), qsizetype(info.code.size()));
    }
    return {};
}

} // namespace

namespace form {
char *toString(const Area &a)
{
    return const_cast<char *>(::toString(a));
}
} // namespace form

class TestStack : public QObject
{
    Q_OBJECT

private slots:
    void placed_data();
    void placed();
    void pageUnit_data();
    void pageUnit();
    void wideLimitIsTheSmallestUnit();
    void oneColumnHoldsEveryRow();
    void captionAreasCoverTheCaption_data();
    void captionAreasCoverTheCaption();
};

// The panel's top-left and the diagram's rectangle on the desktop and in carnot.exe, the
// panel at its own size (scaled by 1.5 at 144 dpi): the figures both faces showed before
// the core stacked them.
void TestStack::placed_data()
{
    QTest::addColumn<Face>("face");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<Area>("panelAlone");
    QTest::addColumn<Area>("panel");
    QTest::addColumn<Area>("diagram");

    const auto row = [](const char *name, Face face, int dpi, int w, int h, Area alone, Area panel, Area diagram) {
        QTest::newRow(name) << face << dpi << w << h << alone << panel << diagram;
    };
    // The desktop keeps max(8, height / 40) free and rounds the diagram down.
    row("desktop 1920x1080", Face::Desktop, 96, 1920, 1080, {616, 352, 688, 376}, {616, 27, 688, 376},
        {165, 443, 1589, 610});
    row("desktop 1366x768", Face::Desktop, 96, 1366, 768, {339, 196, 688, 376}, {339, 19, 688, 376},
        {274, 435, 818, 314});
    row("desktop 3840x2160", Face::Desktop, 96, 3840, 2160, {1576, 892, 688, 376}, {1576, 156, 688, 376},
        {54, 572, 3732, 1432});
    row("desktop 800x600", Face::Desktop, 96, 800, 600, {56, 112, 688, 376}, {56, 15, 688, 376},
        {199, 431, 401, 154});
    // carnot.exe keeps 16 px free, scaled with the DPI, and rounds to the nearest pixel.
    row("windows 1920x1080", Face::Windows, 96, 1920, 1080, {616, 352, 688, 376}, {616, 16, 688, 376},
        {136, 432, 1647, 632});
    row("windows 1366x768", Face::Windows, 96, 1366, 768, {339, 196, 688, 376}, {339, 16, 688, 376},
        {266, 432, 834, 320});
    row("windows 3840x2160", Face::Windows, 96, 3840, 2160, {1576, 892, 688, 376}, {1576, 141, 688, 376},
        {16, 557, 3808, 1461});
    row("windows 800x600", Face::Windows, 96, 800, 600, {56, 112, 688, 376}, {56, 16, 688, 376},
        {202, 432, 396, 152});
    row("windows 1920x1080 at 144 dpi", Face::Windows, 144, 1920, 1080, {444, 258, 1032, 564},
        {444, 24, 1032, 564}, {428, 648, 1063, 408});
    row("windows 3840x2160 at 144 dpi", Face::Windows, 144, 3840, 2160, {1404, 798, 1032, 564},
        {1404, 40, 1032, 564}, {24, 664, 3792, 1455});
    // No room for the diagram: it shrinks to nothing, and the panel still stands centred.
    row("windows 800x600 at 144 dpi", Face::Windows, 144, 800, 600, {-116, 18, 1032, 564},
        {-116, -12, 1032, 564}, {400, 612, 0, 0});
}

void TestStack::placed()
{
    QFETCH(Face, face);
    QFETCH(int, dpi);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(Area, panelAlone);
    QFETCH(Area, panel);
    QFETCH(Area, diagram);
    const int band = int(std::lround(form::band(face).height * dpi / 96.0));
    const Area screen{0, 0, double(width), double(height)};

    const form::Stack alone = form::stackOn(face, screen, int(panel.width), int(panel.height), band, false, dpi);
    QCOMPARE(alone.panel, panelAlone);
    QCOMPARE(alone.diagram, Area{});

    const form::Stack s = form::stackOn(face, screen, int(panel.width), int(panel.height), band, true, dpi);
    QCOMPARE(s.panel, panel);
    QCOMPARE(s.diagram, diagram);
    QCOMPARE(s.band, (Area{panel.x, panel.y + panel.height, panel.width, double(band)}));

    // The same stack on a second screen to the right and below the first moves with it.
    const form::Stack moved = form::stackOn(face, {1920, 1080, double(width), double(height)}, int(panel.width),
                                            int(panel.height), band, true, dpi);
    QCOMPARE(moved.panel, (Area{panel.x + 1920, panel.y + 1080, panel.width, panel.height}));
    QCOMPARE(moved.diagram, (Area{diagram.x + 1920, diagram.y + 1080, diagram.width, diagram.height}));
}

// The page scales panel, band and diagram by one unit, as its style did before the core
// gave it the figures: min(width / 688, height / 416) alone; with the diagram as tall as
// min(width / 688, height / 680) allows, but the panel at least 0.85 px per unit (the page
// then scrolls to the diagram).
void TestStack::pageUnit_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<double>("alone");
    QTest::addColumn<double>("withDiagram");
    // The panel's top as Chromium laid the page out (in sixty-fourths of a px): the stack
    // centred, from the top where it is taller than the window.
    QTest::addColumn<double>("topAlone");
    QTest::addColumn<double>("topWithDiagram");
    QTest::newRow("1920x1080") << 1920 << 1080 << 1080.0 / 416 << 1080.0 / 680 << 0.0 << 0.0;
    QTest::newRow("1366x768") << 1366 << 768 << 768.0 / 416 << 768.0 / 680 << 0.0 << 0.0;
    QTest::newRow("3840x2160") << 3840 << 2160 << 2160.0 / 416 << 2160.0 / 680 << 0.0 << 0.0;
    QTest::newRow("800x600") << 800 << 600 << 800.0 / 688 << 600.0 / 680 << 58.14 << 0.0;
    QTest::newRow("1000x1000") << 1000 << 1000 << 1000.0 / 688 << 1000.0 / 688 << 197.69 << 5.83;
    QTest::newRow("700x900") << 700 << 900 << 700.0 / 688 << 700.0 / 688 << 238.38 << 104.08;
    QTest::newRow("low: 1280x400") << 1280 << 400 << 400.0 / 416 << 0.85 << 0.0 << 0.0;
    QTest::newRow("narrow and low: 600x360") << 600 << 360 << 360.0 / 416 << 0.85 << 0.0 << 0.0;
}

void TestStack::pageUnit()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(double, alone);
    QFETCH(double, withDiagram);
    QFETCH(double, topAlone);
    QFETCH(double, topWithDiagram);
    const int band = form::band(Face::Page).height;
    const Area window{0, 0, double(width), double(height)};

    const form::Stack a = form::stackOn(Face::Page, window, 0, 0, band, false);
    QCOMPARE(a.unit, alone);
    QCOMPARE(a.panel.width, 688 * alone);
    QCOMPARE(a.panel.x, (width - 688 * alone) / 2);
    QVERIFY2(qAbs(a.panel.y - topAlone) < 0.03, qPrintable(QString::number(a.panel.y)));
    QCOMPARE(a.band.height, band * alone);

    const form::Stack d = form::stackOn(Face::Page, window, 0, 0, band, true);
    QCOMPARE(d.unit, withDiagram);
    QVERIFY2(qAbs(d.panel.y - topWithDiagram) < 0.03, qPrintable(QString::number(d.panel.y)));
    QCOMPARE(d.diagram.width, 688 * withDiagram);
    QCOMPARE(d.diagram.height, 264 * withDiagram);
    QCOMPARE(d.diagram.y, d.band.y + d.band.height);
}

// The one-column arrangement starts where the wide panel would get less than its smallest
// unit: the page's queries stand at 585 x 354 CSS px, 0.85 of 688 x 416 rounded up.
void TestStack::wideLimitIsTheSmallestUnit()
{
    const form::WideLimit limit = form::wideLimit();
    QCOMPARE(limit.width, 585);
    QCOMPARE(limit.height, 354);
    const double unit = form::stackRule(Face::Page).smallestUnit;
    QVERIFY(688 * unit <= limit.width && 688 * unit > limit.width - 1);
    QVERIFY(416 * unit <= limit.height && 416 * unit > limit.height - 1);
    // Two queries that no window size matches both of, or neither.
    QCOMPARE(form::oneColumnQuery(), "(max-width: 584.98px), (max-height: 353.98px)");
    QCOMPARE(form::panelQuery(), "(width > 584.98px) and (height > 353.98px)");
    QCOMPARE(form::narrowQuery(), "(max-width: 584.98px)");
}

// Every caption a language lays out and every control moves with a block into the column,
// and stays inside the column's width there.
void TestStack::oneColumnHoldsEveryRow()
{
    const form::OneColumn &column = form::oneColumn();
    for (const form::LanguageInfo &info : form::kLanguages) {
        const form::Description d = form::describe(info.language, Face::Page);
        for (const form::ControlView &c : d.controls) {
            const form::OneColumn::Block &b = column.blockOf(c.row->name);
            QVERIFY2(c.rect.x + b.dx >= 0 && c.rect.x + c.rect.width + b.dx <= column.width,
                     c.row->name.data());
            QVERIFY2(c.rect.y + b.dy >= 0 && c.rect.y + c.rect.height + b.dy <= column.height, c.row->name.data());
        }
        for (const form::panel::PlacedCaption &c : d.captions) {
            const form::OneColumn::Block &b = column.blockOf(c.name);
            const form::panel::Rect box = form::panel::box(c);
            QVERIFY2(box.x + b.dx >= 0 && box.x + box.width + b.dx <= column.width, c.name.data());
        }
    }
}

void TestStack::captionAreasCoverTheCaption_data()
{
    QTest::addColumn<Language>("language");
    for (const form::LanguageInfo &info : form::kLanguages)
        QTest::newRow(qPrintable(nameOf(info.language))) << info.language;
}

// A click anywhere on a variant's caption checks the variant: its area reaches the caption's
// end in every language, keeps the design's rows (which stand a pixel apart), stops short
// of the radio button, and is the design's own in Czech.
void TestStack::captionAreasCoverTheCaption()
{
    QFETCH(Language, language);
    using namespace form::panel;
    const form::Description d = form::describe(language, Face::Desktop);
    const char *rows[][3] = {{"Label16", "Label11", "Label12"}, {"Label17", "Label10", "Label14"},
                             {"Label18", "Label13", "Label15"}};
    int widened = 0;
    for (const form::ControlView &c : d.controls) {
        if (c.row->kind != Kind::CaptionArea) {
            QCOMPARE(c.rect, c.row->rect);
            continue;
        }
        const Rect &design = c.row->rect;
        QCOMPARE(c.rect.y, design.y);
        QCOMPARE(c.rect.height, design.height);
        QVERIFY(c.rect.x <= design.x && c.rect.x + c.rect.width >= design.x + design.width);
        if (language == Language::Czech)
            QCOMPARE(c.rect, design);
        widened += c.rect != design;
        int right = 0;
        for (const PlacedCaption &p : d.captions) {
            for (const char *row : rows[int(variantOf(c.row->role))]) {
                if (p.name == row)
                    right = std::max(right, box(p).x + box(p).width);
            }
        }
        QVERIFY2(right > design.x, c.row->name.data());
        QCOMPARE(c.rect.x + c.rect.width, std::max(right, design.x + design.width));
        // Never over its radio button, whose own clicks it would take on the desktop.
        QVERIFY(c.rect.x + c.rect.width <= radio(variantOf(c.row->role)).rect.x);
    }
    if (language == Language::Slovak) {
        // Its variants' captions reach past the design's x 273, to x 281, 277 and 277.
        QCOMPARE(widened, 3);
        QCOMPARE(d.controls[1].rect.x + d.controls[1].rect.width, 281);
        QCOMPARE(d.controls[2].rect.x + d.controls[2].rect.width, 277);
        QCOMPARE(d.controls[3].rect.x + d.controls[3].rect.width, 277);
    }
}

QTEST_MAIN(TestStack)
#include "tst_stack.moc"
