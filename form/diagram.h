#pragma once

// What the diagram of the engine shows, worked out from the form as it stands: the split of
// the heat Q₁ taken from the heater into the work W and the heat Q₂ given to the cooler, the
// temperature axis of the cycle, the formula with the pupil's numbers, and the same in one
// sentence for screen readers. Every number is a field's own digits, or worked out from them
// digit by digit: a face draws, it never computes.

#include "form/Calculator.h"

#include <string>
#include <string_view>
#include <vector>

namespace form {

struct Diagram {
    // The three quantities as the fields show them, with the results' separator:
    // "T₁ = 600 K", "T₂ = 300 K", "η = 50,00 %"; an empty field as "T₂ = ?".
    std::u16string quantities[3];   // indexed by Field

    // Whether there is a split to draw: both inputs given and a number as the result.
    // Without one, `reason` says why, and the shares and heights are 0.
    bool split = false;
    std::u16string reason;

    // W/Q₁ = η and Q₂/Q₁ = 1 − η as fractions, for the widths and heights drawn.
    double work = 0;
    double heat = 0;
    // The same as the words beside them: "50,00 %" and "50,00 %".
    std::u16string workShare;
    std::u16string heatShare;

    // The temperature axis from 0 K: its marks, bottom up, with their heights as a fraction
    // of T₁ (0, T₂/T₁ = 1 − η, 1): "0 K", "T₂ = 300 K", "T₁ = 600 K".
    struct Mark {
        std::u16string label;
        double height;
        friend bool operator==(const Mark &, const Mark &) = default;
    };
    Mark marks[3];

    // The variant's formula with the pupil's numbers:
    //   "η = 1 − T₂/T₁ = 1 − 300/600 = 50,00 %"
    //   "T₂ = T₁ · (1 − η) = 600 · (1 − 0,25) = 450,00 K"
    //   "T₁ = T₂ / (1 − η) = 300 / (1 − 0,40) = 500,00 K"
    // Without a split, the formula alone with the result's place empty or its error word.
    std::u16string formula;

    // The diagram's description for assistive technology: the computed quantity as its
    // field shows it, then the split in words: "η = 50,00 %. Z tepla Q₁ odebraného ohřívači
    // se 50,00 % mění v práci W a 50,00 % odchází do chladiče jako teplo Q₂"; without a
    // split, the reason, as the picture gives it.
    std::u16string sentence;

    // The language of its words, which draw() writes too.
    Language language = Language::Czech;

    friend bool operator==(const Diagram &, const Diagram &) = default;
};

Diagram diagram(const Calculator &calculator);

} // namespace form

namespace form {

// The diagram as every face draws it: filled shapes, then texts, in the diagram's own
// units (width x height, kWidth x kHeight when wide, to be scaled evenly to the room a face
// gives it), on the black of the backdrop. A face maps the paints to colours (its system's
// in a high-contrast mode) and draws the texts in the diagram's typeface; it adds nothing
// and leaves nothing out.
struct Drawing {
    static constexpr int kWidth = 688;
    static constexpr int kHeight = 264;
    // Stacked: the two pictures one above the other, as wide as the page's one-column
    // layout, so that on a phone in portrait no text is below 12 CSS px.
    static constexpr int kStackedWidth = 344;
    static constexpr int kStackedHeight = 540;

    enum class Paint {
        Heat,    // Q₁, the heat taken from the heater
        Work,    // W
        Waste,   // Q₂, the heat given to the cooler
        Axis,    // the temperature axis and its marks
        Text,    // words on the black
        Ink,     // words on the W and Q₂ bands
    };
    struct Point {
        double x;
        double y;
        friend bool operator==(const Point &, const Point &) = default;
    };
    struct Shape {
        std::vector<Point> points;   // a closed polygon
        Paint paint;
        friend bool operator==(const Shape &, const Shape &) = default;
    };
    enum class Anchor { Start, Middle, End };   // where x is along the text
    struct Label {
        double x;
        double y;   // the baseline
        double size;   // the em
        Anchor anchor;
        Paint paint;
        std::u16string text;
        friend bool operator==(const Label &, const Label &) = default;
    };

    int width = kWidth;
    int height = kHeight;
    std::vector<Shape> shapes;
    std::vector<Label> labels;
    // What assistive technology finds: one image named "Diagram", described by the split
    // in words.
    std::u16string name;
    std::u16string description;
};

// Wide: the T-S picture and the flow of energy side by side, the formula below, as the
// panel is wide. Stacked: the flow below the T-S picture, the formula below both on two
// lines where it has its numbers (the general formula, then "= ..." with them).
enum class Arrangement { Wide, Stacked };

Drawing draw(const Diagram &diagram, Arrangement arrangement = Arrangement::Wide);

// The paints on the black backdrop, each with a contrast of at least 4.5:1 against it.
Rgb colour(Drawing::Paint paint);

// The diagram's typeface (DejaVu Sans: it has the subscript digits the panel's narrow face
// lacks) and the characters its texts use, as Unicode ranges for a face that carries a
// cut-down copy. Read by the Windows build's CMake and the page's build: keep it on one line.
inline constexpr std::u16string_view kDiagramTypeface = u"DejaVu Sans";
inline constexpr std::string_view kDiagramCharacters = "U+0020-017F,U+03B7,U+2013,U+2081-2082,U+2192,U+2212";

} // namespace form
