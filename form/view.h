#pragma once

// What a face shows, described once for every face: the panel in the pupil's language (its
// captions laid out, its controls with their places, names, descriptions and pictures, the
// tab order and the arrow keys' walk, the band below it), and after every call the whole
// state as one snapshot (texts, carets, read-only states, colours, the fields' background,
// the refusal tone, the typing pause, the diagram). A face builds its controls by looping
// over the description and applies each snapshot as it comes; it decides nothing itself.

#include "form/Calculator.h"
#include "form/commentary.h"
#include "form/diagram.h"
#include "form/layout.h"
#include "form/panel.h"
#include "form/stack.h"
#include "form/words.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace form {

// The three faces, where a platform makes one differ; every difference is a row below.
enum class Face { Desktop, Windows, Page };

// The band below the panel where the commentary's words show while it plays, in the panel's
// pixels: its height, the words' size, and their room from the band's top and sides.
struct Band {
    int height;
    int textPixels;
    int top;
    int side;
    std::string_view reason;   // why a face's row differs from the others
};
Band band(Face face);

struct ControlView {
    const panel::Control *row;       // the design's row: name, kind, role, place
    panel::Rect rect;                // where it stands: the row's place, a caption's click
                                     // area widened to the caption in the language
    std::u16string accessibleName;   // empty: hidden from assistive technology
    std::u16string description;      // the play button's carries the commentary's whole text
    std::string picture;             // the resource names in the language
    std::string hoverPicture;
};

struct Description {
    Language language;
    std::u16string title;                       // the window's name
    std::vector<panel::PlacedCaption> captions; // in the order they are laid
    std::vector<ControlView> controls;          // kControls' order
    std::span<const panel::Role> tabOrder;
    Band band;
    StackRule stack;                            // how the face stacks panel, band and diagram
    const OneColumn *oneColumn;                 // the page's arrangement for narrow screens
    const Commentary *commentary;
    std::u16string transcript;                  // the heading and every cue, for screen readers
};
Description describe(Language language, Face face);

// The arrow keys on a radio button walk the whole tab order, wrapping around: the control
// reached, and what reaching it does (a radio button is checked, a field's text selected).
struct ArrowMove {
    panel::Role to;
    bool check;
    bool selectAll;
};
std::optional<ArrowMove> arrowMove(panel::Role from, int step);

// The whole state after a call.
struct Snapshot {
    struct FieldView {
        std::u16string text;
        int caret;        // where the core has the caret; a computed result's is 0
        bool readOnly;
        Rgb colour;
    };
    calc::TCalcVariant variant;
    FieldView fields[3];   // indexed by Field
    Rgb fieldBackground;   // the panel's colour until the first computation, then white
    bool beep = false;          // sound the refusal tone
    bool keepSelection = false; // the call moved nothing: leave the face's own selection
    bool restartPause = false;  // (re)start the typing pause; when it ends, say pauseEnded()
    std::optional<Drawing> drawing;   // while the diagram is shown
};

// One calculator and what goes with it on every face: each call returns the snapshot that
// the face then shows.
class View
{
public:
    explicit View(Language language = Language::Czech, std::u16string decimalSeparator = u".");

    const Calculator &calculator() const { return m_calc; }
    Language language() const { return m_calc.language(); }
    void setLanguage(Language language) { m_calc.setLanguage(language); }
    void setDecimalSeparator(std::u16string separator) { m_calc.setDecimalSeparator(std::move(separator)); }
    // From now on every snapshot carries the diagram, drawn in that arrangement.
    void showDiagram(Arrangement arrangement = Arrangement::Wide) { m_diagram = arrangement; }

    Snapshot snapshot() const;
    Snapshot type(Field field, std::u16string_view typed, int caret, int selected);
    Snapshot edited(Field field, std::u16string_view newText, int caret);
    Snapshot paste(Field field, std::u16string_view clipboard, int caret, int selected);
    Snapshot write(Field field, std::u16string_view text, int caret, int selected);
    Snapshot writeText(Field field, std::u16string_view newText);
    Snapshot selectVariant(calc::TCalcVariant variant);

    // The typing pause ended: what to say, once per result.
    std::u16string pauseEnded() { return m_calc.takeAnnouncement(); }
    // The commentary's words `ms` after the play click.
    std::u16string_view cue(int ms) const { return cueAt(language(), ms); }

private:
    Calculator m_calc;
    std::optional<Arrangement> m_diagram;   // while the diagram is shown
};

} // namespace form
