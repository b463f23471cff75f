#pragma once

// The calculator panel as data, once for every face: its captions with their places and
// typefaces, its controls with their rectangles, names and descriptions, the tab order, the
// words a screen reader hears of a result, the pause after which it hears them, the hover
// pictures, the commentary's words with their times, and the characters each typeface
// needs. No toolkit: the desktop window and carnot.exe read it when they build their
// controls, bench/floor builds the same panel from it, and the web page's HTML and CSS are
// written from it when the page is built (web/make_page.cpp).
//
// Places and sizes are in the panel's own pixels, 688 x 376 at 96 dots per inch.

#include "form/rules.h"

#include <span>
#include <string_view>

namespace form::panel {

inline constexpr int kWidth = 688;
inline constexpr int kHeight = 376;
inline constexpr Rgb kColour{247, 247, 239};
// The window's name, for the task bar and assistive technology.
inline constexpr std::u16string_view kTitle = u"Účinnost Carnotova stroje";

// The two typefaces of the design: a narrow sans-serif for words and digits ("Arial
// Narrow", drawn with its metric twin Liberation Sans Narrow), and a serif for the Greek
// letter and the set sign (the design's Symbol face; DejaVu Serif draws them).
enum class Typeface { Narrow, Symbol };

// The six sizes and styles the captions use.
enum class Font { Narrow27, Narrow21, Narrow13, Symbol27, Symbol27Italic, Symbol21Italic };

struct FontSpec {
    Typeface typeface;
    int pixels;   // the em, in the panel's pixels
    bool italic;
};

constexpr FontSpec fontSpec(Font font)
{
    switch (font) {
    case Font::Narrow27: return {Typeface::Narrow, 27, false};
    case Font::Narrow21: return {Typeface::Narrow, 21, false};
    case Font::Narrow13: return {Typeface::Narrow, 13, false};
    case Font::Symbol27: return {Typeface::Symbol, 27, false};
    case Font::Symbol27Italic: return {Typeface::Symbol, 27, true};
    case Font::Symbol21Italic: return {Typeface::Symbol, 21, true};
    }
    return {Typeface::Narrow, 27, false};
}

// The Symbol face's line metrics, in 2048ths of its em: its letters stand on the baseline
// that face would have had, whatever draws them.
inline constexpr int kSymbolAscent = 2059;
inline constexpr int kSymbolDescent = 450;
inline constexpr int kSymbolEm = 2048;

// How a screen reader reads a caption. A formula is built from several captions (subscript
// digits, the Greek letter): the first caption of each reads the whole formula and the
// pieces are left out, so that it says "Známe T₁ a T₂" rather than "Známe T a T", "1", "2".
enum class Reading { AsShown, Formula, Piece };

struct Caption {
    std::string_view name;
    int x;
    int y;
    std::u16string_view text;   // what it shows
    Font font;
    bool transparent;           // shows what lies behind it rather than the panel's colour
    Reading reading;
    std::u16string_view formula = {};   // with Reading::Formula: what a screen reader says
};

// The static face of the panel, one row per caption, in the order they are laid (a face
// that stacks them puts later ones above earlier ones). A caption leaves blanks after each
// "T" for the subscript caption that follows it.
inline constexpr Caption kCaptions[] = {
    {"Label9", 8, 72, u"Varianta", Font::Narrow27, false, Reading::AsShown},
    {"Label16", 120, 72, u"Známe T  a  T", Font::Narrow27, false, Reading::Formula, u"Známe T₁ a T₂"},
    {"Label11", 208, 88, u"1", Font::Narrow13, false, Reading::Piece},
    {"Label12", 256, 88, u"2", Font::Narrow13, false, Reading::Piece},
    {"Label17", 120, 116, u"Známe T  a ", Font::Narrow27, false, Reading::Formula, u"Známe T₁ a η"},
    {"Label10", 208, 136, u"1", Font::Narrow13, false, Reading::Piece},
    {"Label14", 248, 112, u"η ", Font::Symbol27Italic, true, Reading::Piece},
    {"Label18", 120, 160, u"Známe T  a", Font::Narrow27, false, Reading::Formula, u"Známe T₂ a η"},
    {"Label13", 208, 176, u"2", Font::Narrow13, false, Reading::Piece},
    {"Label15", 248, 152, u"η ", Font::Symbol27Italic, true, Reading::Piece},
    {"Label40", 407, 16, u"Podmínky pro vkládaná data:", Font::Narrow21, false, Reading::AsShown},
    {"Label29", 407, 63, u"T      (0K; 4000K>", Font::Narrow21, false, Reading::Formula, u"T₁ ∈ (0K; 4000K>"},
    {"Label30", 416, 79, u"1", Font::Narrow13, false, Reading::Piece},
    {"Label39", 425, 54, u"∈", Font::Symbol27, false, Reading::Piece},
    {"Label31", 407, 95, u"T      (0K; T >", Font::Narrow21, false, Reading::Formula, u"T₂ ∈ (0K; T₁>"},
    {"Label32", 416, 111, u"2", Font::Narrow13, false, Reading::Piece},
    {"Label34", 425, 86, u"∈", Font::Symbol27, false, Reading::Piece},
    {"Label35", 498, 110, u"1", Font::Narrow13, false, Reading::Piece},
    {"Label28", 408, 127, u"η", Font::Symbol21Italic, false, Reading::Formula, u"η ∈ <0%; 100%)"},
    {"Label36", 425, 121, u"∈", Font::Symbol27, false, Reading::Piece},
    {"Label27", 444, 128, u" <0%; 100%)", Font::Narrow21, false, Reading::Piece},
    {"Label3", 8, 250, u"T  =", Font::Narrow27, false, Reading::Formula, u"T₁ ="},
    {"Label4", 20, 266, u"1", Font::Narrow13, false, Reading::Piece},
    {"Label7", 176, 250, u"K", Font::Narrow27, false, Reading::AsShown},
    {"Label5", 232, 250, u"T  =", Font::Narrow27, false, Reading::Formula, u"T₂ ="},
    {"Label6", 244, 266, u"2", Font::Narrow13, false, Reading::Piece},
    {"Label2", 400, 250, u"K", Font::Narrow27, false, Reading::AsShown},
    {"Label1", 464, 250, u"η = ", Font::Symbol27Italic, false, Reading::Formula, u"η ="},
    {"Label8", 648, 250, u"%", Font::Narrow27, false, Reading::AsShown},
    {"Label19", 56, 296, u"Ohřívač T", Font::Narrow27, false, Reading::Formula, u"Ohřívač T₁"},
    {"Label20", 152, 312, u"1", Font::Narrow13, false, Reading::Piece},
    {"Label21", 288, 296, u"Chladič T", Font::Narrow27, true, Reading::Formula, u"Chladič T₂"},
    {"Label22", 380, 311, u"2", Font::Narrow13, true, Reading::Piece},
    {"Label23", 533, 296, u"Účinnost", Font::Narrow27, true, Reading::AsShown},
};

struct Rect {
    int x;
    int y;
    int width;
    int height;
    friend bool operator==(const Rect &, const Rect &) = default;
};

enum class Kind {
    Title,         // the title picture
    CaptionArea,   // a click area over a variant's caption: checks that variant
    Radio,         // a variant's radio button
    Field,         // a number field
    Button,        // a picture button: play, stop, close
};

// What a control does, for the faces to wire it to.
enum class Role { Title, T1T2, T1E, T2E, T1, T2, E, Play, Stop, Close };

struct Control {
    std::string_view name;
    Kind kind;
    Role role;
    Rect rect;
    std::u16string_view accessibleName;   // empty: hidden from assistive technology
    std::u16string_view description;
    std::string_view picture = {};        // the picture it shows, by resource name
    std::string_view hoverPicture = {};   // the picture it shows under the pointer
};

// Every control of the panel, in the order they are laid, captions' click areas first.
inline constexpr Control kControls[] = {
    {"Image1", Kind::Title, Role::Title, {8, 8, 272, 31}, kTitle, u"", "title"},
    {"Image2", Kind::CaptionArea, Role::T1T2, {120, 72, 153, 33}, u"", u""},
    {"Image3", Kind::CaptionArea, Role::T1E, {120, 120, 153, 33}, u"", u""},
    {"Image4", Kind::CaptionArea, Role::T2E, {120, 160, 153, 33}, u"", u""},
    {"Image5", Kind::Button, Role::Close, {672, 3, 10, 10}, u"Zavřít", u"Ukončí program", "close"},
    {"Image21", Kind::Button, Role::Play, {528, 344, 94, 27}, u"Přehrát komentář",
     u"Přehraje nahraný komentář od začátku", "Kom", "KomCer"},
    {"Image22", Kind::Button, Role::Stop, {648, 344, 25, 27}, u"Zastavit komentář",
     u"Zastaví přehrávání komentáře", "KomNop", "KomCerNop"},
    {"chkT1T2", Kind::Radio, Role::T1T2, {288, 80, 15, 25}, u"Známe T₁ a T₂",
     u"Zadáte teploty ohřívače a chladiče, spočítá se účinnost η"},
    {"chkT1E", Kind::Radio, Role::T1E, {288, 124, 15, 25}, u"Známe T₁ a η",
     u"Zadáte teplotu ohřívače a účinnost, spočítá se teplota chladiče T₂"},
    {"chkT2E", Kind::Radio, Role::T2E, {288, 168, 15, 25}, u"Známe T₂ a η",
     u"Zadáte teplotu chladiče a účinnost, spočítá se teplota ohřívače T₁"},
    {"txtT1", Kind::Field, Role::T1, {53, 245, 110, 39}, u"T₁ – teplota ohřívače [K]",
     u"Teplota ohřívače v kelvinech, větší než 0 a nejvýše 4000"},
    {"txtT2", Kind::Field, Role::T2, {285, 245, 110, 39}, u"T₂ – teplota chladiče [K]",
     u"Teplota chladiče v kelvinech, větší než 0 a nejvýše T₁"},
    {"txtE", Kind::Field, Role::E, {527, 245, 110, 39}, u"η – účinnost [%]",
     u"Účinnost v procentech, nejméně 0 a méně než 100"},
};

// The control of a role; every role has exactly one (caption areas aside, which share the
// radio buttons' roles: this finds the radio button).
const Control &control(Role role);
const Control &control(Field field);
const Control &radio(calc::TCalcVariant variant);
// The caption area that checks a variant.
const Control &captionArea(calc::TCalcVariant variant);
calc::TCalcVariant variantOf(Role role);   // T1T2, T1E, T2E
Field fieldOf(Role role);                  // T1, T2, E

// The keyboard's way through the panel: the three radio buttons (one stop, the checked
// one, as a radio group is), then the three fields. The picture buttons are for the mouse
// and for assistive technology, as the design has them.
inline constexpr Role kTabOrder[] = {Role::T1T2, Role::T1E, Role::T2E, Role::T1, Role::T2, Role::E};

// The variant whose radio button starts checked and has the keyboard focus.
inline constexpr calc::TCalcVariant kFirstVariant = calc::cvT1T2;

// How a screen reader names each quantity when it says a result, and its unit.
struct Quantity {
    std::u16string_view name;
    std::u16string_view unit;
};
constexpr Quantity quantity(Field field)
{
    switch (field) {
    case Field::T1: return {u"Ohřívač T₁", u"K"};
    case Field::T2: return {u"Chladič T₂", u"K"};
    case Field::E: break;
    }
    return {u"Účinnost", u"%"};
}

// Typing that pauses this long lets a screen reader hear the result.
inline constexpr int kTypingPauseMs = 500;

// The commentary's words, timed to the recording in milliseconds from its start, at the
// pauses of the speech: the captions under the panel while it plays, and the whole text for
// screen readers. resources/make_media.sh speaks these sentences into the recording.
struct Cue {
    int startMs;
    int endMs;
    std::u16string_view text;
};
inline constexpr Cue kCues[] = {
    {300, 4600, u"Účinnost Carnotova stroje závisí jen na teplotách ohřívače a chladiče."},
    {4700, 8300, u"Vypočteme ji jako rozdíl teplot dělený teplotou ohřívače."},
    {8400, 12950, u"Čím teplejší ohřívač a chladnější chladič, tím vyšší účinnost."},
    {12950, 15500, u"Sto procent nelze nikdy dosáhnout."},
};
// The recording's length: 692,688 samples at 44,100 Hz.
inline constexpr int kCommentaryMs = 15708;
// What the play button's description adds for screen readers before the whole text.
inline constexpr std::u16string_view kTranscriptHeading = u"Text komentáře:";

// The cue shown `ms` after the recording started: its words, or nothing between cues and
// after the last.
std::u16string_view cueAt(int ms);

// The characters each typeface must hold, as Unicode ranges ("U+0020-017F,U+2013"), for
// the faces that carry a cut-down copy of the typeface: every caption, result, error word,
// cue and the page's own notes. A test checks that nothing shown falls outside. Read by
// the Windows build's CMake and the page's build as well: keep each on one line.
inline constexpr std::string_view kNarrowCharacters = "U+0020-017F,U+2013";
inline constexpr std::string_view kSymbolCharacters = "U+0020-007E,U+03B7,U+2208";
bool covers(std::string_view ranges, char16_t character);

} // namespace form::panel
