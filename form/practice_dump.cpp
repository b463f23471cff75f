// Prints one class code's rounds, every level in every language: each problem's text, the
// model's digits of its answer, what each mistake would give and the worked solution. The
// desktop's, the page's and the Windows program's builds of the core must print the same.

#include "form/practice.h"
#include "form/utf.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void print(const std::u16string &text)
{
    std::fputs(form::toUtf8(text).c_str(), stdout);
}

} // namespace

int main(int argc, char **argv)
{
    using namespace form::practice;
    const std::uint32_t code = argc > 1 ? std::uint32_t(std::strtoul(argv[1], nullptr, 10)) : 4821;
    for (const form::LanguageInfo &info : form::kLanguages) {
        for (int level = 1; level <= kLevels; ++level) {
            int n = 0;
            for (const Problem &p : round(level, code)) {
                std::printf("%s %d.%d ", std::string(info.code).c_str(), level, ++n);
                print(problemText(p, info.language));
                std::printf(" = %s ", p.digits.c_str());
                print(std::u16string(unitText(p.asked.unit, info.language)));
                std::printf("\n");
                for (int m = 1; m <= int(Mistake::CelsiusForKelvin); ++m) {
                    if (const auto v = mistaken(p, Mistake(m)))
                        std::printf("  mistake %d: %.6f\n", m, *v);
                }
                for (const std::u16string &line : solution(p, info.language)) {
                    std::printf("  ");
                    print(line);
                    std::printf("\n");
                }
            }
        }
    }
}
