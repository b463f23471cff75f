#pragma once

// The spoken commentary in every language: its recording, and its cues with their times in
// that recording.

#include "form/words.h"

#include <string>
#include <string_view>
#include <vector>

namespace form {

struct TimedCue {
    int startMs;
    int endMs;
    std::u16string_view text;   // in the language
};

struct Commentary {
    std::string_view recording;   // the resource's name without extension: "AUDIO1", "AUDIO1-sk"
    int lengthMs;                 // the recording's length
    std::vector<TimedCue> cues;   // in order
};

// Czech: kCues and kCommentaryMs of form/panel.h.
const Commentary &commentary(Language language);

// The cue shown `ms` after the recording started: its words, or nothing between cues and
// after the last.
std::u16string_view cueAt(Language language, int ms);

// A picture's resource name in a language: "title" in Czech, "title-sk" in Slovak.
std::string pictureName(std::string_view picture, Language language);

} // namespace form
