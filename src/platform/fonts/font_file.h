#pragma once
// Font lookup: family name and style to the font file that measures, shapes
// and, embedded in the PDF, draws them. A PDF that only names its fonts is
// drawn by a viewer on this system from this very file too.

#include "platform/fonts/font_key.h"

#include <optional>
#include <string>

namespace lk63::platform {

struct TFontFile {
    std::string Path;
    int Index = 0;       // face index inside the file (collections, named instances)
    std::string Family;  // the family actually found, e.g. "Liberation Sans" for "Arial"
    // TrueType outlines whose licence (OS/2 fsType) allows embedding a
    // subset of them in a document.
    bool Embeddable = false;

    bool operator==(const TFontFile&) const = default;
};

// Resolves through fontconfig with the system's substitution rules, so an
// alias such as "Arial" gives its metric-compatible substitute and an unknown
// family whatever fontconfig falls back to. A font that cannot be embedded
// (its licence forbids embedding or subsetting, or it has no TrueType
// outlines) is passed over for the next one fontconfig offers; only when no
// font can be embedded is the best match given, with Embeddable false.
// Cached for the process; safe to call from any thread. nullopt only when
// the system has no font at all.
//
// In a process that gave the shared font resolver hints (font_resolver.h),
// a key with a hint gets the hint; that process checks the hints against
// fontconfig before anything made from them leaves it.
std::optional<TFontFile> ResolveFontFile(const TFontKey& key);

// fontconfig's answer as ResolveFontFile describes it, looked up now and not
// cached. Loads fontconfig's configuration on first use.
std::optional<TFontFile> MatchFontFile(const TFontKey& key);

// Loads fontconfig's configuration and font list now rather than at the
// first lookup, and makes it the current one: the configuration FcInit
// loads, without the descriptions of the configuration files that are not
// enabled, which no lookup uses. Where it cannot be loaded that way (a
// configuration that fails to load, one without a cache folder,
// FONTCONFIG_SYSROOT or FC_DEBUG set) it is loaded as FcInit loads it,
// warnings included; a configuration with errors then reports them twice.
void LoadFontConfiguration();

}  // namespace lk63::platform
