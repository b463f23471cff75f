#include "ui/Diagram.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QGlyphRun>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRegion>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

QString qs(std::u16string_view text)
{
    return QString::fromUtf16(text.data(), qsizetype(text.size()));
}

QColor toQColor(form::Drawing::Paint paint)
{
    const form::Rgb c = form::colour(paint);
    return QColor(c.r, c.g, c.b);
}

bool isUprightRectangle(const form::Drawing::Shape &shape)
{
    const auto &p = shape.points;
    return p.size() == 4 && p[0].y == p[1].y && p[1].x == p[2].x && p[2].y == p[3].y && p[3].x == p[0].x;
}

// To assistive technologies the diagram is one picture, named and described by its drawing.
class DiagramAccessible : public QAccessibleWidget
{
public:
    explicit DiagramAccessible(Diagram *diagram) : QAccessibleWidget(diagram, QAccessible::Graphic) {}

    QString text(QAccessible::Text t) const override
    {
        const form::Drawing &drawing = static_cast<const Diagram *>(widget())->drawing();
        if (t == QAccessible::Name)
            return qs(drawing.name);
        if (t == QAccessible::Description)
            return qs(drawing.description);
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface *diagramAccessible(const QString &, QObject *object)
{
    if (auto *diagram = dynamic_cast<Diagram *>(object))
        return new DiagramAccessible(diagram);
    return nullptr;
}

} // namespace

// A tooltip window to the window system, as the commentary's words are: on X11 an
// override-redirect window, which no window manager focuses, activates or decorates, and
// which Qt shows without activating.
Diagram::Diagram(QWidget *parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput
                          | Qt::WindowDoesNotAcceptFocus)
{
    static const bool accessible = [] {
        QAccessible::installFactory(diagramAccessible);
        return true;
    }();
    Q_UNUSED(accessible);
    setObjectName(QStringLiteral("diagram"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

void Diagram::setDrawing(form::Drawing drawing)
{
    if (drawing.shapes == m_drawing.shapes && drawing.labels == m_drawing.labels && drawing.name == m_drawing.name
        && drawing.description == m_drawing.description)
        return;
    // Only what changed is painted again, and of the texts only the new ones are laid out:
    // a keystroke changes a few of them.
    QRegion changed;
    const auto contains = [](const auto &items, const auto &item) {
        return std::find(items.begin(), items.end(), item) != items.end();
    };
    // The shapes are compared in their order, which is the order they are painted in. Where
    // a band only moved an edge, the pixels it covers wholly before and after keep their
    // colour whatever lies below, so only the rest is painted again: on a large screen the
    // bands are most of the diagram.
    const std::vector<form::Drawing::Shape> &before = m_drawing.shapes, &after = drawing.shapes;
    for (std::size_t i = 0; i < std::max(before.size(), after.size()); ++i) {
        const form::Drawing::Shape *was = i < before.size() ? &before[i] : nullptr;
        const form::Drawing::Shape *is = i < after.size() ? &after[i] : nullptr;
        if (was && is && *was == *is)
            continue;
        QRegion area;
        for (const form::Drawing::Shape *shape : {was, is}) {
            if (shape)
                area += box(*shape).toAlignedRect();
        }
        if (was && is && was->paint == is->paint)
            area -= QRegion(covered(*was)).intersected(covered(*is));
        changed += area;
    }
    for (const form::Drawing *from : {&m_drawing, &drawing}) {
        const form::Drawing *other = from == &m_drawing ? &drawing : &m_drawing;
        for (const form::Drawing::Label &label : from->labels) {
            if (!contains(other->labels, label))
                changed += shaped(label).box;
        }
    }
    std::erase_if(m_shaped, [&](const Shaped &s) { return !contains(drawing.labels, s.label); });

    const bool described = drawing.description != m_drawing.description;
    m_drawing = std::move(drawing);
    if (described) {
        QAccessibleEvent event(this, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&event);
    }
    if (!changed.isEmpty())
        update(changed);
}

void Diagram::resizeEvent(QResizeEvent *event)
{
    m_shaped.clear();   // laid out for another scale
    m_fonts.clear();
    m_glyphs.clear();
    m_glyphBytes = 0;
    m_rawFonts.clear();
    QWidget::resizeEvent(event);
}

void Diagram::paintEvent(QPaintEvent *event)
{
    using form::Drawing;
    const QRegion exposed = event->region();
    QPainter painter(this);
    // The black goes only where no band covers every pixel: on a large screen the bands are
    // most of what a keystroke repaints.
    QRegion black = exposed;
    for (const Drawing::Shape &shape : m_drawing.shapes)
        black -= covered(shape);
    for (const QRect &part : black)
        painter.fillRect(part, Qt::black);
    const Placement at = placement();
    if (at.scale <= 0)
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(Qt::NoPen);
    for (const Drawing::Shape &shape : m_drawing.shapes) {
        if (!exposed.intersects(box(shape).toAlignedRect()))
            continue;
        QPolygonF polygon;
        polygon.reserve(qsizetype(shape.points.size()));
        for (const Drawing::Point &p : shape.points)
            polygon << at.origin + QPointF(p.x, p.y) * at.scale;
        // Most shapes are upright rectangles, which Qt fills fastest as such.
        if (isUprightRectangle(shape))
            painter.fillRect(QRectF(polygon[0], polygon[2]).normalized(), toQColor(shape.paint));
        else {
            painter.setBrush(toQColor(shape.paint));
            painter.drawPolygon(polygon);
        }
    }
    for (const Drawing::Label &label : m_drawing.labels) {
        const Shaped &text = shaped(label);
        if (!exposed.intersects(text.box))
            continue;
        for (const auto &[glyph, at] : text.glyphs)
            painter.drawImage(at + glyph->offset, glyph->image);
    }
}

Diagram::Placement Diagram::placement() const
{
    using form::Drawing;
    const double scale = std::max(0.0, std::min(double(width()) / Drawing::kWidth, double(height()) / Drawing::kHeight));
    return {scale, QPointF((width() - Drawing::kWidth * scale) / 2, (height() - Drawing::kHeight * scale) / 2)};
}

// Where a shape paints, with a pixel more on every side for the antialiasing.
QRectF Diagram::box(const form::Drawing::Shape &shape) const
{
    const Placement at = placement();
    QPolygonF polygon;
    for (const form::Drawing::Point &p : shape.points)
        polygon << at.origin + QPointF(p.x, p.y) * at.scale;
    return polygon.boundingRect().adjusted(-2, -2, 2, 2);
}

// The pixels an upright rectangle covers wholly, less one on every side for the rounding of
// its antialiased edges; none for any other shape.
QRect Diagram::covered(const form::Drawing::Shape &shape) const
{
    if (!isUprightRectangle(shape))
        return {};
    const auto &p = shape.points;
    const Placement at = placement();
    const QRectF r = QRectF(at.origin + QPointF(p[0].x, p[0].y) * at.scale, at.origin + QPointF(p[2].x, p[2].y) * at.scale)
                         .normalized();
    return QRect(QPoint(int(std::ceil(r.left())) + 1, int(std::ceil(r.top())) + 1),
                 QPoint(int(std::floor(r.right())) - 2, int(std::floor(r.bottom())) - 2));
}

// One font for each size the diagram's texts have, so that Qt finds its glyphs again.
QFont Diagram::fontOfSize(double size)
{
    for (const auto &[em, font] : m_fonts) {
        if (em == size)
            return font;
    }
    QFont font(qs(form::kDiagramTypeface));
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferAntialias);
    font.setPointSizeF(std::max(0.1, size * placement().scale * 72.0 / logicalDpiY()));
    m_fonts.emplace_back(size, font);
    return font;
}

// The texts are laid out at the size they are drawn, unhinted, so that their widths grow
// with the scale exactly and an anchored text ends or centres where the diagram puts it at
// any size. The em is as fine as the scale makes it, which QFont takes only in points.
const Diagram::Shaped &Diagram::shaped(const form::Drawing::Label &label)
{
    for (const Shaped &s : m_shaped) {
        if (s.label == label)
            return s;
    }
    const Placement at = placement();
    QTextLayout layout(qs(label.text), fontOfSize(label.size), this);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    // Its advance is the width; the glyphs stand on the baseline, which keeps to whole pixels.
    const double width = line.naturalTextWidth();
    QPointF baseline(at.origin.x() + label.x * at.scale, std::round(at.origin.y() + label.y * at.scale));
    if (label.anchor == form::Drawing::Anchor::Middle)
        baseline.rx() -= width / 2;
    else if (label.anchor == form::Drawing::Anchor::End)
        baseline.rx() -= width;
    const QPointF topLeft = baseline - QPointF(0, line.ascent());
    const QColor colour = toQColor(label.paint);
    Shaped s{label, {}, {}};
    for (const QGlyphRun &run : layout.glyphRuns()) {
        const QList<quint32> indexes = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < indexes.size(); ++i) {
            const QPointF origin = topLeft + positions[i];
            const double whole = std::floor(origin.x());
            const int quarter = int(std::lround((origin.x() - whole) * 4));
            const QPoint pen(int(whole) + quarter / 4, int(std::lround(origin.y())));
            std::shared_ptr<const Glyph> g = glyph(run.rawFont(), indexes[i], quarter % 4, colour);
            s.box |= QRect(pen + g->offset, g->image.deviceIndependentSize().toSize());
            s.glyphs.emplace_back(std::move(g), pen);
        }
    }
    m_shaped.push_back(std::move(s));
    return m_shaped.back();
}

// A glyph's picture, drawn from its outline the first time it is asked for. The pictures
// are kept for every text the diagram has shown, up to a few megabytes.
std::shared_ptr<const Diagram::Glyph> Diagram::glyph(const QRawFont &font, quint32 index, int quarter, QColor colour)
{
    auto known = std::find(m_rawFonts.begin(), m_rawFonts.end(), font);
    if (known == m_rawFonts.end())
        known = m_rawFonts.insert(known, font);
    const GlyphKey key{std::size_t(known - m_rawFonts.begin()), index, quarter, colour.rgb()};
    if (auto found = m_glyphs.find(key); found != m_glyphs.end())
        return found->second;
    constexpr qsizetype kMostBytes = 16 << 20;
    if (m_glyphBytes > kMostBytes) {
        m_glyphs.clear();   // the fonts stay: the key in hand counts on them
        m_glyphBytes = 0;
    }
    const QPainterPath outline = font.pathForGlyph(index).translated(quarter / 4.0, 0);
    const QRect area = outline.boundingRect().toAlignedRect().adjusted(-1, -1, 1, 1);
    const qreal ratio = devicePixelRatioF();
    auto drawn = std::make_shared<Glyph>();
    drawn->offset = area.topLeft();
    drawn->image = QImage(area.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    drawn->image.setDevicePixelRatio(ratio);
    drawn->image.fill(Qt::transparent);
    {
        QPainter painter(&drawn->image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(outline.translated(-area.topLeft()), colour);
    }
    m_glyphBytes += drawn->image.sizeInBytes();
    return m_glyphs[key] = std::move(drawn);
}

} // namespace ui
