/*
 * Checks data against a minisign signature and public key. Both arrive as base64 of a text file,
 * so each is decoded to text, split into lines, and its inner base64 lines are decoded again to
 * byte strings of a fixed size, from which the fields are cut by offset. verify_minisign then
 * compares the key identifiers, checks the signature over the data or its digest, and last checks
 * the global signature over the signature and trusted comment. The first step that fails ends the
 * call with its own text.
 */
#include "framework/plugins/updater/minisign.hpp"

#include "framework/core/unicode_text.hpp"
#include <sodium.h>

#include <algorithm>
#include <cstdio>
#include <optional>

namespace framework::updater {

namespace {

constexpr std::string_view untrusted_prefix = "untrusted comment: ";
constexpr std::string_view trusted_prefix = "trusted comment: ";

std::string describe_byte(char c) {
    // The cast keeps bytes from 0x80 up from counting as negative where char is signed. A newline
    // is shown as "byte 0x0A", a star as '*' in quotes.
    auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7f) return std::string("'") + c + "'";
    char text[16];
    std::snprintf(text, sizeof text, "byte 0x%02X", byte);
    return text;
}

int base64_value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    // '=' ends up here too; decode_base64 tells misplaced padding from other characters.
    return -1;
}

// The file's text: it must be UTF-8, as the files that minisign writes are.
Result<std::string> file_text(std::string_view base64_text, std::string_view what) {
    auto bytes = decode_base64(base64_text);
    if (!bytes) return fail(bytes.error());
    std::string text(bytes->begin(), bytes->end());
    // Base64 of plain binary, such as a file's inner line given alone, can decode without error.
    // This test turns that mistake into a hint about the expected form.
    if (!is_valid_utf8(text)) {
        std::string shown = decode_utf8_lossy(text);
        return fail("the " + std::string(what) + " is not UTF-8 text (\"" + shown + "\"): give it as the contents of the " +
                    (what == "signature" ? std::string("package's `.sig` file") : std::string("public-key file")) +
                    ", as a string, in base64");
    }
    return text;
}

// The lines of a minisign file, without their line ends.
std::vector<std::string_view> lines_of(std::string_view text) {
    // The lines are views into the caller's text, which must outlive them. "a\r\nb\n" gives "a"
    // and "b": a line end at the very end adds no empty line.
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (line.ends_with('\r')) line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

// The base64 line of a minisign file, which must decode to exactly `size` bytes.
std::optional<std::vector<std::uint8_t>> fixed_line(std::string_view line, std::size_t size) {
    auto bytes = decode_base64(line);
    // The readers copy fields from fixed offsets, and this exact size is what keeps those copies
    // in range.
    if (!bytes || bytes->size() != size) return std::nullopt;
    return std::move(*bytes);
}

}  // namespace

Result<std::vector<std::uint8_t>> decode_base64(std::string_view text) {
    // Empty text passes this test and decodes to no bytes.
    if (text.size() % 4 != 0) {
        return fail("invalid base64 length " + std::to_string(text.size()) +
                    ": padded base64 has a multiple of four characters");
    }
    std::size_t padding = 0;
    // At most two trailing '=' count as padding. In "A===" the remaining one is met by the loop
    // and reported as invalid padding at offset 1.
    if (!text.empty() && text.back() == '=') padding = text.size() >= 2 && text[text.size() - 2] == '=' ? 2 : 1;
    const std::size_t symbols = text.size() - padding;

    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() / 4 * 3);
    std::uint32_t group = 0;
    for (std::size_t i = 0; i < symbols; ++i) {
        int value = base64_value(text[i]);
        if (value < 0) {
            if (text[i] == '=') return fail("invalid base64 padding at offset " + std::to_string(i));
            return fail("invalid base64 character " + describe_byte(text[i]) + " at offset " + std::to_string(i));
        }
        group = (group << 6) | static_cast<std::uint32_t>(value);
        // Four symbols of 6 bits fill 24 bits, which leave as three bytes, highest first: "TWFu"
        // collects 0x4D616E and gives "Man".
        if (i % 4 == 3) {
            bytes.push_back(static_cast<std::uint8_t>(group >> 16));
            bytes.push_back(static_cast<std::uint8_t>(group >> 8));
            bytes.push_back(static_cast<std::uint8_t>(group));
            group = 0;
        }
    }
    if (padding > 0) {
        // The last group holds 4 - padding symbols; the bits past the last whole byte must be zero,
        // so that one byte string has one encoding.
        const std::size_t last = symbols - 1;
        // Three symbols hold 18 bits: two bytes and 2 spare bits. "TWE=" gives "Ma", while "TWF="
        // is refused because its spare bits are 01.
        if (padding == 1) {
            if (group & 0x3) {
                return fail("invalid last base64 character " + describe_byte(text[last]) + " at offset " +
                            std::to_string(last) + ": its unused bits are not zero");
            }
            bytes.push_back(static_cast<std::uint8_t>(group >> 10));
            bytes.push_back(static_cast<std::uint8_t>(group >> 2));
        } else {
            // Two symbols hold 12 bits: one byte and 4 spare bits. "TQ==" gives "M", while "TR=="
            // is refused.
            if (group & 0xF) {
                return fail("invalid last base64 character " + describe_byte(text[last]) + " at offset " +
                            std::to_string(last) + ": its unused bits are not zero");
            }
            bytes.push_back(static_cast<std::uint8_t>(group >> 4));
        }
    }
    return bytes;
}

Result<MinisignPublicKey> read_minisign_public_key(std::string_view base64_text) {
    auto text = file_text(base64_text, "public key");
    if (!text) return fail(text.error());
    auto lines = lines_of(*text);
    if (lines.size() < 2 || !lines[0].starts_with(untrusted_prefix)) return fail(std::string(invalid_encoding_text));
    // 42 bytes: the algorithm at 0, the key identifier at 2 and the key at 10. Lines after the
    // second are ignored.
    auto bytes = fixed_line(lines[1], 2 + 8 + 32);
    if (!bytes) return fail(std::string(invalid_encoding_text));
    if ((*bytes)[0] != 'E' || (*bytes)[1] != 'd') return fail(std::string(unsupported_algorithm_text));
    MinisignPublicKey key;
    std::copy_n(bytes->begin() + 2, 8, key.key_id.begin());
    std::copy_n(bytes->begin() + 10, 32, key.key.begin());
    return key;
}

Result<MinisignSignature> read_minisign_signature(std::string_view base64_text) {
    auto text = file_text(base64_text, "signature");
    if (!text) return fail(text.error());
    auto lines = lines_of(*text);
    if (lines.size() < 4 || !lines[0].starts_with(untrusted_prefix) || !lines[2].starts_with(trusted_prefix)) {
        return fail(std::string(invalid_encoding_text));
    }
    // 74 bytes, laid out like the key's line but with the 64-byte signature at offset 10. The
    // fourth line holds the global signature alone, with no algorithm or identifier before it.
    auto bytes = fixed_line(lines[1], 2 + 8 + 64);
    auto global = fixed_line(lines[3], 64);
    if (!bytes || !global) return fail(std::string(invalid_encoding_text));
    MinisignSignature signature;
    if ((*bytes)[0] != 'E' || ((*bytes)[1] != 'D' && (*bytes)[1] != 'd')) {
        return fail(std::string(unexpected_algorithm_text));
    }
    // The second letter's case chooses what verify_minisign checks the signature against, the
    // digest or the data itself.
    signature.prehashed = (*bytes)[1] == 'D';
    std::copy_n(bytes->begin() + 2, 8, signature.key_id.begin());
    std::copy_n(bytes->begin() + 10, 64, signature.signature.begin());
    // Kept without its prefix and line end, because the global signature covers exactly these
    // bytes; trimming or normalising them would make it fail.
    signature.trusted_comment = std::string(lines[2].substr(trusted_prefix.size()));
    std::copy_n(global->begin(), 64, signature.global_signature.begin());
    return signature;
}

Result<void> verify_minisign(std::span<const std::uint8_t> data, std::string_view signature_base64,
                             std::string_view public_key_base64) {
    // libsodium must be initialised before its other functions are used. Repeated calls return 1,
    // so only a negative result is a failure.
    if (sodium_init() < 0) return fail("the cryptography library could not start");
    auto signature = read_minisign_signature(signature_base64);
    if (!signature) return fail(signature.error());
    auto key = read_minisign_public_key(public_key_base64);
    if (!key) return fail(key.error());
    // This gives a wrong key a message of its own. Equal identifiers prove nothing, so the
    // signature checks below are still needed.
    if (signature->key_id != key->key_id) return fail(std::string(different_key_text));

    bool valid = false;
    if (signature->prehashed) {
        // The digest is unkeyed and must have the full 64 bytes; another length would give a
        // different digest, and no valid signature would match.
        std::array<std::uint8_t, crypto_generichash_BYTES_MAX> digest{};
        crypto_generichash(digest.data(), digest.size(), data.data(), data.size(), nullptr, 0);
        valid = crypto_sign_verify_detached(signature->signature.data(), digest.data(), digest.size(),
                                            key->key.data()) == 0;
    } else {
        valid = crypto_sign_verify_detached(signature->signature.data(), data.data(), data.size(), key->key.data()) == 0;
    }
    if (!valid) return fail(std::string(verification_failed_text));

    // The trusted comment is bound to the signature by the global signature.
    std::vector<std::uint8_t> global_message(signature->signature.begin(), signature->signature.end());
    // The message is the 64 signature bytes followed directly by the comment. A changed comment
    // therefore fails here even when the data itself has verified.
    global_message.insert(global_message.end(), signature->trusted_comment.begin(), signature->trusted_comment.end());
    if (crypto_sign_verify_detached(signature->global_signature.data(), global_message.data(), global_message.size(),
                                    key->key.data()) != 0) {
        return fail(std::string(verification_failed_text));
    }
    return {};
}

}  // namespace framework::updater
