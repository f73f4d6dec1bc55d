/*
 * Finds, reads and replaces small per-user cache files. CacheFilePath takes the folder from
 * XDG_CACHE_HOME or HOME and requires it to be absolute and owned by the effective user.
 * ReadCacheFile accepts only a regular file of that user within the byte limit. ReplaceCacheFile
 * makes missing folders with mode 0700 and writes a temporary file beside the target, then renames
 * it over the target. The temporary file is created and registered under signal deferral, so a
 * signal before the rename can remove it.
 */
#include "platform/fonts/cache_file.h"

#include "platform/io/temporary_files.h"
#include "platform/signal_deferral.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>

namespace lk63::platform {
namespace {

std::string AbsoluteFolder(const char* variable) {
    const char* value = std::getenv(variable);
    // An unset or relative value counts as no folder; the caller then falls back or gives up.
    if (value == nullptr || value[0] != '/') return {};
    return value;
}

// A missing folder is made, as the user's own, when a file is written.
bool OwnFolder(const std::string& folder) {
    struct stat status {};
    // A missing folder counts as the user's own. Any other stat error, a non-directory or another
    // owner fails.
    if (::stat(folder.c_str(), &status) != 0) return errno == ENOENT;
    return S_ISDIR(status.st_mode) && status.st_uid == ::geteuid();
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        // Retries on EINTR; a zero-byte write counts as failure so the loop cannot spin forever.
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

void Replace(const std::string& path, std::string_view text) {
    // mkostemp replaces the XXXXXX with a unique suffix. Staying in the target's folder keeps the
    // rename on one filesystem.
    std::string temporary = path + ".XXXXXX";
    int fd = -1;
    int slot = -1;
    {
        // Creation and registration happen with signals deferred, so no signal can arrive while a
        // created file is still unregistered.
        const TSignalDeferral deferred;
        fd = ::mkostemp(temporary.data(), O_CLOEXEC);
        if (fd < 0) return;
        slot = RememberTemporaryFile(temporary);
    }
    const bool written = WriteAll(fd, text);
    const bool closed = ::close(fd) == 0;
    const TSignalDeferral deferred;
    // Any failure removes the temporary file and leaves the old target untouched.
    if (!written || !closed || ::rename(temporary.c_str(), path.c_str()) != 0) ::unlink(temporary.c_str());
    ForgetTemporaryFile(slot);
}

// The folder of `path` and the one above it, made private where missing.
bool MakeFolders(const std::string& path) {
    // Only two levels are made. For "/h/.cache/lk63-order/advances" it tries
    // "/h/.cache/lk63-order", and on ENOENT makes "/h/.cache" and retries. A missing folder
    // further up fails.
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos || slash == 0) return false;
    const std::string folder = path.substr(0, slash);
    if (::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST) return true;
    if (errno != ENOENT) return false;
    const std::size_t above = folder.rfind('/');
    if (above == std::string::npos || above == 0) return false;
    const std::string parent = folder.substr(0, above);
    if (::mkdir(parent.c_str(), 0700) != 0 && errno != EEXIST) return false;
    return ::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

}  // namespace

std::string CacheFilePath(std::string_view name) {
    std::string folder = AbsoluteFolder("XDG_CACHE_HOME");
    // An absolute XDG_CACHE_HOME that is not the user's own gives an empty path, with no fallback
    // to HOME.
    if (!folder.empty()) return OwnFolder(folder) ? folder + "/lk63-order/" + std::string(name) : std::string();
    folder = AbsoluteFolder("HOME");
    if (!folder.empty() && OwnFolder(folder)) return folder + "/.cache/lk63-order/" + std::string(name);
    return {};
}

std::optional<std::string> ReadCacheFile(const std::string& path, std::size_t maxBytes) {
    // Non-blocking: a pipe put in its place must not stop the program.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    struct stat status {};
    std::optional<std::string> text;
    // The checks use fstat on the opened descriptor, so they apply to the very file being read.
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == ::geteuid() && status.st_size >= 0 &&
        static_cast<std::uintmax_t>(status.st_size) <= maxBytes) {
        text.emplace();
        char buffer[4096];
        while (true) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            // Checks the size again while reading, since the file may grow after fstat. Growing
            // past the limit, or a read error, gives nullopt.
            if (n < 0 || text->size() + static_cast<std::size_t>(n) > maxBytes) {
                text.reset();
                break;
            }
            if (n == 0) break;
            text->append(buffer, static_cast<std::size_t>(n));
        }
    }
    ::close(fd);
    return text;
}

bool FitsInField(std::string_view text) { return text.find_first_of("\t\n\r") == std::string_view::npos; }

void ReplaceCacheFile(const std::string& path, std::string_view text) {
    // When the folders cannot be made, nothing is written.
    if (MakeFolders(path)) Replace(path, text);
}

}  // namespace lk63::platform
