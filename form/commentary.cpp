#include "form/commentary.h"

#include "form/panel.h"

namespace form {

// Until each language has its own recording, every language plays the Czech one with its
// cues' words translated.
const Commentary &commentary(Language language)
{
    static const std::vector<Commentary> all = [] {
        std::vector<Commentary> made;
        for (const LanguageInfo &info : kLanguages) {
            Commentary c{"AUDIO1", panel::kCommentaryMs, {}};
            for (const panel::Cue &cue : panel::kCues)
                c.cues.push_back({cue.startMs, cue.endMs, translate(info.language, cue.text, "commentary")});
            made.push_back(std::move(c));
        }
        return made;
    }();
    return all[std::size_t(language)];
}

std::u16string_view cueAt(Language language, int ms)
{
    for (const TimedCue &cue : commentary(language).cues) {
        if (ms >= cue.startMs && ms < cue.endMs)
            return cue.text;
    }
    return {};
}

std::string pictureName(std::string_view picture, Language)
{
    return std::string(picture);
}

} // namespace form
