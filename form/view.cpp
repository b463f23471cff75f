/*
 * Builds what a face shows: describe() gives the part that is fixed for a language and a face,
 * View the part that changes, as snapshots. Each input method of View takes the same path: the
 * calculator handles the input first, snapshot() then reads the state that results, and last come
 * the flags that belong to that call alone. A plain snapshot() leaves those flags false.
 */
#include "form/view.h"

namespace form {

Band band(Face face)
{
    switch (face) {
    case Face::Desktop:
        return {40, 21, 6, 8,
                "The desktop draws the commentary's words in the panel's own 21 px narrow face, "
                "the size of the limits' captions, as it always has; the page and carnot.exe "
                "size them to the band's 20 px line."};
    case Face::Windows:
    case Face::Page:
        break;
    }
    return {40, 20, 6, 8, {}};
}

Description describe(Language language, Face face)
{
    // The initializers follow the order of Description's fields. The controls are filled in only
    // at the end, because captionArea() needs the captions laid out and the play button's
    // description needs the finished transcript.
    Description d{language, std::u16string(translate(language, panel::kTitle)), panel::captions(language), {},
                  panel::kTabOrder, band(face), stackRule(face), &oneColumn(), &commentary(language), {}};
    d.transcript = translate(language, panel::kTranscriptHeading, "commentary");
    for (const TimedCue &cue : d.commentary->cues) {
        d.transcript += u' ';
        d.transcript += cue.text;
    }
    for (const panel::Control &c : panel::kControls) {
        ControlView v{&c, c.kind == panel::Kind::CaptionArea ? captionArea(c, d.captions) : c.rect,
                      std::u16string(translate(language, c.accessibleName)),
                      std::u16string(translate(language, c.description)), {}, {}};
        if (c.role == panel::Role::Play)
            v.description += u' ' + d.transcript;
        if (!c.picture.empty())
            v.picture = pictureName(c.picture, language);
        if (!c.hoverPicture.empty())
            v.hoverPicture = pictureName(c.hoverPicture, language);
        d.controls.push_back(std::move(v));
    }
    return d;
}

std::optional<ArrowMove> arrowMove(panel::Role from, int step)
{
    const int count = int(std::size(panel::kTabOrder));
    int index = 0;
    while (index < count && panel::kTabOrder[index] != from)
        ++index;
    const bool radio = from == panel::Role::T1T2 || from == panel::Role::T1E || from == panel::Role::T2E;
    // The index equals count when the control is not in the tab order. Only the three radio
    // buttons start a walk; for any other control there is no move.
    if (index == count || !radio || step == 0)
        return std::nullopt;
    // The second remainder is for negative steps, as % keeps the sign in C++: with 8 stops, say, a
    // step of -1 from index 0 gives -1, then 7, the last stop.
    const panel::Role to = panel::kTabOrder[((index + step) % count + count) % count];
    const bool toRadio = to == panel::Role::T1T2 || to == panel::Role::T1E || to == panel::Role::T2E;
    return ArrowMove{to, toRadio, !toRadio};
}

View::View(Language language, std::u16string decimalSeparator)
    : m_calc(std::move(decimalSeparator), language)
{
}

Snapshot View::snapshot() const
{
    Snapshot s;
    s.variant = m_calc.variant();
    // The enum's value is the index, so the order of this list does not matter, but Field's values
    // must stay within 0 to 2.
    for (const Field f : {Field::T1, Field::T2, Field::E})
        s.fields[int(f)] = {m_calc.text(f), m_calc.caret(f), m_calc.readOnly(f), m_calc.colour(f)};
    s.fieldBackground = m_calc.whiteBackground() ? kWhite : panel::kColour;
    // The diagram is computed afresh from the calculator for each snapshot; until showDiagram() is
    // called, drawing stays empty.
    if (m_diagram)
        s.drawing = draw(diagram(m_calc), *m_diagram);
    return s;
}

Snapshot View::type(Field field, std::u16string_view typed, int caret, int selected)
{
    const Calculator::KeyAnswer answer = m_calc.type(field, typed, caret, selected);
    Snapshot s = snapshot();
    s.beep = answer.beep();
    // Taken from the calculator's answer, not worked out by comparing states, so the face learns
    // it even where the texts look the same.
    s.keepSelection = answer.keepSelection;
    // A refused key changes nothing, so the pause it would end goes on.
    s.restartPause = !answer.beep();
    return s;
}

// Unlike type(), this method and the ones below use no answer from the calculator: they restart
// the pause on every call, and beep and keepSelection stay false.
Snapshot View::edited(Field field, std::u16string_view newText, int caret)
{
    m_calc.edited(field, newText, caret);
    Snapshot s = snapshot();
    s.restartPause = true;
    return s;
}

Snapshot View::paste(Field field, std::u16string_view clipboard, int caret, int selected)
{
    m_calc.paste(field, clipboard, caret, selected);
    Snapshot s = snapshot();
    s.restartPause = true;
    return s;
}

Snapshot View::write(Field field, std::u16string_view text, int caret, int selected)
{
    m_calc.write(field, text, caret, selected);
    Snapshot s = snapshot();
    s.restartPause = true;
    return s;
}

Snapshot View::writeText(Field field, std::u16string_view newText)
{
    m_calc.writeText(field, newText);
    Snapshot s = snapshot();
    s.restartPause = true;
    return s;
}

Snapshot View::selectVariant(calc::TCalcVariant variant)
{
    m_calc.selectVariant(variant);
    Snapshot s = snapshot();
    s.restartPause = true;
    return s;
}

} // namespace form
