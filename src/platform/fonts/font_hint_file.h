#pragma once
// The file that remembers fontconfig's answers of the last run, so that the
// next run can measure with them while fontconfig loads (font_resolver.h):
// $XDG_CACHE_HOME/lk63-order/font-hints, or ~/.cache/lk63-order/font-hints.
// Answers are kept apart by what the process sees of its font environment
// (FONTCONFIG_FILE, FONTCONFIG_PATH, FONTCONFIG_SYSROOT, the locale, HOME and
// the XDG folders), for the last few environments. A hint is only ever a
// guess that fontconfig confirms; a missing, damaged or foreign file, or one
// that cannot be written, means no hints and nothing else.

#include "platform/fonts/font_resolver.h"

#include <cstdint>
#include <string>
#include <vector>

namespace lk63::platform {

class TFontHintFile {
public:
    // The file for this process's environment variables. No file (Path()
    // empty) when neither XDG_CACHE_HOME nor HOME names an absolute folder,
    // or when the folder named is not the process's user's own (sudo keeping
    // the caller's HOME).
    static TFontHintFile ForThisProcess();

    // The file at `path` for the environment `environment` (a digest of the
    // variables above).
    TFontHintFile(std::string path, std::uint64_t environment);

    // The hints remembered for this environment; none when the file is
    // missing, not a regular file of the process's user, larger than it may
    // be, or damaged.
    [[nodiscard]] std::vector<TFontHint> Read() const;

    // Remembers `hints` for this environment, first among the environments
    // the file keeps; the file is replaced whole, and only when that changes
    // it. Creates the folder where it is missing. Never fails: a file that
    // cannot be written is simply not written.
    void Remember(const std::vector<TFontHint>& hints) const;

    [[nodiscard]] const std::string& Path() const { return path_; }

    static constexpr std::size_t MaxEnvironments = 8;
    static constexpr std::size_t MaxHintsPerEnvironment = 32;
    static constexpr std::size_t MaxBytes = 64 * 1024;

private:
    std::string path_;
    std::uint64_t environment_;
};

}  // namespace lk63::platform
