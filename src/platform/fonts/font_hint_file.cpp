/*
 * Keeps the hint file as text: a header line, then for each environment an "environment" line with
 * a 16-digit lowercase hex digest, followed by one tab-separated line per hint. Read parses the
 * whole file and returns the hints of the section whose digest matches this process's. Remember
 * rewrites the file with this environment's section first and the older sections after it, within
 * TFontHintFile's limits on sections, hints and bytes. Parse refuses the whole file on any bad
 * line, so a damaged file gives no hints rather than some of them.
 */
#include "platform/fonts/font_hint_file.h"

#include "platform/fonts/cache_file.h"

#include <charconv>
#include <cstdlib>
#include <string_view>
#include <utility>

namespace lk63::platform {
namespace {

// This must be the first line; a file that starts with any other line is refused whole.
constexpr std::string_view kHeader = "lk63-order font hints 1";
constexpr std::string_view kEnvironment = "environment ";

// What fontconfig reads to choose its configuration, its fonts and the
// language it matches for.
constexpr const char* kVariables[] = {"FONTCONFIG_FILE", "FONTCONFIG_PATH", "FONTCONFIG_SYSROOT", "FC_LANG",
                                      "LC_ALL",          "LC_CTYPE",        "LANG",               "HOME",
                                      "XDG_CONFIG_HOME", "XDG_DATA_HOME",   "XDG_CACHE_HOME"};

// Each byte is xor-ed into the low bits and the hash is then multiplied. Passing the previous
// result back in continues the same stream, so the pieces EnvironmentDigest feeds in hash as one
// sequence.
std::uint64_t Fnv1a(std::uint64_t hash, std::string_view bytes) {
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001B3ull;
    }
    return hash;
}

// The variables are hashed in kVariables' order, each as its name, a set-or-unset marker, the
// value if set, and a newline, so the same environment gives the same digest in every run.
std::uint64_t EnvironmentDigest() {
    std::uint64_t hash = 0xCBF29CE484222325ull;
    for (const char* name : kVariables) {
        const char* value = std::getenv(name);
        hash = Fnv1a(hash, name);
        // Unset and set to nothing differ for fontconfig.
        hash = Fnv1a(hash, value ? std::string_view("=", 1) : std::string_view("\0", 1));
        if (value) hash = Fnv1a(hash, value);
        hash = Fnv1a(hash, std::string_view("\n", 1));
    }
    return hash;
}

// Fills from the last digit back, four bits at a time, so 0x1f becomes "000000000000001f"; the
// digits are lowercase, as IsHex16 requires when the file is read.
std::string Hex(std::uint64_t value) {
    std::string text(16, '0');
    for (int i = 15; i >= 0; --i, value >>= 4) text[static_cast<std::size_t>(i)] = "0123456789abcdef"[value & 15];
    return text;
}

// One environment's lines of the file.
struct TSection {
    std::string Environment;  // 16 hex digits
    std::vector<TFontHint> Hints;
};

// These four names are what the file stores, and through ParseStyle the only style names a read
// accepts.
const char* StyleName(const TFontKey& key) {
    if (key.Bold) return key.Italic ? "bold-italic" : "bold";
    return key.Italic ? "italic" : "regular";
}

// Tries the four combinations and leaves in key the one whose name matches; on a mismatch key is
// left bold and italic, but the caller discards the hint then anyway.
bool ParseStyle(std::string_view name, TFontKey& key) {
    for (const bool bold : {false, true}) {
        for (const bool italic : {false, true}) {
            key.Bold = bold;
            key.Italic = italic;
            if (name == StyleName(key)) return true;
        }
    }
    return false;
}

// Writes six fields in the order ParseHint reads them: requested family, style, path, index,
// family found, embeddable as 0 or 1.
std::string LineOf(const TFontHint& hint) {
    return hint.Key.Family + '\t' + StyleName(hint.Key) + '\t' + hint.File.Path + '\t' +
           std::to_string(hint.File.Index) + '\t' + hint.File.Family + '\t' + (hint.File.Embeddable ? '1' : '0') +
           '\n';
}

bool ParseHint(std::string_view line, TFontHint& hint) {
    std::string_view fields[6];
    if (!SplitFields(line, fields)) return false;
    hint.Key.Family = fields[0];
    if (!ParseStyle(fields[1], hint.Key)) return false;
    if (fields[2].empty() || fields[2][0] != '/') return false;
    hint.File.Path = fields[2];
    const auto [end, error] = std::from_chars(fields[3].data(), fields[3].data() + fields[3].size(), hint.File.Index);
    // from_chars stops at the first non-digit, so the end check refuses an index such as "2x", and
    // the sign check refuses "-1".
    if (error != std::errc() || end != fields[3].data() + fields[3].size() || hint.File.Index < 0) return false;
    hint.File.Family = fields[4];
    if (fields[5] != "0" && fields[5] != "1") return false;
    hint.File.Embeddable = fields[5] == "1";
    return true;
}

bool IsHex16(std::string_view text) {
    return text.size() == 16 && text.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

// The sections of the file's text; nullopt when it is not such a file as
// Remember writes, whole.
std::optional<std::vector<TSection>> Parse(std::string_view text) {
    // Because the text ends in a newline, each find below finds one, and remove_prefix never runs
    // past the end.
    if (text.empty() || text.back() != '\n') return std::nullopt;
    std::vector<TSection> sections;
    bool first = true;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        if (first) {
            if (line != kHeader) return std::nullopt;
            first = false;
        } else if (line.starts_with(kEnvironment)) {
            const std::string_view digest = line.substr(kEnvironment.size());
            // More sections than MaxEnvironments, or more hints than MaxHintsPerEnvironment below,
            // cannot come from Remember, so the file is refused whole.
            if (!IsHex16(digest) || sections.size() >= TFontHintFile::MaxEnvironments) return std::nullopt;
            sections.push_back({std::string(digest), {}});
        } else {
            TFontHint hint;
            // A hint line that comes before any environment line is refused as well.
            if (sections.empty() || sections.back().Hints.size() >= TFontHintFile::MaxHintsPerEnvironment ||
                !ParseHint(line, hint))
                return std::nullopt;
            sections.back().Hints.push_back(std::move(hint));
        }
    }
    if (first) return std::nullopt;
    return sections;
}

}  // namespace

TFontHintFile TFontHintFile::ForThisProcess() {
    return TFontHintFile(CacheFilePath("font-hints"), EnvironmentDigest());
}

TFontHintFile::TFontHintFile(std::string path, std::uint64_t environment)
    : path_(std::move(path)), environment_(environment) {}

std::vector<TFontHint> TFontHintFile::Read() const {
    if (path_.empty()) return {};
    const std::optional<std::string> text = ReadCacheFile(path_, MaxBytes);
    if (!text) return {};
    std::optional<std::vector<TSection>> sections = Parse(*text);
    if (!sections) return {};
    const std::string environment = Hex(environment_);
    for (TSection& section : *sections) {
        if (section.Environment == environment) return std::move(section.Hints);
    }
    return {};
}

// This environment is written first and the other sections keep their file order after it, so the
// file runs from the most recent environment to the oldest.
void TFontHintFile::Remember(const std::vector<TFontHint>& hints) const {
    if (path_.empty()) return;
    const std::optional<std::string> old = ReadCacheFile(path_, MaxBytes);
    std::vector<TSection> sections;
    // A damaged old file gives no sections, so only this environment's hints are written back.
    if (old) sections = Parse(*old).value_or(std::vector<TSection>());

    const std::string environment = Hex(environment_);
    std::string text = std::string(kHeader) + '\n' + std::string(kEnvironment) + environment + '\n';
    std::size_t count = 0;
    for (const TFontHint& hint : hints) {
        // Hints that fail the checks below are skipped without being counted, so from 40 hints of
        // which 5 are bad, the first 32 good ones are written.
        if (count == MaxHintsPerEnvironment) break;
        if (!FitsInField(hint.Key.Family) || !FitsInField(hint.File.Path) || !FitsInField(hint.File.Family) ||
            hint.File.Path.empty() || hint.File.Path[0] != '/' || hint.File.Index < 0)
            continue;
        text += LineOf(hint);
        ++count;
    }
    // When this environment's section alone is too large, nothing is written and the old file
    // stays as it was.
    if (text.size() > MaxBytes) return;
    // Then the other environments, most recent first, as many as fit.
    std::size_t kept = 1;
    for (const TSection& section : sections) {
        // The old copy of this environment's section is skipped, since its new one is already
        // written.
        if (section.Environment == environment || kept == MaxEnvironments) continue;
        std::string lines = std::string(kEnvironment) + section.Environment + '\n';
        for (const TFontHint& hint : section.Hints) lines += LineOf(hint);
        // Stops at the first section that does not fit, even if a smaller one follows, so only the
        // most recent sections are kept.
        if (text.size() + lines.size() > MaxBytes) break;
        text += lines;
        ++kept;
    }
    // Unchanged text is not rewritten.
    if (old && *old == text) return;
    ReplaceCacheFile(path_, text);
}

}  // namespace lk63::platform
