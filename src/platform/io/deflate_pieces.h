#pragma once
// Deflating bytes while they are still being made: the pieces handed over
// are deflated on the process's background thread as they come, so that
// little is left to do once the last one is there. The result is the very
// bytes Deflate gives for all the pieces at once: zlib's output does not
// depend on how its input is cut.

#include <future>
#include <memory>
#include <string>
#include <string_view>

namespace lk63::platform {

class TDeflatePieces {
public:
    // Throws std::invalid_argument for a level outside -1 to 9.
    explicit TDeflatePieces(int level);
    // Jobs still queued keep what they need; their results are dropped.
    ~TDeflatePieces();
    TDeflatePieces(const TDeflatePieces&) = delete;
    TDeflatePieces& operator=(const TDeflatePieces&) = delete;

    // Copies `bytes` as the next piece.
    void Add(std::string_view bytes);
    // Ends the stream: the deflated bytes of every piece, with the zlib
    // header and checksum; a zlib failure arrives as std::runtime_error.
    // The object takes no more pieces until Restart.
    std::future<std::string> Finish();
    // Starts a new stream (the next result has been taken or is no longer
    // wanted).
    void Restart();
    // The number of bytes handed over since the stream started.
    [[nodiscard]] std::size_t Size() const { return size_; }

private:
    struct TState;
    int level_;
    std::shared_ptr<TState> state_;
    std::size_t size_ = 0;
};

}  // namespace lk63::platform
