/*
 * Draws random bytes through libsodium and writes bytes as URL-safe base64 text.
 */
#include "framework/core/random_bytes.hpp"

#include <sodium.h>

#include <stdexcept>

namespace framework {

Bytes random_bytes(std::size_t count) {
    // Calling this repeatedly is fine: libsodium returns 1 when it is already initialized, and
    // only a negative result means failure.
    if (sodium_init() < 0) throw std::runtime_error("the system's random source is unavailable");
    Bytes bytes(count);
    randombytes_buf(bytes.data(), bytes.size());
    return bytes;
}

std::string base64url_encode(std::span<const std::uint8_t> bytes) {
    constexpr int variant = sodium_base64_VARIANT_URLSAFE_NO_PADDING;
    std::string text(sodium_base64_ENCODED_LEN(bytes.size(), variant), '\0');
    sodium_bin2base64(text.data(), text.size(), bytes.data(), bytes.size(), variant);
    // The computed length includes the closing null: 32 bytes need 43 characters plus 1, and this
    // cuts the text back to 43.
    text.resize(text.find('\0'));
    return text;
}

std::string random_base64url(std::size_t count) {
    Bytes bytes = random_bytes(count);
    std::string text = base64url_encode(bytes);
    sodium_memzero(bytes.data(), bytes.size());
    return text;
}

}  // namespace framework
