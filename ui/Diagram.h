#pragma once

#include "form/diagram.h"

#include <QFont>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QRawFont>
#include <QWidget>

#include <deque>
#include <map>
#include <memory>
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
    // One glyph drawn once, at one size and colour and a quarter of a pixel's offset to the
    // right, with where its picture stands from the glyph's origin. Qt draws glyphs above
    // about 64 pixels from their outlines at every paint, and on a large screen the
    // diagram's words are that big: drawn so, one keystroke's new words took over 3 ms.
    struct Glyph {
        QImage image;
        QPoint offset;
    };
    struct GlyphKey {
        std::size_t font;   // in m_rawFonts
        quint32 index;
        int quarter;
        QRgb colour;
        auto operator<=>(const GlyphKey &) const = default;
    };
    // A text laid out once at the window's scale: its glyphs and where each is copied to.
    struct Shaped {
        form::Drawing::Label label;
        std::vector<std::pair<std::shared_ptr<const Glyph>, QPoint>> glyphs;
        QRect box;   // where it paints
    };

    Placement placement() const;
    const Shaped &shaped(const form::Drawing::Label &label);
    QRectF box(const form::Drawing::Shape &shape) const;
    QRect covered(const form::Drawing::Shape &shape) const;
    QFont fontOfSize(double size);
    std::shared_ptr<const Glyph> glyph(const QRawFont &font, quint32 index, int quarter, QColor colour);

    form::Drawing m_drawing;
    std::deque<Shaped> m_shaped;
    std::vector<std::pair<double, QFont>> m_fonts;
    std::vector<QRawFont> m_rawFonts;
    std::map<GlyphKey, std::shared_ptr<const Glyph>> m_glyphs;
    qsizetype m_glyphBytes = 0;
};

} // namespace ui
