#pragma once

// The translations as form/make_table.py writes them from po/*.po when the core is built.

#include "form/words.h"

#include <span>
#include <string_view>

namespace form::detail {

struct Translation {
    std::string_view context;
    std::u16string_view czech;
    std::u16string_view text;
};

// Per language, in Language's order (Czech's is empty): sorted by context, then by the
// Czech text in UTF-16 units, as translate() searches them. A program may link one
// language's table alone (make_table.py with that language's code: each web page's core
// does), where every other language's is empty and translate() gives its messages in Czech.
extern const std::span<const Translation> kTranslations[kLanguageCount];

} // namespace form::detail
