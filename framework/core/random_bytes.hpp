#pragma once
// Random values from the operating system's cryptographic source (through libsodium), and the
// URL-safe base64 form (RFC 4648 section 5, without "=") in which the shell writes them.
// Thread: any.

#include "framework/core/invoke.hpp"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace framework {

// `count` random bytes. Throws std::runtime_error when the random source cannot be started, which a
// caller reports as its own failure.
Bytes random_bytes(std::size_t count);

// URL-safe base64 without padding.
std::string base64url_encode(std::span<const std::uint8_t> bytes);

// `count` random bytes as URL-safe base64 without padding; the raw bytes are wiped.
std::string random_base64url(std::size_t count);

}  // namespace framework
