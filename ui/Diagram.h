#pragma once

#include "form/diagram.h"

#include <QWidget>

class QPainter;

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

    // Takes the form's new state: repainted, and its new description reported.
    void setDrawing(form::Drawing drawing);
    const form::Drawing &drawing() const { return m_drawing; }

    // Draws `drawing` scaled evenly into `target` and centred in it, on whatever is there.
    static void paint(QPainter &painter, const form::Drawing &drawing, const QRectF &target);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    form::Drawing m_drawing;
};

} // namespace ui
