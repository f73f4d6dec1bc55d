#include "platform/fonts/font_file.h"

#include "platform/fonts/font_resolver.h"
#include "platform/fonts/free_type_face.h"

#include <fontconfig/fontconfig.h>

#include FT_TRUETYPE_TAGS_H
#include FT_TRUETYPE_TABLES_H

#include <cstdlib>
#include <memory>

namespace lk63::platform {
namespace {

struct TPatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using TPattern = std::unique_ptr<FcPattern, TPatternDeleter>;

const FcChar8* AsFc(const std::string& text) { return reinterpret_cast<const FcChar8*>(text.c_str()); }

struct TFontSetDeleter {
    void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
};

std::optional<TFontFile> FileOf(FcPattern* font) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch || file == nullptr) return std::nullopt;
    TFontFile found;
    found.Path = reinterpret_cast<const char*>(file);
    if (FcPatternGetInteger(font, FC_INDEX, 0, &found.Index) != FcResultMatch) found.Index = 0;
    FcChar8* family = nullptr;
    if (FcPatternGetString(font, FC_FAMILY, 0, &family) == FcResultMatch && family != nullptr)
        found.Family = reinterpret_cast<const char*>(family);
    return found;
}

// A subset of its TrueType outlines may travel in a document: the licence
// permits installable, editable or preview-and-print embedding (the least
// restrictive bit wins), subsetting and outlines rather than bitmaps only.
bool CanEmbed(const TFontFile& file) {
    const std::unique_ptr<TFreeTypeFace> opened = TFreeTypeFace::Open(file);
    if (!opened) return false;
    const FT_Face face = opened->Face();
    FT_ULong glyf = 0;
    if (!FT_IS_SFNT(face) || FT_Load_Sfnt_Table(face, TTAG_glyf, 0, nullptr, &glyf) != 0 || glyf == 0) return false;
    const FT_UShort fsType = FT_Get_FSType_Flags(face);
    if (fsType & (FT_FSTYPE_NO_SUBSETTING | FT_FSTYPE_BITMAP_EMBEDDING_ONLY)) return false;
    const bool restricted = (fsType & FT_FSTYPE_RESTRICTED_LICENSE_EMBEDDING) != 0 &&
                            (fsType & (FT_FSTYPE_PREVIEW_AND_PRINT_EMBEDDING | FT_FSTYPE_EDITABLE_EMBEDDING)) == 0;
    return !restricted;
}

}  // namespace

std::optional<TFontFile> MatchFontFile(const TFontKey& key) {
    TPattern pattern(FcPatternCreate());
    if (!pattern) return std::nullopt;
    FcPatternAddString(pattern.get(), FC_FAMILY, AsFc(key.Family));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, key.Bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern.get(), FC_SLANT, key.Italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    if (!FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern)) return std::nullopt;
    FcDefaultSubstitute(pattern.get());

    FcResult result = FcResultNoMatch;
    const TPattern match(FcFontMatch(nullptr, pattern.get(), &result));
    std::optional<TFontFile> best = match ? FileOf(match.get()) : std::nullopt;
    if (best && CanEmbed(*best)) {
        best->Embeddable = true;
        return best;
    }
    // The rare font that cannot travel: the next one in fontconfig's order that can.
    const std::unique_ptr<FcFontSet, TFontSetDeleter> sorted(
        FcFontSort(nullptr, pattern.get(), FcFalse, nullptr, &result));
    for (int i = 0; sorted && i < sorted->nfont; ++i) {
        std::optional<TFontFile> candidate = FileOf(sorted->fonts[i]);
        if (candidate && CanEmbed(*candidate)) {
            candidate->Embeddable = true;
            return candidate;
        }
    }
    return best;
}

namespace {

// fontconfig's configuration as FcInit loads it, less one step: FcInit also
// reads the configuration files that are installed but not enabled
// (conf.avail), only to list their descriptions (fc-conflist). That is a
// third of its time and changes no lookup. nullptr where only FcInit gives
// the same configuration: one that does not load (FcInit falls back to one
// of its own), one without a cache folder (FcInit adds its own), a system
// root or fontconfig's debugging output asked for.
FcConfig* LoadEnabledConfiguration() {
    for (const char* variable : {"FONTCONFIG_SYSROOT", "FC_DEBUG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && value[0] != '\0') return nullptr;
    }
    FcConfig* config = FcConfigCreate();
    if (config == nullptr) return nullptr;
    // Not complaining: a missing file is FcInit's to report, once.
    bool usable = FcConfigParseAndLoad(config, nullptr, FcFalse) != FcFalse;
    if (usable) {
        FcStrList* cacheFolders = FcConfigGetCacheDirs(config);
        usable = cacheFolders != nullptr && FcStrListNext(cacheFolders) != nullptr;
        if (cacheFolders != nullptr) FcStrListDone(cacheFolders);
    }
    usable = usable && FcConfigBuildFonts(config) != FcFalse;
    if (!usable) {
        FcConfigDestroy(config);
        return nullptr;
    }
    return config;
}

}  // namespace

void LoadFontConfiguration() {
    FcConfig* config = LoadEnabledConfiguration();
    // What FcInit loads, also where a configuration is current already.
    if (config == nullptr) config = FcInitLoadConfigAndFonts();
    // Our reference is kept: the configuration stays for the process.
    if (config != nullptr && !FcConfigSetCurrent(config)) FcConfigDestroy(config);
}

#if defined(__SANITIZE_ADDRESS__)
// fontconfig 2.14 loses a few hundred bytes, once, while it parses the system
// configuration; nothing of ours holds them. Defined here so that every
// program that looks up fonts gets it.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
#endif

std::optional<TFontFile> ResolveFontFile(const TFontKey& key) { return SharedFontResolver().Resolve(key); }

}  // namespace lk63::platform
