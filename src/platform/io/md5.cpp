/*
 * Computes MD5 digests with the system md5.h routines: TMd5 keeps an MD5_CTX behind a pointer, Add
 * feeds bytes into it, and Hex finishes it and spells out the digest. Md5Hex runs one Add and one
 * Hex on a fresh TMd5.
 */
#include "platform/io/md5.h"

#include <sys/types.h>

#include <md5.h>

#include <cstdint>

namespace lk63::platform {

struct TMd5::TState {
    MD5_CTX Context;
};

TMd5::TMd5() : state_(std::make_unique<TState>()) { MD5Init(&state_->Context); }

TMd5::~TMd5() = default;

void TMd5::Add(std::string_view bytes) {
    MD5Update(&state_->Context, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

std::string TMd5::Hex() {
    std::uint8_t digest[MD5_DIGEST_LENGTH];
    // MD5Final closes the context, so Hex must be the last call.
    MD5Final(digest, &state_->Context);

    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    text.reserve(2 * MD5_DIGEST_LENGTH);
    for (std::uint8_t byte : digest) {
        // High nibble first: the byte 0x3A becomes "3a".
        text += kHex[byte >> 4];
        text += kHex[byte & 0x0F];
    }
    return text;
}

std::string Md5Hex(std::string_view bytes) {
    TMd5 md5;
    md5.Add(bytes);
    return md5.Hex();
}

}  // namespace lk63::platform
