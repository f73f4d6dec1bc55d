/*
 * Keeps hinted glyph advances between runs in one cache text file tied to an engine string, and
 * reads them back. Remember checks each table with Fits, turns it into a line with LineOf, puts
 * the file's older tables of the same engine after the new ones, and hands the text to
 * ReplaceCacheFile. Read loads the file through ReadCacheFile and parses it whole with Parse and
 * ParseTable. It then keeps only the tables whose font file's identity, taken now by
 * TFileIdentity::Of, equals the one recorded. The layout is a header line, an "engine" line, then
 * one tab-separated "table" line per table, and one bad line rejects the whole file.
 */
#include "platform/fonts/advance_file.h"

#include "platform/fonts/cache_file.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_DRIVER_H
#include FT_MODULE_H

#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <map>
#include <string_view>

namespace lk63::platform {
namespace {

// The first line of every file; any other first line makes Parse reject the file.
constexpr std::string_view kHeader = "lk63-order advances 1";
constexpr std::string_view kEngine = "engine ";
constexpr std::string_view kTable = "table\t";
// Upper bound for a stored advance, enforced by Fits on both writing and reading.
constexpr int kMaxAdvance = 1 << 24;

// Accepts only when the whole text is the number: "12x" fails because `end` stops before the x,
// and an empty field fails explicitly.
template <typename T>
bool ParseNumber(std::string_view text, T& value, int base = 10) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

// Yields "table\t" followed by nine tab-separated fields: path, index, em pixels, device, inode,
// size, modified, changed, then the advances. That is the count ParseTable splits back. Each
// advance is a hex code point, a colon and a decimal advance, so U+0041 with advance 640 becomes
// "41:640".
std::string LineOf(const TRememberedAdvances& table) {
    std::string line = std::string(kTable) + table.Path + '\t' + std::to_string(table.Index) + '\t' +
                       std::to_string(table.EmPixels) + '\t' + std::to_string(table.File.Device) + '\t' +
                       std::to_string(table.File.Inode) + '\t' + std::to_string(table.File.Size) + '\t' +
                       std::to_string(table.File.Modified) + '\t' + std::to_string(table.File.Changed) + '\t';
    // A 32-bit code point needs at most 8 hex digits and an int at most 11 characters, so one item
    // with its colon fits.
    char buffer[32];
    for (std::size_t i = 0; i < table.Advances.size(); ++i) {
        // Spaces go only between items, so an empty Advances leaves the last field empty and
        // ParseTable reads no items back.
        if (i > 0) line += ' ';
        const auto [c, advance] = table.Advances[i];
        char* end = std::to_chars(buffer, buffer + sizeof buffer, static_cast<std::uint32_t>(c), 16).ptr;
        *end++ = ':';
        end = std::to_chars(end, buffer + sizeof buffer, advance).ptr;
        line.append(buffer, end);
    }
    line += '\n';
    return line;
}

// What Remember writes of a table, and only that.
bool Fits(const TRememberedAdvances& table) {
    // The path must be absolute and hold no tab or line break, so that the line splits back into
    // the same fields.
    if (table.Path.empty() || table.Path[0] != '/' || !FitsInField(table.Path) || table.Index < 0 ||
        table.EmPixels < 1)
        return false;
    char32_t last = 0;
    for (std::size_t i = 0; i < table.Advances.size(); ++i) {
        const auto [c, advance] = table.Advances[i];
        // Code points must rise strictly, so a duplicate fails. Values above 0x10FFFF and
        // surrogates fail, and each advance must lie in [0, kMaxAdvance].
        if ((i > 0 && c <= last) || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF) || advance < 0 ||
            advance > kMaxAdvance)
            return false;
        last = c;
    }
    return true;
}

bool ParseTable(std::string_view line, TRememberedAdvances& table) {
    std::string_view fields[9];
    if (!SplitFields(line, fields)) return false;
    table.Path = fields[0];
    if (!ParseNumber(fields[1], table.Index) || !ParseNumber(fields[2], table.EmPixels) ||
        !ParseNumber(fields[3], table.File.Device) || !ParseNumber(fields[4], table.File.Inode) ||
        !ParseNumber(fields[5], table.File.Size) || !ParseNumber(fields[6], table.File.Modified) ||
        !ParseNumber(fields[7], table.File.Changed))
        return false;
    // Items are split on single spaces: a doubled space yields an empty item with no colon, which
    // rejects the line.
    std::string_view rest = fields[8];
    while (!rest.empty()) {
        const std::size_t space = rest.find(' ');
        const std::string_view item = rest.substr(0, space);
        rest.remove_prefix(space == std::string_view::npos ? rest.size() : space + 1);
        const std::size_t colon = item.find(':');
        std::uint32_t c = 0;
        int advance = 0;
        if (colon == std::string_view::npos || !ParseNumber(item.substr(0, colon), c, 16) ||
            !ParseNumber(item.substr(colon + 1), advance))
            return false;
        table.Advances.emplace_back(static_cast<char32_t>(c), advance);
    }
    // Running Fits again means only a table that Remember could have written is accepted, such as
    // one with ascending characters and an absolute path.
    return Fits(table);
}

// The engine and tables of the file's text; nullopt when it is not such a
// file as Remember writes, whole.
std::optional<std::pair<std::string, std::vector<TRememberedAdvances>>> Parse(std::string_view text) {
    // With a final newline guaranteed, every remaining text holds a '\n', so takeLine's find never
    // returns npos. A truncated file fails here.
    if (text.empty() || text.back() != '\n') return std::nullopt;
    const auto takeLine = [&text] {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        return line;
    };
    // The header must be followed by at least the engine line.
    if (takeLine() != kHeader || text.empty()) return std::nullopt;
    const std::string_view engine = takeLine();
    if (!engine.starts_with(kEngine)) return std::nullopt;
    std::pair<std::string, std::vector<TRememberedAdvances>> parsed{std::string(engine.substr(kEngine.size())), {}};
    while (!text.empty()) {
        const std::string_view line = takeLine();
        TRememberedAdvances table;
        // A file with more than MaxTables tables, or any line that is not a valid table, is
        // rejected as a whole.
        if (!line.starts_with(kTable) || parsed.second.size() >= TAdvanceFile::MaxTables ||
            !ParseTable(line.substr(kTable.size()), table))
            return std::nullopt;
        parsed.second.push_back(std::move(table));
    }
    return parsed;
}

// Matches on path, face index and em size only, so a new measurement replaces an old one even when
// the font file or its advances differ.
bool SameTable(const TRememberedAdvances& a, const TRememberedAdvances& b) {
    return a.Path == b.Path && a.Index == b.Index && a.EmPixels == b.EmPixels;
}

}  // namespace

// Follows symbolic links through stat. Times become nanoseconds as seconds times 1e9 plus
// nanoseconds: 2 s and 5 ns give 2000000005.
std::optional<TFileIdentity> TFileIdentity::Of(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
    TFileIdentity identity;
    identity.Device = static_cast<std::uint64_t>(status.st_dev);
    identity.Inode = static_cast<std::uint64_t>(status.st_ino);
    identity.Size = static_cast<std::uint64_t>(status.st_size);
    identity.Modified = static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec;
    identity.Changed = static_cast<std::int64_t>(status.st_ctim.tv_sec) * 1'000'000'000 + status.st_ctim.tv_nsec;
    return identity;
}

// Opens a throwaway FreeType library only to read its version and TrueType interpreter version. A
// failure in either gives an empty string, which turns Read and Remember into no-ops.
std::string TAdvanceFile::ThisEngine() {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return {};
    FT_Int major = 0, minor = 0, patch = 0;
    FT_Library_Version(library, &major, &minor, &patch);
    FT_UInt interpreter = 0;
    const bool told = FT_Property_Get(library, "truetype", "interpreter-version", &interpreter) == 0;
    FT_Done_FreeType(library);
    if (!told) return {};
    // The other drivers' settings come from here too.
    const char* properties = std::getenv("FREETYPE_PROPERTIES");
    // The engine is written on one line of the file, so properties holding a tab or line break
    // make the engine unknown. An unset variable and a set one produce different engines.
    if (properties != nullptr && !FitsInField(properties)) return {};
    return "FreeType " + std::to_string(major) + '.' + std::to_string(minor) + '.' + std::to_string(patch) +
           " interpreter " + std::to_string(interpreter) +
           (properties != nullptr ? " properties=" + std::string(properties) : std::string(" properties unset"));
}

// CacheFilePath may be empty, in which case Read and Remember do nothing.
TAdvanceFile TAdvanceFile::ForThisProcess() { return TAdvanceFile(CacheFilePath("advances"), ThisEngine()); }

TAdvanceFile::TAdvanceFile(std::string path, std::string engine) : path_(std::move(path)), engine_(std::move(engine)) {}

std::vector<TRememberedAdvances> TAdvanceFile::Read() const {
    if (path_.empty() || engine_.empty()) return {};
    const std::optional<std::string> text = ReadCacheFile(path_, MaxBytes);
    if (!text) return {};
    auto parsed = Parse(*text);
    // A file written for another engine yields no tables at all.
    if (!parsed || parsed->first != engine_) return {};
    // Stats each distinct path once, however many em sizes or faces of it are stored.
    std::map<std::string, std::optional<TFileIdentity>> files;
    std::vector<TRememberedAdvances> tables;
    for (TRememberedAdvances& table : parsed->second) {
        auto [file, added] = files.try_emplace(table.Path);
        if (added) file->second = TFileIdentity::Of(table.Path);
        // A font file that is gone or no longer regular gives nullopt, which never equals a stored
        // identity, so its tables are dropped.
        if (file->second == table.File) tables.push_back(std::move(table));
    }
    return tables;
}

void TAdvanceFile::Remember(const std::vector<TRememberedAdvances>& tables) const {
    // The engine is written as a line, so one holding a line break or tab is never stored.
    if (path_.empty() || engine_.empty() || !FitsInField(engine_)) return;
    const std::optional<std::string> old = ReadCacheFile(path_, MaxBytes);
    std::vector<TRememberedAdvances> others;
    if (old) {
        // Older tables survive only from a file that parses whole under the same engine; a damaged
        // or foreign file is overwritten from scratch.
        if (auto parsed = Parse(*old); parsed && parsed->first == engine_) others = std::move(parsed->second);
    }
    std::string text = std::string(kHeader) + '\n' + std::string(kEngine) + engine_ + '\n';
    std::size_t count = 0;
    const auto add = [&](const TRememberedAdvances& table) {
        // Tables over the count or byte limit, or failing Fits, are skipped silently. A later,
        // shorter line may still fit under MaxBytes.
        if (count == MaxTables || !Fits(table)) return;
        std::string line = LineOf(table);
        if (text.size() + line.size() > MaxBytes) return;
        text += line;
        ++count;
    };
    for (const TRememberedAdvances& table : tables) add(table);
    // Older tables come after the new ones and are dropped when a new table has the same path,
    // index and em size.
    for (const TRememberedAdvances& table : others) {
        const bool replaced = std::any_of(tables.begin(), tables.end(),
                                          [&](const TRememberedAdvances& t) { return SameTable(t, table); });
        if (!replaced) add(table);
    }
    // Unchanged content is not rewritten, which spares the temporary file and the rename.
    if (old && *old == text) return;
    ReplaceCacheFile(path_, text);
}

}  // namespace lk63::platform
