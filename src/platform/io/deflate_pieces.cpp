#include "platform/io/deflate_pieces.h"

#include <zlib.h>

#include <deque>
#include <exception>
#include <limits>
#include <mutex>
#include <stdexcept>

#include "platform/background_work.h"

namespace lk63::platform {

struct TDeflatePieces::TState {
    explicit TState(int level) {
        const int result = deflateInit(&Stream, level);
        if (result != Z_OK) throw std::runtime_error(std::string("Deflate failed: ") + zError(result));
    }
    ~TState() { deflateEnd(&Stream); }
    TState(const TState&) = delete;
    TState& operator=(const TState&) = delete;

    // The stream, its output and the end: one thread at a time.
    std::mutex StreamLock;
    z_stream Stream{};
    std::string Out;
    std::size_t Used = 0;
    bool Finished = false;
    std::exception_ptr Error;

    std::mutex QueueLock;
    std::deque<std::string> Pieces;
    bool DrainQueued = false;

    // Deflates `bytes` with the stream lock held.
    void Feed(std::string_view bytes, int flush) {
        constexpr std::size_t kMost = std::numeric_limits<uInt>::max();
        std::size_t unread = bytes.size();
        Stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
        Stream.avail_in = 0;
        int result = Z_OK;
        for (;;) {
            if (Stream.avail_in == 0 && unread > 0) {
                Stream.avail_in = static_cast<uInt>(unread > kMost ? kMost : unread);
                unread -= Stream.avail_in;
            }
            if (Used == Out.size()) Out.resize(Out.size() < 16384 ? 16384 : 2 * Out.size());
            const std::size_t room = Out.size() - Used;
            Stream.next_out = reinterpret_cast<Bytef*>(Out.data() + Used);
            Stream.avail_out = static_cast<uInt>(room > kMost ? kMost : room);
            const uInt before = Stream.avail_out;
            result = deflate(&Stream, unread > 0 ? Z_NO_FLUSH : flush);
            Used += before - Stream.avail_out;
            if (result == Z_STREAM_ERROR) throw std::runtime_error("Deflate failed: stream error");
            if (result == Z_STREAM_END) return;
            // More to come: stop once the input is taken; the end: once all is out.
            if (flush == Z_NO_FLUSH && Stream.avail_in == 0 && unread == 0) return;
        }
    }

    // Deflates the pieces handed over so far; with `finish`, ends the stream.
    void Drain(bool finish) {
        const std::lock_guard stream(StreamLock);
        for (;;) {
            std::string piece;
            {
                const std::lock_guard queue(QueueLock);
                if (Pieces.empty()) {
                    DrainQueued = false;
                    break;
                }
                piece = std::move(Pieces.front());
                Pieces.pop_front();
            }
            if (Finished || Error) continue;
            try {
                Feed(piece, Z_NO_FLUSH);
            } catch (...) {
                Error = std::current_exception();
            }
        }
        if (!finish || Finished) return;
        Finished = true;
        if (!Error) {
            try {
                Feed({}, Z_FINISH);
            } catch (...) {
                Error = std::current_exception();
            }
        }
    }
};

TDeflatePieces::TDeflatePieces(int level) : level_(level) {
    if (level < Z_DEFAULT_COMPRESSION || level > Z_BEST_COMPRESSION) {
        throw std::invalid_argument("Deflate: compression level " + std::to_string(level) + " is outside -1 to 9");
    }
    state_ = std::make_shared<TState>(level);
}

TDeflatePieces::~TDeflatePieces() = default;

void TDeflatePieces::Add(std::string_view bytes) {
    if (bytes.empty()) return;
    size_ += bytes.size();
    bool queue = false;
    {
        const std::lock_guard guard(state_->QueueLock);
        state_->Pieces.emplace_back(bytes);
        queue = !state_->DrainQueued;
        state_->DrainQueued = true;
    }
    if (!queue) return;
    // Jobs let go of the state before they end, so that Restart finds it free.
    (void)TBackgroundWork::Process().Submit([state = state_]() mutable {
        const std::shared_ptr<TState> s = std::move(state);
        s->Drain(false);
    });
}

std::future<std::string> TDeflatePieces::Finish() {
    return TBackgroundWork::Process().Submit([state = state_]() mutable {
        const std::shared_ptr<TState> s = std::move(state);
        s->Drain(true);
        if (s->Error) std::rethrow_exception(s->Error);
        std::string out = std::move(s->Out);
        out.resize(s->Used);
        return out;
    });
}

void TDeflatePieces::Restart() {
    size_ = 0;
    // A job still holding the stream (a result not waited for) keeps it.
    if (state_.use_count() > 1 || deflateReset(&state_->Stream) != Z_OK) {
        state_ = std::make_shared<TState>(level_);
        return;
    }
    state_->Out.clear();
    state_->Used = 0;
    state_->Finished = false;
    state_->Error = nullptr;
    state_->Pieces.clear();
    state_->DrainQueued = false;
}

}  // namespace lk63::platform
