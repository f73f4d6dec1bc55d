#pragma once
// MD5 digests (RFC 1321), used where a file format asks for one.

#include <memory>
#include <string>
#include <string_view>

namespace lk63::platform {

// The digest of `bytes` as 32 lower-case hex digits.
std::string Md5Hex(std::string_view bytes);

// The same digest of bytes handed over in pieces.
class TMd5 {
public:
    TMd5();
    ~TMd5();
    TMd5(const TMd5&) = delete;
    TMd5& operator=(const TMd5&) = delete;

    void Add(std::string_view bytes);
    // The digest of everything added; nothing may be added afterwards.
    std::string Hex();

private:
    struct TState;
    std::unique_ptr<TState> state_;
};

}  // namespace lk63::platform
