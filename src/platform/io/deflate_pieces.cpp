#include "platform/io/deflate_pieces.h"

#include <deque>
#include <exception>
#include <mutex>

#include "platform/background_work.h"
#include "platform/io/deflate.h"

namespace lk63::platform {

struct TDeflatePieces::TState {
    explicit TState(int level) : Stream(level) {}

    // The stream, its output and the end: one thread at a time.
    std::mutex StreamLock;
    TDeflateStream Stream;
    std::string Out;
    bool Finished = false;
    std::exception_ptr Error;

    std::mutex QueueLock;
    std::deque<std::string> Pieces;
    bool DrainQueued = false;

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
                Stream.Write(piece);
            } catch (...) {
                Error = std::current_exception();
            }
        }
        if (!finish || Finished) return;
        Finished = true;
        if (!Error) {
            try {
                Out = Stream.Finish();
            } catch (...) {
                Error = std::current_exception();
            }
        }
    }
};

TDeflatePieces::TDeflatePieces(int level) : level_(level), state_(std::make_shared<TState>(level)) {}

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
        return std::move(s->Out);
    });
}

void TDeflatePieces::Restart() {
    size_ = 0;
    // A job still holding the stream (a result not waited for) keeps it.
    if (state_.use_count() > 1) {
        state_ = std::make_shared<TState>(level_);
        return;
    }
    state_->Stream.Reset();
    state_->Out.clear();
    state_->Finished = false;
    state_->Error = nullptr;
    state_->Pieces.clear();
    state_->DrainQueued = false;
}

}  // namespace lk63::platform
