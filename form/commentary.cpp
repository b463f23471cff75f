#include "form/commentary.h"

#include "form/panel.h"

#include <algorithm>
#include <array>

namespace form {

namespace {

constexpr int kCueCount = int(std::size(panel::kCues));

// A recording other than the Czech one: its language's code, its resource, its length and
// when each cue starts and ends, in the order of panel::kCues.
struct Recording {
    std::string_view code;
    std::string_view name;
    int lengthMs;
    int times[kCueCount][2];
};

// resources/make_media.sh rewrites the lines between the two markers after it has spoken
// the recordings, from the pauses it measures in each.
// make_media.sh: begin
constexpr Recording kRecordings[] = {
    {"sk", "AUDIO1-sk", 16160, {{300, 4800}, {4800, 8600}, {8600, 13450}, {13450, 16000}}},
    {"en", "AUDIO1-en", 16170, {{300, 4800}, {4800, 8850}, {8850, 13500}, {13500, 16000}}},
    {"uk", "AUDIO1-uk", 16070, {{300, 4800}, {4800, 8800}, {8800, 13400}, {13400, 15900}}},
};
// make_media.sh: end

Commentary make(Language language)
{
    Commentary made{"AUDIO1", panel::kCommentaryMs, {}};
    for (const panel::Cue &cue : panel::kCues)
        made.cues.push_back({cue.startMs, cue.endMs, translate(language, cue.text, "commentary")});
    const auto own = std::find_if(std::begin(kRecordings), std::end(kRecordings),
                                  [&](const Recording &r) { return r.code == languageInfo(language).code; });
    // Czech has the recording the cues were written for, and the pseudo-language borrows it.
    if (own == std::end(kRecordings))
        return made;
    made.recording = own->name;
    made.lengthMs = own->lengthMs;
    for (int i = 0; i < kCueCount; ++i) {
        made.cues[i].startMs = own->times[i][0];
        made.cues[i].endMs = own->times[i][1];
    }
    return made;
}

constexpr std::string_view kWordedPictures[] = {"title", "Kom", "KomCer"};

} // namespace

const Commentary &commentary(Language language)
{
    static const std::array<Commentary, kLanguageCount> all = [] {
        std::array<Commentary, kLanguageCount> made;
        for (const LanguageInfo &info : kLanguages)
            made[int(info.language)] = make(info.language);
        return made;
    }();
    return all[int(language)];
}

std::u16string_view cueAt(Language language, int ms)
{
    for (const TimedCue &cue : commentary(language).cues) {
        if (ms >= cue.startMs && ms < cue.endMs)
            return cue.text;
    }
    return {};
}

bool hasWords(std::string_view picture)
{
    return std::find(std::begin(kWordedPictures), std::end(kWordedPictures), picture)
        != std::end(kWordedPictures);
}

std::string pictureName(std::string_view picture, Language language)
{
    std::string name(picture);
    if (language != Language::Czech && hasWords(picture)) {
        name += '-';
        name += languageInfo(language).code;
    }
    return name;
}

} // namespace form
