#pragma once

// The spoken commentary and the pictures with words in them, per language. Every language
// has a recording of its own, spoken by resources/make_media.sh from its translation of the
// commentary's sentences, and its cues are timed to that recording's pauses; the times are
// measured by the same script and written into commentary.cpp. Czech is the recording and
// the times of form/panel.h; the pseudo-language, which only tests layouts, shows its long
// words over the Czech recording.

#include "form/words.h"

#include <cstdint>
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
    std::string_view recording;   // the resource's name without its extension: "AUDIO1", "AUDIO1-sk"
    int lengthMs;                 // the recording's length, rounded up to a whole millisecond
    std::vector<TimedCue> cues;   // in the order they are spoken
};

const Commentary &commentary(Language language);

// The cue shown `ms` after the language's recording started: its words, or nothing between
// cues and after the last.
std::u16string_view cueAt(Language language, int ms);

// A picture's resource name in a language, without its extension. The pictures with words
// in them ("title", "Kom", "KomCer") have one per language, named with the language's code
// after a hyphen: "title" in Czech, "title-sk" in Slovak, "KomCer-qps" in the pseudo-
// language. Pictures without words are the same in every language and keep their name.
//   ("title", Slovak) -> "title-sk"   ("Kom", Czech) -> "Kom"   ("KomNop", English) -> "KomNop"
std::string pictureName(std::string_view picture, Language language);

// Whether a picture carries words, and so exists once per language.
bool hasWords(std::string_view picture);

// Whether the committed recording and pictures of a language are those of its words as
// they are now: make_media.sh notes a fingerprint of the words it spoke and drew (the
// commentary's sentences, the title and the play button's word), and a translation
// changed since needs the script run again.
bool mediaIsCurrent(Language language);
std::uint64_t wordsFingerprint(Language language);

} // namespace form
