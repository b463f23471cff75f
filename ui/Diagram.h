#pragma once

#include "form/diagram.h"

#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QStaticText>
#include <QWidget>

#include <deque>
#include <utility>
#include <vector>

namespace ui {

// The diagram of the engine on the black below the calculator: what form::draw gives, scaled
// evenly into the window and centred in it. Like the commentary's words it is an overlay, not
// a window to work in: the window manager never manages it, it never becomes active, takes no
// keyboard focus and lets every click through to the backdrop below, which hands the front
// back to the calculator. Assistive technologies find one image named "Diagram", described
// by the split in words.
class Diagram : public QWidget
{
public:
    explicit Diagram(QWidget *parent = nullptr);

    // Takes the form's new state: what changed is repainted, and a new description reported.
    void setDrawing(form::Drawing drawing);
    const form::Drawing &drawing() const { return m_drawing; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Where the diagram's units land in the window: its scale and its top left corner.
    struct Placement {
        double scale = 0;
        QPointF origin;
    };
    // A text laid out once at the window's scale, and kept while the diagram shows it.
    struct Shaped {
        form::Drawing::Label label;
        QFont font;
        QStaticText text;
        QPointF topLeft;
        QRectF box;     // where it paints
    };

    Placement placement() const;
    const Shaped &shaped(const form::Drawing::Label &label);
    QRectF box(const form::Drawing::Shape &shape) const;
    QFont fontOfSize(double size);

    form::Drawing m_drawing;
    std::deque<Shaped> m_shaped;
    std::vector<std::pair<double, QFont>> m_fonts;
};

} // namespace ui
