#pragma once

// What the diagram of the engine shows, worked out from the form as it stands: the split of
// the heat Q₁ taken from the heater into the work W and the heat Q₂ given to the cooler, the
// temperature axis of the cycle, the formula with the pupil's numbers, and the same in one
// sentence for screen readers. Every number is a field's own digits, or worked out from them
// digit by digit: a face draws, it never computes.

#include "form/Calculator.h"

#include <string>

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
    };
    Mark marks[3];

    // The variant's formula with the pupil's numbers:
    //   "η = 1 − T₂/T₁ = 1 − 300/600 = 50,00 %"
    //   "T₂ = T₁ · (1 − η) = 600 · (1 − 0,25) = 450,00 K"
    //   "T₁ = T₂ / (1 − η) = 300 / (1 − 0,40) = 500,00 K"
    // Without a split, the formula alone with the result's place empty or its error word.
    std::u16string formula;

    // The split in words, the diagram's description for assistive technology:
    // "Z tepla Q₁ odebraného ohřívači se 50,00 % mění v práci W a 50,00 % odchází do
    // chladiče jako teplo Q₂"; without a split, the reason.
    std::u16string sentence;

    friend bool operator==(const Diagram &, const Diagram &) = default;
};

Diagram diagram(const Calculator &calculator);

} // namespace form
