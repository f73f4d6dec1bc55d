#pragma once
// Small files lk63-order keeps in the user's cache folder between runs
// (the font hints, the remembered advances). Each is only ever a help: a
// file that is missing, damaged, too large or not the user's own reads as
// nothing, and one that cannot be written is simply not written. Internal
// to the platform layer.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace lk63::platform {

// $XDG_CACHE_HOME/lk63-order/NAME, or ~/.cache/lk63-order/NAME; empty when
// neither variable names an absolute folder, or when the folder named is not
// the process's user's own (sudo keeping the caller's HOME): the files name
// font files that FreeType then opens.
std::string CacheFilePath(std::string_view name);

// The text of a regular file of the process's user of at most `maxBytes`.
std::optional<std::string> ReadCacheFile(const std::string& path, std::size_t maxBytes);

// Replaces `path` by a file of `text`, making its folder (and the one above)
// private where missing. Through a temporary file beside it that a signal
// removes; not flushed to the disk, since a file lost in a crash only costs
// the next run some time.
void ReplaceCacheFile(const std::string& path, std::string_view text);

// The files' lines hold tab-separated fields: a field may hold anything but
// a tab or a line break.
bool FitsInField(std::string_view text);

// Splits `line` into exactly N fields; false when it holds another number.
template <std::size_t N>
bool SplitFields(std::string_view line, std::string_view (&fields)[N]) {
    for (std::size_t i = 0; i < N; ++i) {
        const std::size_t tab = line.find('\t');
        if ((tab == std::string_view::npos) != (i + 1 == N)) return false;
        fields[i] = line.substr(0, tab);
        line.remove_prefix(tab == std::string_view::npos ? line.size() : tab + 1);
    }
    return true;
}

}  // namespace lk63::platform
