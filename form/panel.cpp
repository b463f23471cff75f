/*
 * Looks up rows in the panel's constant tables and converts between roles, calculator variants and
 * fields. Each control lookup ends in one linear search by role and kind, which returns a
 * reference into static data that stays valid for the whole run. The cue and character-range
 * queries are separate scans that keep no state.
 */
#include "form/panel.h"

#include <charconv>
#include <stdexcept>

namespace form::panel {

namespace {

// Both keys are needed, since a variant's radio button and its caption area share a role; a pair
// without a row throws.
const Control &find(Role role, Kind kind)
{
    for (const Control &c : kControls) {
        if (c.role == role && c.kind == kind)
            return c;
    }
    throw std::logic_error("the panel has no such control");
}

Role roleOf(calc::TCalcVariant variant)
{
    switch (variant) {
    case calc::cvT1E: return Role::T1E;
    case calc::cvT2E: return Role::T2E;
    case calc::cvT1T2: break;
    }
    return Role::T1T2;
}

unsigned hexValue(std::string_view digits)
{
    // Stays 0 when from_chars finds no hex digits.
    unsigned value = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    return value;
}

} // namespace

const Control &control(Role role)
{
    switch (role) {
    case Role::Title: return find(role, Kind::Title);
    case Role::T1T2:
    case Role::T1E:
    case Role::T2E: return find(role, Kind::Radio);
    case Role::T1:
    case Role::T2:
    case Role::E: return find(role, Kind::Field);
    case Role::Play:
    case Role::Stop:
    case Role::Close: break;
    }
    return find(role, Kind::Button);
}

const Control &control(Field field)
{
    switch (field) {
    case Field::T1: return control(Role::T1);
    case Field::T2: return control(Role::T2);
    case Field::E: break;
    }
    return control(Role::E);
}

const Control &radio(calc::TCalcVariant variant)
{
    return find(roleOf(variant), Kind::Radio);
}

const Control &captionArea(calc::TCalcVariant variant)
{
    return find(roleOf(variant), Kind::CaptionArea);
}

calc::TCalcVariant variantOf(Role role)
{
    switch (role) {
    case Role::T1E: return calc::cvT1E;
    case Role::T2E: return calc::cvT2E;
    default: break;
    }
    // Roles that name no variant, such as Play, also end here.
    return calc::cvT1T2;
}

Field fieldOf(Role role)
{
    switch (role) {
    case Role::T1: return Field::T1;
    case Role::T2: return Field::T2;
    default: break;
    }
    return Field::E;
}

std::u16string_view cueAt(int ms)
{
    for (const Cue &cue : kCues) {
        // The end is exclusive: at 12950, where two cues touch, the later one is returned, while
        // 4650 falls in a gap.
        if (ms >= cue.startMs && ms < cue.endMs)
            return cue.text;
    }
    return {};
}

bool covers(std::string_view ranges, char16_t character)
{
    while (!ranges.empty()) {
        const std::size_t comma = ranges.find(',');
        std::string_view range = ranges.substr(0, comma);
        ranges = comma == std::string_view::npos ? std::string_view() : ranges.substr(comma + 1);
        if (range.substr(0, 2) == "U+")
            range.remove_prefix(2);
        const std::size_t dash = range.find('-');
        const unsigned first = hexValue(range.substr(0, dash));
        // Without a dash the range is one character: U+2013 gives 0x2013 twice, U+0020-017F gives
        // 0x20 to 0x17F inclusive.
        const unsigned last = dash == std::string_view::npos ? first : hexValue(range.substr(dash + 1));
        if (character >= first && character <= last)
            return true;
    }
    return false;
}

} // namespace form::panel
