#include "ui/Diagram.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetricsF>
#include <QPainter>
#include <QPolygonF>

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
    const bool described = drawing.description != m_drawing.description;
    m_drawing = std::move(drawing);
    if (described) {
        QAccessibleEvent event(this, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&event);
    }
    update();
}

void Diagram::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    paint(painter, m_drawing, rect());
}

// The shapes in the diagram's units under a scaling of the painter. The texts are laid out
// at the size they are drawn, unhinted, so that their widths grow with the scale exactly and
// an anchored text ends or centres where the diagram puts it at any size.
void Diagram::paint(QPainter &painter, const form::Drawing &drawing, const QRectF &target)
{
    using form::Drawing;
    const double scale = std::min(target.width() / Drawing::kWidth, target.height() / Drawing::kHeight);
    if (scale <= 0)
        return;
    const QPointF origin(target.center().x() - Drawing::kWidth * scale / 2,
                         target.center().y() - Drawing::kHeight * scale / 2);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    painter.save();
    painter.translate(origin);
    painter.scale(scale, scale);
    painter.setPen(Qt::NoPen);
    for (const Drawing::Shape &shape : drawing.shapes) {
        QPolygonF polygon;
        polygon.reserve(qsizetype(shape.points.size()));
        for (const Drawing::Point &p : shape.points)
            polygon << QPointF(p.x, p.y);
        painter.setBrush(toQColor(shape.paint));
        painter.drawPolygon(polygon);
    }
    painter.restore();

    QFont font(qs(form::kDiagramTypeface));
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferAntialias);
    const double pointsPerPixel = 72.0 / painter.device()->logicalDpiY();
    for (const Drawing::Label &label : drawing.labels) {
        font.setPointSizeF(std::max(0.1, label.size * scale * pointsPerPixel));
        painter.setFont(font);
        painter.setPen(toQColor(label.paint));
        const QString text = qs(label.text);
        const double width = QFontMetricsF(font, painter.device()).horizontalAdvance(text);
        double x = origin.x() + label.x * scale;
        if (label.anchor == Drawing::Anchor::Middle)
            x -= width / 2;
        else if (label.anchor == Drawing::Anchor::End)
            x -= width;
        painter.drawText(QPointF(x, origin.y() + label.y * scale), text);
    }
    painter.restore();
}

} // namespace ui
