#pragma once
// Compression of stream data in the zlib format (RFC 1950 header, deflate body).

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

struct z_stream_s;

namespace lk63::platform {

// `bytes` deflated at `level` (0 to 9, or -1 for zlib's default), with the zlib
// header and checksum. Throws std::invalid_argument for any other level and
// std::runtime_error when zlib fails.
std::string Deflate(std::string_view bytes, int level);

// Deflates bytes handed over in pieces: Finish gives what Deflate gives for
// all of them at once, byte for byte, without their being held whole.
// Throws as Deflate does.
class TDeflateStream {
public:
    explicit TDeflateStream(int level);
    ~TDeflateStream();
    TDeflateStream(const TDeflateStream&) = delete;
    TDeflateStream& operator=(const TDeflateStream&) = delete;

    void Write(std::string_view bytes);
    // The deflated stream; nothing may be written afterwards.
    std::string Finish();
    // Starts a new stream at the same level, keeping zlib's buffers.
    void Reset();

private:
    void Run(std::string_view bytes, bool finish);

    std::unique_ptr<z_stream_s> stream_;
    std::string out_;
    bool finished_ = false;
};

// What Deflate made of `size` bytes, inflated again. Throws
// std::runtime_error when the data is damaged or does not give `size` bytes.
std::string Inflate(std::string_view deflated, std::size_t size);

}  // namespace lk63::platform
