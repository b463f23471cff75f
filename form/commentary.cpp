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
// the recordings, from the pauses it measures in each, and drawn the pictures.
// make_media.sh: begin
constexpr Recording kRecordings[] = {
    {"sk", "AUDIO1-sk", 16100, {{300, 4650}, {4650, 8650}, {8650, 13400}, {13400, 15900}}},
    {"en", "AUDIO1-en", 16060, {{300, 5100}, {5100, 9150}, {9150, 13150}, {13150, 15850}}},
    {"uk", "AUDIO1-uk", 14320, {{300, 3850}, {3850, 8100}, {8100, 11800}, {11800, 14150}}},
};

// The fingerprints of the words each language's recording and pictures were made from.
struct MadeFrom {
    std::string_view code;
    std::uint64_t fingerprint;
};
constexpr MadeFrom kMadeFrom[] = {
    {"cs", 0xe2f0db54abf9ef8au},
    {"sk", 0x44ae963bed0da5a2u},
    {"en", 0x8c4a4454323ba029u},
    {"uk", 0xf8cdfc6e621b9562u},
    {"qps", 0x0a31e21614f3868eu},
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

std::uint64_t wordsFingerprint(Language language)
{
    // FNV-1a over the UTF-16 units, each text ended by a zero.
    std::uint64_t hash = 0xcbf29ce484222325u;
    const auto add = [&hash](std::u16string_view text) {
        for (const char16_t unit : text)
            hash = (hash ^ unit) * 0x100000001b3u;
        hash *= 0x100000001b3u;
    };
    add(translate(language, panel::kTitle));
    add(translate(language, words::kCommentary));
    for (const panel::Cue &cue : panel::kCues)
        add(translate(language, cue.text, "commentary"));
    return hash;
}

bool mediaIsCurrent(Language language)
{
    const std::string_view code = languageInfo(language).code;
    return std::any_of(std::begin(kMadeFrom), std::end(kMadeFrom), [&](const MadeFrom &made) {
        return made.code == code && made.fingerprint == wordsFingerprint(language);
    });
}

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
