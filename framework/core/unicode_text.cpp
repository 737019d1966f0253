/*
 * Reads and writes UTF-8 one sequence at a time, and builds text helpers on top of that. Lossy
 * decoding, validation and the length query share one checker, which judges a sequence by its lead
 * byte and the range allowed for the byte after it. The word splitter and the trimmer step through
 * code points with an unchecked reader, so their input should already be well-formed, such as the
 * output of the lossy decoder. The surrogate repair looks at JSON escapes alone and copies raw
 * UTF-8 through. No state is kept between calls.
 */
#include "framework/core/unicode_text.hpp"

#include <optional>

namespace framework {

namespace {

constexpr char32_t replacement_character = 0xFFFD;

// The length of the well-formed sequence at `at`, or 0 with `invalid_length` set to the number of
// bytes that one U+FFFD replaces (at least 1).
std::size_t sequence_length(std::string_view bytes, std::size_t at, std::size_t& invalid_length) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(at);
    invalid_length = 1;
    if (lead < 0x80) return 1;
    std::size_t needed = 0;
    // Only the byte after the lead has a narrowed range: E0 needs A0 or more and F0 needs 90 or
    // more, which rules out over-long forms, and F4 allows at most 8F, which stays within
    // U+10FFFF.
    unsigned char lower = 0x80;
    unsigned char upper = 0xBF;
    // C0 and C1 are left out because they could only start over-long forms of ASCII characters.
    if (lead >= 0xC2 && lead <= 0xDF) {
        needed = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        needed = 2;
        if (lead == 0xE0) lower = 0xA0;
        if (lead == 0xED) upper = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        needed = 3;
        if (lead == 0xF0) lower = 0x90;
        if (lead == 0xF4) upper = 0x8F;
    } else {
        return 0;
    }
    for (std::size_t i = 1; i <= needed; ++i) {
        if (at + i >= bytes.size()) return 0;
        const unsigned char next = byte(at + i);
        const unsigned char low = i == 1 ? lower : 0x80;
        const unsigned char high = i == 1 ? upper : 0xBF;
        if (next < low || next > high) return 0;
        // The bytes accepted so far are the prefix that one U+FFFD replaces. E2 82 41 fails at its
        // third byte with 2 stored here, so 41 is read again as "A"; ED A0 80 fails at its second
        // byte with 1, and ends as three replacements.
        invalid_length = i + 1;
    }
    return needed + 1;
}

}  // namespace

std::size_t utf8_sequence_length(std::string_view bytes, std::size_t at) {
    std::size_t invalid_length = 1;
    return at < bytes.size() ? sequence_length(bytes, at, invalid_length) : 0;
}

std::string decode_utf8_lossy(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    std::size_t at = 0;
    while (at < bytes.size()) {
        std::size_t invalid_length = 1;
        const std::size_t length = sequence_length(bytes, at, invalid_length);
        if (length > 0) {
            text.append(bytes.substr(at, length));
            at += length;
        } else {
            append_utf8(text, replacement_character);
            // This is at least 1, so the loop advances on bad input too.
            at += invalid_length;
        }
    }
    return text;
}

bool is_valid_utf8(std::string_view bytes) {
    std::size_t at = 0;
    while (at < bytes.size()) {
        std::size_t invalid_length = 1;
        const std::size_t length = sequence_length(bytes, at, invalid_length);
        if (length == 0) return false;
        at += length;
    }
    return true;
}

// Takes the length from the lead byte and checks nothing, so `at` must be inside the text. E2 82
// AC gives 2, then 0x82, then 0x20AC. On a sequence cut off by the end of the text, `at` lands
// past the size, which is why callers loop on `at < size`.
char32_t next_code_point(std::string_view text, std::size_t& at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t value = length == 1 ? lead : length == 2 ? (lead & 0x1F) : length == 3 ? (lead & 0x0F) : (lead & 0x07);
    for (std::size_t i = 1; i < length && at + i < text.size(); ++i) {
        value = (value << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
    }
    at += length;
    return value;
}

// A surrogate isn't refused here: U+D800 would come out as ED A0 80, which is_valid_utf8 rejects.
// The caller must pass a scalar value.
void append_utf8(std::string& out, char32_t code_point) {
    if (code_point < 0x80) {
        out += static_cast<char>(code_point);
    } else if (code_point < 0x800) {
        out += static_cast<char>(0xC0 | (code_point >> 6));
        out += static_cast<char>(0x80 | (code_point & 0x3F));
    } else if (code_point < 0x10000) {
        out += static_cast<char>(0xE0 | (code_point >> 12));
        out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code_point & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code_point >> 18));
        out += static_cast<char>(0x80 | ((code_point >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code_point & 0x3F));
    }
}

// U+200B and U+FEFF aren't in the set, so they count as part of a word.
bool is_unicode_white_space(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

bool is_control_character(char32_t c) { return c <= 0x1F || (c >= 0x7F && c <= 0x9F); }

// The words are views into `text`, which must outlive them. A word is stored when the white space
// after it is met; one that runs to the end is stored after the loop.
std::vector<std::string_view> split_at_white_space(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    std::size_t word_start = 0;
    bool in_word = false;
    while (at < text.size()) {
        const std::size_t start = at;
        const char32_t c = next_code_point(text, at);
        if (is_unicode_white_space(c)) {
            if (in_word) words.push_back(text.substr(word_start, start - word_start));
            in_word = false;
        } else if (!in_word) {
            in_word = true;
            word_start = start;
        }
    }
    if (in_word) words.push_back(text.substr(word_start));
    return words;
}

// One forward pass: `begin` is fixed at the first other character and `end` moves past each later
// one, so inner white space stays. For "  a b " they end as 2 and 5.
std::string_view trim_white_space(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    std::size_t at = 0;
    bool seen_other = false;
    while (at < text.size()) {
        const std::size_t start = at;
        const char32_t c = next_code_point(text, at);
        if (is_unicode_white_space(c)) continue;
        if (!seen_other) begin = start;
        seen_other = true;
        end = at;
    }
    if (!seen_other) return {};
    return text.substr(begin, end - begin);
}

namespace {

int hex_digit_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The UTF-16 unit of the escape "\uXXXX" at `at`, if one is there.
std::optional<char32_t> escaped_unit(std::string_view text, std::size_t at) {
    // The length test comes first, so a caller may pass a position at or past the end, as the
    // look-ahead for a low surrogate does.
    if (at + 6 > text.size() || text[at] != '\\' || text[at + 1] != 'u') return std::nullopt;
    char32_t unit = 0;
    for (std::size_t i = at + 2; i < at + 6; ++i) {
        int digit = hex_digit_value(text[i]);
        if (digit < 0) return std::nullopt;
        unit = unit * 16 + static_cast<char32_t>(digit);
    }
    return unit;
}

bool is_high_surrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool is_low_surrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

std::string replace_lone_surrogate_escapes(std::string_view json_text) {
    std::string out;
    out.reserve(json_text.size());
    for (std::size_t at = 0; at < json_text.size();) {
        if (json_text[at] != '\\') {
            out += json_text[at++];
            continue;
        }
        auto unit = escaped_unit(json_text, at);
        if (!unit) {
            // Another escape ("\\" among them), taken whole so that its second character is not
            // read as the start of one.
            out.append(json_text.substr(at, 2));
            at += 2;
            continue;
        }
        if (is_high_surrogate(*unit)) {
            auto next = escaped_unit(json_text, at + 6);
            if (next && is_low_surrogate(*next)) {
                out.append(json_text.substr(at, 12));
                at += 12;
                continue;
            }
        }
        if (is_high_surrogate(*unit) || is_low_surrogate(*unit)) {
            out += "\\ufffd";
        } else {
            out.append(json_text.substr(at, 6));
        }
        at += 6;
    }
    return out;
}

}  // namespace framework
