#pragma once
// Verifying an update package against the feed's minisign key. The key and each signature arrive as
// the base64 of the text of a minisign file: a public-key file (untrusted comment, then the base64 of
// "Ed", the 8-byte key identifier and the 32-byte Ed25519 key) and a signature file (untrusted
// comment; the base64 of the algorithm, the key identifier and the 64-byte signature; the trusted
// comment; the base64 of the global signature over the signature and the trusted comment).
// Thread: pure functions; any thread.

#include "framework/core/result.hpp"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace framework::updater {

inline constexpr std::string_view different_key_text = "The signature was created with a different key than the one provided";
inline constexpr std::string_view verification_failed_text = "The signature verification failed";
inline constexpr std::string_view invalid_encoding_text = "Invalid encoding in minisign data";
inline constexpr std::string_view unexpected_algorithm_text = "Unexpected signature algorithm";
inline constexpr std::string_view unsupported_algorithm_text =
    "This signature algorithm is not supported by this implementation";

// Standard base64 (RFC 4648 section 4) with the padding that the length needs. The failure text
// names the offending character and its offset.
Result<std::vector<std::uint8_t>> decode_base64(std::string_view text);

struct MinisignPublicKey {
    std::array<std::uint8_t, 8> key_id{};
    std::array<std::uint8_t, 32> key{};
};

struct MinisignSignature {
    bool prehashed = true;  // "ED": over the BLAKE2b-512 digest; "Ed" (legacy): over the data itself
    std::array<std::uint8_t, 8> key_id{};
    std::array<std::uint8_t, 64> signature{};
    std::string trusted_comment;  // the text after "trusted comment: "
    std::array<std::uint8_t, 64> global_signature{};
};

// Reads the base64 of a public-key file / signature file.
Result<MinisignPublicKey> read_minisign_public_key(std::string_view base64_text);
Result<MinisignSignature> read_minisign_signature(std::string_view base64_text);

// Verifies `data` against the signature with the key; both given as the feed and the settings give
// them. Fails with the decoders' messages or one of the texts above.
Result<void> verify_minisign(std::span<const std::uint8_t> data, std::string_view signature_base64,
                             std::string_view public_key_base64);

}  // namespace framework::updater
