#pragma once
// Small Unicode helpers over UTF-8 text: lossy decoding of bytes from the network, code point
// iteration, and the character classes that sign-in and the session store test for.
// Thread: pure functions; any thread.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace framework {

// The bytes as valid UTF-8: each invalid sequence (its maximal valid prefix, as the Encoding
// standard defines it) becomes U+FFFD.
std::string decode_utf8_lossy(std::string_view bytes);

// The length of the well-formed UTF-8 sequence that starts at `at`; 0 when none starts there.
std::size_t utf8_sequence_length(std::string_view bytes, std::size_t at);

// True when the bytes are well-formed UTF-8 (surrogates and over-long forms refused).
bool is_valid_utf8(std::string_view bytes);

// Reads the code point that starts at `at` in valid UTF-8 and moves `at` past it.
char32_t next_code_point(std::string_view text, std::size_t& at);

// Appends the UTF-8 form of a Unicode scalar value.
void append_utf8(std::string& out, char32_t code_point);

// JSON text with each \u escape of half a UTF-16 surrogate pair that lacks its other half (as
// JavaScript's JSON.stringify writes a lone surrogate) replaced by the escape of U+FFFD; every other
// byte stays as it is.
std::string replace_lone_surrogate_escapes(std::string_view json_text);

// The Unicode White_Space property.
bool is_unicode_white_space(char32_t code_point);

// The general category Cc: U+0000 to U+001F and U+007F to U+009F.
bool is_control_character(char32_t code_point);

// Splits at runs of White_Space; empty words are dropped.
std::vector<std::string_view> split_at_white_space(std::string_view text);

// The text without leading and trailing White_Space.
std::string_view trim_white_space(std::string_view text);

}  // namespace framework
