#include "form/layout.h"

#include "form/advances.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>

namespace form::panel {

namespace {

const detail::Face &faceOf(FontSpec font)
{
    if (font.typeface == Typeface::Narrow)
        return detail::kNarrow;
    return font.italic ? detail::kSymbolItalic : detail::kSymbol;
}

std::optional<int> unitsOf(const detail::Face &face, char16_t character)
{
    const auto found = std::lower_bound(face.advances.begin(), face.advances.end(), character,
                                        [](const detail::Advance &a, char16_t c) { return a.character < c; });
    if (found == face.advances.end() || found->character != character)
        return std::nullopt;
    return found->units;
}

// FreeType's scaling in 26.6 fixed point, which Qt's glyphs and line metrics come from: the
// scale is rounded to 16.16 first, so a width of 12.4961 pixels by plain arithmetic can be
// 12.5 there and round up.
std::int64_t scale16(int pixels, int unitsPerEm)
{
    return ((std::int64_t(pixels) * 64 << 16) + unitsPerEm / 2) / unitsPerEm;
}

int roundedPixels(int units, std::int64_t scale)
{
    const std::int64_t scaled = (units * scale + 0x8000) >> 16;   // 26.6
    return int((scaled + 32) >> 6);
}

// A character the file did not have is counted a whole em wide: too wide rather than over
// the next piece. The tests fail for any such character the captions show.
int unitsOrEm(const detail::Face &face, char16_t character)
{
    return unitsOf(face, character).value_or(face.unitsPerEm);
}

} // namespace

Line line(FontSpec font)
{
    const detail::Face &face = faceOf(font);
    const std::int64_t scale = scale16(font.pixels, face.unitsPerEm);
    const int ascent = roundedPixels(face.ascent, scale);
    const int descent = roundedPixels(face.descent, scale);
    if (font.typeface == Typeface::Narrow)
        return {ascent + descent, ascent};
    const int symbolAscent = (font.pixels * kSymbolAscent + kSymbolEm - 1) / kSymbolEm;
    const int symbolDescent = (font.pixels * kSymbolDescent + kSymbolEm - 1) / kSymbolEm;
    return {symbolAscent + symbolDescent, std::max(symbolAscent, ascent)};
}

int hintedWidth(FontSpec font, std::u16string_view text)
{
    const detail::Face &face = faceOf(font);
    const std::int64_t scale = scale16(font.pixels, face.unitsPerEm);
    int sum = 0;
    for (char16_t c : text)
        sum += roundedPixels(unitsOrEm(face, c), scale);
    return sum;
}

int width(FontSpec font, std::u16string_view text)
{
    const detail::Face &face = faceOf(font);
    std::int64_t units = 0;
    for (char16_t c : text)
        units += unitsOrEm(face, c);
    const std::int64_t exact = (units * font.pixels + face.unitsPerEm - 1) / face.unitsPerEm;
    return std::max(hintedWidth(font, text), int(exact));
}

bool measured(FontSpec font, char16_t character)
{
    return unitsOf(faceOf(font), character).has_value();
}

Rect box(const PlacedCaption &caption)
{
    return {caption.x, caption.y, width(caption.font, caption.text), line(caption.font).height};
}

namespace {

// What a piece of a caption is: words, subscript digits placed lower and smaller, the Greek
// letter in the Symbol face's italic, or the set sign in its upright.
enum class Piece { Words, Subscript, Eta, Element };
constexpr int kPieces = 4;

Piece pieceOf(char16_t c)
{
    if (c >= u'₀' && c <= u'₉')
        return Piece::Subscript;
    if (c == u'η')
        return Piece::Eta;
    if (c == u'∈')
        return Piece::Element;
    return Piece::Words;
}

std::u16string_view trimmed(std::u16string_view text)
{
    const std::size_t first = text.find_first_not_of(u' ');
    if (first == std::u16string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(u' ') - first + 1);
}

Piece pieceOf(const Caption &row)
{
    const std::u16string_view shown = trimmed(row.text);
    if (shown == u"η")
        return Piece::Eta;
    if (shown == u"∈")
        return Piece::Element;
    if (row.reading == Reading::Piece && !shown.empty()
        && std::all_of(shown.begin(), shown.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; }))
        return Piece::Subscript;
    return Piece::Words;
}

// A caption of the design with its pieces: one message, laid out as a whole.
struct Group {
    std::span<const Caption> rows;   // the first reads it; the rest are its pieces
    const Caption *words = nullptr;  // the row that carries its words
    int x = 0;                       // its leftmost row's left edge
    int baseline = 0;                // where its first row stands, and every piece but subscripts
    int top = 0;                     // its first row's line, for what stands beside it
    int bottom = 0;
    FontSpec fonts[kPieces]{};       // each piece's font at the design's size
    int subscriptDrop = 0;           // how far a subscript's baseline stands below the others'
    int right = 0;                   // where its room ends
    int pitch = kHeight;             // how far the nearest baseline above or below it is
};

FontSpec fontOfPiece(const Group &g, Piece piece) { return g.fonts[int(piece)]; }

// A piece that the design's caption does not have, in the proportions of the design's
// others: subscripts of 13 pixels beside words of 27 (set 3 lower), the Greek letter as
// large as the words, a set sign of 27 beside words of 21.
FontSpec defaultFont(Piece piece, FontSpec words)
{
    const auto scaled = [&](int pixels, int of) { return std::max(1, (words.pixels * pixels + of / 2) / of); };
    switch (piece) {
    case Piece::Subscript: return {Typeface::Narrow, scaled(13, 27), false};
    case Piece::Eta: return {Typeface::Symbol, words.pixels, true};
    case Piece::Element: return {Typeface::Symbol, scaled(27, 21), false};
    case Piece::Words: break;
    }
    return words;
}

std::vector<Group> designGroups()
{
    std::vector<Group> groups;
    const std::span<const Caption> all(kCaptions);
    for (std::size_t i = 0; i < all.size();) {
        std::size_t end = i + 1;
        while (end < all.size() && all[end].reading == Reading::Piece)
            ++end;
        Group g;
        g.rows = all.subspan(i, end - i);
        g.x = kWidth;
        const Caption *first[kPieces] = {};
        for (const Caption &row : g.rows) {
            g.x = std::min(g.x, row.x);
            const Piece piece = pieceOf(row);
            if (!first[int(piece)])
                first[int(piece)] = &row;
        }
        g.words = first[int(Piece::Words)] ? first[int(Piece::Words)] : &g.rows.front();
        const FontSpec words = fontSpec(g.words->font);
        // Everything stands on the baseline of the caption that reads the whole, but the
        // subscripts, which stand as much lower as the design has them.
        const Caption &head = g.rows.front();
        const Line headLine = line(fontSpec(head.font));
        g.baseline = head.y + headLine.baseline;
        g.top = head.y;
        g.bottom = head.y + headLine.height;
        for (int p = 0; p < kPieces; ++p) {
            const Caption *row = p == int(Piece::Words) ? g.words : first[p];
            g.fonts[p] = row ? fontSpec(row->font) : defaultFont(Piece(p), words);
        }
        const Caption *subscript = first[int(Piece::Subscript)];
        g.subscriptDrop = subscript ? subscript->y + line(fontSpec(subscript->font)).baseline - g.baseline
                                    : (words.pixels * 3 + 13) / 27;
        groups.push_back(g);
        i = end;
    }
    return groups;
}

// The design's margin at the panel's left, kept at its right too, and the least gap before
// whatever stands to a caption's right.
constexpr int kMargin = 8;
constexpr int kGap = 4;

// Captions that stand one below the other at one size in the design, as the variants and
// the conditions do, keep one size, and so do their signs.
bool sameColumn(const Group &a, const Group &b)
{
    const FontSpec wordsA = fontOfPiece(a, Piece::Words);
    const FontSpec wordsB = fontOfPiece(b, Piece::Words);
    return std::abs(a.x - b.x) <= 1 && a.right == b.right && wordsA.typeface == wordsB.typeface
           && wordsA.pixels == wordsB.pixels;
}

// A caption's room reaches to the first caption or control that stands to its right on
// its line, or to the panel's margin. The click area over a variant's caption is meant to
// lie under it.
void measureRooms(std::vector<Group> &groups)
{
    const auto besideLine = [](const Group &g, int top, int bottom) { return top < g.bottom && g.top < bottom; };
    for (Group &g : groups) {
        g.right = kWidth - kMargin;
        for (const Group &other : groups) {
            if (other.x > g.x && besideLine(g, other.top, other.bottom))
                g.right = std::min(g.right, other.x - kGap);
        }
        for (const Control &c : kControls) {
            if (c.kind != Kind::CaptionArea && c.rect.x > g.x && besideLine(g, c.rect.y, c.rect.y + c.rect.height))
                g.right = std::min(g.right, c.rect.x - kGap);
        }
    }
    for (Group &g : groups) {
        for (const Group &other : groups) {
            if (other.x < g.right && g.x < other.right && !besideLine(g, other.top, other.bottom))
                g.pitch = std::min(g.pitch, std::abs(other.baseline - g.baseline));
        }
    }
    for (Group &g : groups) {
        for (const Group &other : groups) {
            if (sameColumn(g, other))
                g.pitch = std::min(g.pitch, other.pitch);
        }
    }
}

const std::vector<Group> &groups()
{
    static const std::vector<Group> all = [] {
        std::vector<Group> g = designGroups();
        measureRooms(g);
        return g;
    }();
    return all;
}

std::u16string_view messageOf(Language language, const Caption &head)
{
    if (head.reading == Reading::Formula)
        return translate(language, head.formula);
    // The units are messages of their own: the same letters say other things elsewhere.
    const bool unit = head.text == u"K" || head.text == u"%";
    return translate(language, head.text, unit ? "unit" : std::string_view{});
}

struct Run {
    Piece piece;
    std::u16string text;
    bool alone = false;   // a caption of its own, never joined to the one before
};

// The letter a subscript belongs to is a caption of its own: each face rounds the widths
// of the words before it its own way, and the letter and its subscript then stay together
// on all of them, the difference going into the space before the letter.
std::vector<Run> runsOf(std::u16string_view message)
{
    std::vector<Run> runs;
    for (char16_t c : trimmed(message)) {
        const Piece piece = pieceOf(c);
        const char16_t shown = piece == Piece::Subscript ? char16_t(u'0' + (c - u'₀')) : c;
        if (piece == Piece::Subscript && !runs.empty() && runs.back().piece == Piece::Words && !runs.back().alone) {
            Run &words = runs.back();
            if (words.text.size() == 1) {
                words.alone = true;
            } else {
                Run letter{Piece::Words, words.text.substr(words.text.size() - 1), true};
                words.text.pop_back();
                runs.push_back(std::move(letter));
            }
        }
        if (runs.empty() || runs.back().piece != piece)
            runs.push_back({piece, {}});
        runs.back().text += shown;
    }
    return runs;
}

FontSpec scaled(FontSpec font, int pixels, int of)
{
    font.pixels = std::max(1, (font.pixels * pixels + of / 2) / of);
    return font;
}

// The design's row each run stands for: the next of its kind, a subscript by its digit
// where the design has it; words beyond the design's own keep the words' row.
class Names
{
public:
    explicit Names(const Group &g) : m_group(g), m_used(g.rows.size(), false) {}

    const Caption &take(const Run &run)
    {
        for (int pass = 0; pass < 2; ++pass) {
            for (std::size_t i = 0; i < m_group.rows.size(); ++i) {
                const Caption &row = m_group.rows[i];
                if (m_used[i] || pieceOf(row) != run.piece)
                    continue;
                if (pass == 0 && run.piece == Piece::Subscript && trimmed(row.text) != run.text)
                    continue;
                m_used[i] = true;
                m_last[int(run.piece)] = &row;
                return row;
            }
        }
        if (const Caption *last = m_last[int(run.piece)])
            return *last;
        return *m_group.words;
    }

private:
    const Group &m_group;
    std::vector<bool> m_used;
    const Caption *m_last[kPieces] = {};
};

// The group's pieces at `pixels` for its words (the others in proportion), from its left
// edge; `right` is where the last one ends.
std::vector<PlacedCaption> place(const Group &g, const std::vector<Run> &runs, int pixels, int &right)
{
    const int designPixels = fontOfPiece(g, Piece::Words).pixels;
    const int drop = int(std::lround(double(g.subscriptDrop) * pixels / designPixels));
    Names names(g);
    std::vector<PlacedCaption> placed;
    int x = g.x;
    bool lastAlone = false;
    right = g.x;
    for (const Run &run : runs) {
        FontSpec font = scaled(fontOfPiece(g, run.piece), pixels, designPixels);
        // The Symbol face's line is a fifth taller than its em: a sign larger than the words,
        // as the design's set sign is, gets no taller than the captions are apart, so that
        // the signs of stacked conditions stay clear of each other (the design's own overlap
        // by two pixels).
        if (run.piece == Piece::Eta || run.piece == Piece::Element) {
            while (font.pixels > 1 && line(font).height > g.pitch)
                --font.pixels;
        }
        const int baseline = g.baseline + (run.piece == Piece::Subscript ? drop : 0);
        const Caption &row = names.take(run);
        const int y = baseline - line(font).baseline;
        PlacedCaption *last = placed.empty() ? nullptr : &placed.back();
        if (last && !run.alone && !lastAlone && last->name == row.name && last->y == y
            && last->font.typeface == font.typeface
            && last->font.pixels == font.pixels && last->font.italic == font.italic) {
            last->text += run.text;
            x = last->x + width(font, last->text);
        } else {
            placed.push_back({row.name, x, y, run.text, font, row.transparent, Reading::Piece, {}});
            x += width(font, run.text);
        }
        lastAlone = run.alone;
        if (!trimmed(run.text).empty())
            right = x;
    }
    std::erase_if(placed, [](const PlacedCaption &c) { return trimmed(c.text).empty(); });
    return placed;
}

} // namespace

std::vector<PlacedCaption> captions(Language language)
{
    std::vector<PlacedCaption> out;
    if (language == Language::Czech) {
        for (const Caption &c : kCaptions)
            out.push_back({c.name, c.x, c.y, std::u16string(c.text), fontSpec(c.font), c.transparent, c.reading,
                           std::u16string(c.formula)});
        return out;
    }
    const std::vector<Group> &all = groups();
    std::vector<std::u16string_view> messages;
    std::vector<std::vector<Run>> runs;
    std::vector<int> sizes;
    for (const Group &g : all) {
        messages.push_back(messageOf(language, g.rows.front()));
        runs.push_back(runsOf(messages.back()));
        // The largest size that fits, down to half the design's, below which the words would
        // no longer read from the back of a class: a caption too long even there is still
        // drawn whole, past its room, and the tests say so.
        const int design = fontOfPiece(g, Piece::Words).pixels;
        int pixels = design;
        for (int right = 0; pixels > (design + 1) / 2; --pixels) {
            place(g, runs.back(), pixels, right);
            if (right <= g.right)
                break;
        }
        sizes.push_back(pixels);
    }
    // A column takes the smallest size any of its captions needs.
    for (std::size_t i = 0; i < all.size(); ++i) {
        for (std::size_t j = 0; j < all.size(); ++j) {
            if (sameColumn(all[i], all[j]))
                sizes[i] = std::min(sizes[i], sizes[j]);
        }
    }
    for (std::size_t i = 0; i < all.size(); ++i) {
        int right = 0;
        std::vector<PlacedCaption> placed = place(all[i], runs[i], sizes[i], right);
        if (placed.empty())
            continue;
        const Caption &head = all[i].rows.front();
        placed.front().reading = head.reading;
        if (head.reading == Reading::Formula)
            placed.front().formula = std::u16string(messages[i]);
        for (PlacedCaption &c : placed)
            out.push_back(std::move(c));
    }
    return out;
}

} // namespace form::panel
