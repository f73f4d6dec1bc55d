#pragma once
// The hinted advances earlier runs of lk63-order measured, so that a run
// need not load and hint again every glyph it measures:
// $XDG_CACHE_HOME/lk63-order/advances, or ~/.cache/lk63-order/advances.
// A table of advances names its font file by path and face index, and by
// the identity the file had when it was measured (device, inode, size,
// modification and change times); it is used only while the file is as it
// was. The whole file belongs to one rasterising engine (the FreeType
// version, its TrueType interpreter and FREETYPE_PROPERTIES): another engine
// starts it afresh. A missing, damaged or foreign file means measuring
// everything, and nothing else.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace lk63::platform {

struct TFileIdentity {
    std::uint64_t Device = 0;
    std::uint64_t Inode = 0;
    std::uint64_t Size = 0;
    std::int64_t Modified = 0;  // nanoseconds since the epoch
    std::int64_t Changed = 0;

    bool operator==(const TFileIdentity&) const = default;

    // nullopt when `path` cannot be looked at or is no regular file.
    static std::optional<TFileIdentity> Of(const std::string& path);
};

// One font file's advances at one em size.
struct TRememberedAdvances {
    std::string Path;
    int Index = 0;
    int EmPixels = 0;
    TFileIdentity File;
    std::vector<std::pair<char32_t, int>> Advances;  // by character, ascending, each once

    bool operator==(const TRememberedAdvances&) const = default;
};

class TAdvanceFile {
public:
    // The file of this process's user for the engine this process measures with.
    static TAdvanceFile ForThisProcess();

    TAdvanceFile(std::string path, std::string engine);

    // The tables of this engine whose font files are as they were; none when
    // the file is missing, not a regular file of the process's user, larger
    // than it may be, or damaged.
    [[nodiscard]] std::vector<TRememberedAdvances> Read() const;

    // Keeps `tables` first, then the file's other tables of this engine, as
    // many as fit; the file is replaced whole, and only when that changes
    // it. Never fails: a file that cannot be written is not written.
    void Remember(const std::vector<TRememberedAdvances>& tables) const;

    [[nodiscard]] const std::string& Path() const { return path_; }

    // What the advances depend on besides the font file; empty when it
    // cannot be told (nothing is then read or remembered).
    static std::string ThisEngine();

    static constexpr std::size_t MaxTables = 64;
    static constexpr std::size_t MaxBytes = 512 * 1024;

private:
    std::string path_;
    std::string engine_;
};

}  // namespace lk63::platform
