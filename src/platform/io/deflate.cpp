/*
 * Compresses bytes in the zlib format and inflates them back, either all at once with Deflate or
 * handed over in pieces with TDeflateStream. Deflate borrows its thread's TDeflater, which keeps
 * one zlib stream set up at the last level used and resets it after each call instead of setting
 * it up anew. TDeflateStream owns its stream and collects output in 64 KiB steps through Run.
 * Finish may come once, and Reset allows the next stream. Bad levels throw std::invalid_argument
 * and zlib failures std::runtime_error.
 */
#include "platform/io/deflate.h"

#include <zlib.h>

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace lk63::platform {
namespace {

// Setting up a stream allocates and clears a few hundred kilobytes; a
// document deflates every page, so each thread keeps its stream and resets
// it, which gives the same bytes as a new one.
class TDeflater {
public:
    TDeflater() = default;
    TDeflater(const TDeflater&) = delete;
    TDeflater& operator=(const TDeflater&) = delete;
    ~TDeflater() { End(); }

    // A stream already set up at the same level is handed back as it stands. Another level ends it
    // and sets up a new one. A failed deflateInit leaves ready_ false, so the next call tries
    // again.
    z_stream* StreamFor(int level) {
        if (ready_ && level_ == level) return &stream_;
        End();
        stream_ = {};
        const int result = deflateInit(&stream_, level);
        if (result != Z_OK) throw std::runtime_error(std::string("Deflate failed: ") + zError(result));
        ready_ = true;
        level_ = level;
        return &stream_;
    }

    // A stream that cannot be reset is ended, so that the next StreamFor sets up a fresh one.
    void Reset() {
        if (deflateReset(&stream_) != Z_OK) End();
    }

private:
    void End() {
        if (ready_) deflateEnd(&stream_);
        ready_ = false;
    }

    z_stream stream_{};
    int level_ = 0;
    bool ready_ = false;
};

}  // namespace

std::string Deflate(std::string_view bytes, int level) {
    if (level < Z_DEFAULT_COMPRESSION || level > Z_BEST_COMPRESSION) {
        throw std::invalid_argument("Deflate: compression level " + std::to_string(level) +
                                    " is outside -1 to 9");
    }
    static thread_local TDeflater deflater;
    z_stream& stream = *deflater.StreamFor(level);
    // One buffer of compressBound's size is taken whole. total_out gives the length actually used.
    uLong left = compressBound(static_cast<uLong>(bytes.size()));
    std::string out(left, '\0');
    // As compress2 feeds it: in pieces no longer than a uInt counts.
    constexpr uLong kMost = std::numeric_limits<uInt>::max();
    uLong unread = static_cast<uLong>(bytes.size());
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    // Both counts start at zero so that the loop's first pass fills them, each with at most kMost.
    // Z_FINISH is passed once unread reaches zero, that is, once the last piece of input is handed
    // over.
    stream.avail_in = 0;
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = 0;
    int result = Z_OK;
    do {
        if (stream.avail_out == 0) {
            stream.avail_out = static_cast<uInt>(left > kMost ? kMost : left);
            left -= stream.avail_out;
        }
        if (stream.avail_in == 0) {
            stream.avail_in = static_cast<uInt>(unread > kMost ? kMost : unread);
            unread -= stream.avail_in;
        }
        result = deflate(&stream, unread ? Z_NO_FLUSH : Z_FINISH);
    } while (result == Z_OK);
    // Read before Reset, which clears total_out. Resetting before the throw leaves the thread's
    // stream usable after a failure.
    const uLong size = stream.total_out;
    deflater.Reset();
    if (result != Z_STREAM_END) throw std::runtime_error(std::string("Deflate failed: ") + zError(result));
    out.resize(size);
    return out;
}

TDeflateStream::TDeflateStream(int level) : stream_(std::make_unique<z_stream>()) {
    if (level < Z_DEFAULT_COMPRESSION || level > Z_BEST_COMPRESSION) {
        throw std::invalid_argument("Deflate: compression level " + std::to_string(level) +
                                    " is outside -1 to 9");
    }
    const int result = deflateInit(stream_.get(), level);
    if (result != Z_OK) throw std::runtime_error(std::string("Deflate failed: ") + zError(result));
}

TDeflateStream::~TDeflateStream() { deflateEnd(stream_.get()); }

void TDeflateStream::Write(std::string_view bytes) {
    if (finished_) throw std::logic_error("TDeflateStream: written after Finish");
    Run(bytes, false);
}

std::string TDeflateStream::Finish() {
    if (finished_) throw std::logic_error("TDeflateStream: finished twice");
    Run({}, true);
    finished_ = true;
    out_.shrink_to_fit();  // kept while the pages are written
    return std::move(out_);
}

void TDeflateStream::Reset() {
    const int result = deflateReset(stream_.get());
    if (result != Z_OK) throw std::runtime_error(std::string("Deflate failed: ") + zError(result));
    out_.clear();
    finished_ = false;
}

void TDeflateStream::Run(std::string_view bytes, bool finish) {
    constexpr std::size_t kPiece = 1 << 16;  // of input and of output at a time
    z_stream& stream = *stream_;
    char buffer[kPiece];
    while (true) {
        // From Finish the input is empty, so piece is 0 and last is true: only the flushing loop
        // runs.
        const std::size_t piece = std::min(bytes.size(), kPiece);
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
        stream.avail_in = static_cast<uInt>(piece);
        const bool last = finish && piece == bytes.size();
        int result = Z_OK;
        // The loop repeats while a pass filled the whole buffer, since more output may be waiting.
        // When finishing, it repeats until zlib reports Z_STREAM_END.
        do {
            stream.next_out = reinterpret_cast<Bytef*>(buffer);
            stream.avail_out = static_cast<uInt>(sizeof buffer);
            result = deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
            if (result == Z_STREAM_ERROR) throw std::runtime_error(std::string("Deflate failed: ") + zError(result));
            out_.append(buffer, sizeof buffer - stream.avail_out);
        } while (stream.avail_out == 0 || (last && result != Z_STREAM_END));
        bytes.remove_prefix(piece);
        if (bytes.empty()) return;
    }
}

std::string Inflate(std::string_view deflated, std::size_t size) {
    // One byte more than expected, so that longer data shows as such.
    std::string out(size + 1, '\0');
    uLongf made = static_cast<uLongf>(out.size());
    uLong read = static_cast<uLong>(deflated.size());
    const int result = uncompress2(reinterpret_cast<Bytef*>(out.data()), &made,
                                   reinterpret_cast<const Bytef*>(deflated.data()), &read);
    // read catches bytes left after the end of the stream. With room for size + 1 bytes, data that
    // inflates longer fails here too. For example, with size 10, data inflating to 12 bytes either
    // runs out of room or reports more than 10.
    if (result != Z_OK || made != size || read != deflated.size()) {
        throw std::runtime_error(std::string("Inflate failed: ") +
                                 (result != Z_OK ? zError(result) : "not the expected size"));
    }
    out.resize(size);
    return out;
}

}  // namespace lk63::platform
