// Writes the translation template, po/carnot.pot, from the messages the core translates:
// every caption, name, description, cue and word, with its context and its note for
// translators. The target `pot` runs it; a test checks that the committed file is current.

#include "form/utf.h"
#include "form/words.h"

#include <iostream>
#include <string>
#include <string_view>

namespace {

std::string quoted(std::string_view text)
{
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + '"';
}

} // namespace

int main()
{
    std::cout << "# The words of carnot, in Czech, the language it is written in.\n"
                 "# po/carnot.pot is written by the target `pot` (po/make_pot.sh): do not edit it.\n"
                 "# SPDX-License-Identifier: GPL-3.0-or-later\n"
                 "#\n"
                 "#, fuzzy\n"
                 "msgid \"\"\n"
                 "msgstr \"\"\n"
                 "\"Project-Id-Version: carnot\\n\"\n"
                 "\"Language: \\n\"\n"
                 "\"MIME-Version: 1.0\\n\"\n"
                 "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
                 "\"Content-Transfer-Encoding: 8bit\\n\"\n";
    for (const form::Message &m : form::messages()) {
        std::cout << '\n';
        if (!m.note.empty())
            std::cout << "#. " << m.note << '\n';
        if (m.czech.find(u'{') != std::u16string_view::npos)
            std::cout << "#, python-brace-format\n";
        if (!m.context.empty())
            std::cout << "msgctxt " << quoted(m.context) << '\n';
        std::cout << "msgid " << quoted(form::toUtf8(m.czech)) << "\nmsgstr \"\"\n";
    }
}
