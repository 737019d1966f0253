// The UTF-8 decoder: any bytes decode to valid UTF-8, valid text decodes to itself, and the code
// points of valid text walk it to its end.
#include "framework/core/unicode_text.hpp"
#include "tests/fuzz/fuzz_support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = fuzzing::text_of(data, size);
    const std::string decoded = framework::decode_utf8_lossy(bytes);
    fuzzing::expect(framework::is_valid_utf8(decoded), "decoding gives valid UTF-8");
    if (framework::is_valid_utf8(bytes)) {
        fuzzing::expect(decoded == bytes, "valid text decodes to itself");
        std::string rebuilt;
        for (std::size_t at = 0; at < bytes.size();) framework::append_utf8(rebuilt, framework::next_code_point(bytes, at));
        fuzzing::expect(rebuilt == bytes, "code points rebuild the text");
    }
    (void)framework::trim_white_space(decoded);
    (void)framework::split_at_white_space(decoded);
    return 0;
}
