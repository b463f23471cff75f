#include "ui/Diagram.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <QPolygonF>
#include <QRegion>

#include <algorithm>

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
    for (const form::Drawing *from : {&m_drawing, &drawing}) {
        const form::Drawing *other = from == &m_drawing ? &drawing : &m_drawing;
        for (const form::Drawing::Shape &shape : from->shapes) {
            if (!contains(other->shapes, shape))
                changed += box(shape).toAlignedRect();
        }
        for (const form::Drawing::Label &label : from->labels) {
            if (!contains(other->labels, label))
                changed += shaped(label).box.toAlignedRect();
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
    QWidget::resizeEvent(event);
}

void Diagram::paintEvent(QPaintEvent *event)
{
    using form::Drawing;
    const QRegion exposed = event->region();
    QPainter painter(this);
    for (const QRect &part : exposed)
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
        if (polygon.size() == 4 && polygon[0].y() == polygon[1].y() && polygon[1].x() == polygon[2].x()
            && polygon[2].y() == polygon[3].y() && polygon[3].x() == polygon[0].x())
            painter.fillRect(QRectF(polygon[0], polygon[2]).normalized(), toQColor(shape.paint));
        else {
            painter.setBrush(toQColor(shape.paint));
            painter.drawPolygon(polygon);
        }
    }
    for (const Drawing::Label &label : m_drawing.labels) {
        const Shaped &text = shaped(label);
        if (!exposed.intersects(text.box.toAlignedRect()))
            continue;
        painter.setFont(text.font);
        painter.setPen(toQColor(label.paint));
        painter.drawStaticText(text.topLeft, text.text);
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
    Shaped s{label, fontOfSize(label.size), QStaticText(qs(label.text)), {}, {}};
    s.text.setTextFormat(Qt::PlainText);
    s.text.setPerformanceHint(QStaticText::AggressiveCaching);
    s.text.prepare(QTransform(), s.font);
    // Laid out once: its advance is the width, and it paints within its line's height and a
    // little more for the glyphs that reach out of it.
    const double width = s.text.size().width();
    const QFontMetricsF metrics(s.font, this);
    QPointF baseline(at.origin.x() + label.x * at.scale, at.origin.y() + label.y * at.scale);
    if (label.anchor == form::Drawing::Anchor::Middle)
        baseline.rx() -= width / 2;
    else if (label.anchor == form::Drawing::Anchor::End)
        baseline.rx() -= width;
    s.topLeft = baseline - QPointF(0, metrics.ascent());
    const double reach = metrics.height() / 4 + 2;
    s.box = QRectF(s.topLeft, QSizeF(width, metrics.height())).adjusted(-reach, -reach, reach, reach);
    m_shaped.push_back(std::move(s));
    return m_shaped.back();
}

} // namespace ui
