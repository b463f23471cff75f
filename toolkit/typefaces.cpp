/*
 * Narrows fontconfig's current configuration to the few font files that a list of typefaces
 * resolves to. Each family and slant is first matched against the full configuration, and the
 * resulting file paths become accept rules in a generated XML fragment. That fragment is loaded
 * into a separate configuration, which replaces the current one only as the last step, so every
 * earlier return leaves the current one in place.
 */
#include "toolkit/typefaces.h"

#include <fontconfig/fontconfig.h>

#include <memory>
#include <set>
#include <string>
#include <utility>

namespace toolkit {

namespace {

struct PatternFree {
    void operator()(FcPattern *p) const { FcPatternDestroy(p); }
};
using Pattern = std::unique_ptr<FcPattern, PatternFree>;

struct ConfigFree {
    void operator()(FcConfig *c) const { FcConfigDestroy(c); }
};
using Config = std::unique_ptr<FcConfig, ConfigFree>;

// The file fontconfig picks for a family and slant, as it would for Qt.
std::string fileFor(const QString &family, bool italic)
{
    Pattern pattern(FcPatternCreate());
    if (!pattern)
        return {};
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8 *>(family.toUtf8().constData()));
    FcPatternAddInteger(pattern.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    // Both substitutions must come before the match: the first applies the configured aliases, so
    // that a generic name such as sans-serif gains real families, and the second fills in
    // properties still unset.
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    Pattern match(FcFontMatch(nullptr, pattern.get(), &result));
    FcChar8 *file = nullptr;
    if (!match || FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch)
        return {};
    // The path belongs to the match, so it is copied into the string before the match is
    // destroyed.
    return reinterpret_cast<const char *>(file);
}

std::string xmlEscaped(const std::string &text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += c;
        }
    }
    return out;
}

} // namespace

void showOnlyTypefaces(const std::vector<Typeface> &wanted)
{
    if (!FcInit())
        return;
    // Each match weighs every installed font, so each typeface is matched once. Menus and
    // message boxes are in the desktop's sans-serif face.
    std::set<std::pair<QString, bool>> typefaces{{QStringLiteral("sans-serif"), false}};
    for (const Typeface &typeface : wanted)
        typefaces.emplace(typeface.family, typeface.italic);
    std::set<std::string> files;
    for (const auto &[family, italic] : typefaces)
        files.insert(fileFor(family, italic));
    // A typeface without a match left an empty path; dropping it keeps the others usable.
    files.erase(std::string());
    if (files.empty())
        return;

    // The system's configuration anew, with the fonts narrowed to those files.
    Config config(FcInitLoadConfig());
    if (!config)
        return;
    std::string xml = "<?xml version=\"1.0\"?><!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">"
                      "<fontconfig><selectfont>";
    for (const std::string &file : files)
        xml += "<acceptfont><pattern><patelt name=\"file\"><string>" + xmlEscaped(file)
               + "</string></patelt></pattern></acceptfont>";
    // The empty pattern matches every font, but accept rules win over reject rules, so just the
    // listed files remain.
    xml += "<rejectfont><pattern/></rejectfont></selectfont></fontconfig>";
    // The rules must be parsed before the fonts are built, since they are applied while fonts are
    // gathered.
    if (!FcConfigParseAndLoadFromMemory(config.get(), reinterpret_cast<const FcChar8 *>(xml.c_str()), FcTrue)
        || !FcConfigBuildFonts(config.get()))
        return;
    const FcFontSet *kept = FcConfigGetFonts(config.get(), FcSetSystem);
    if (!kept || kept->nfont == 0)
        return;
    FcConfigSetCurrent(config.get());   // holds its own reference
}

} // namespace toolkit
