// The minisign reader: signatures and public keys as the feed and the settings give them (base64 of
// the files' text) are read or refused without a fault, and a verification against anything fails
// cleanly.
#include "framework/plugins/updater/minisign.hpp"
#include "tests/fuzz/fuzz_support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzzing::text_of(data, size);
    (void)framework::updater::read_minisign_public_key(text);
    (void)framework::updater::read_minisign_signature(text);
    const std::uint8_t package[] = {1, 2, 3};
    (void)framework::updater::verify_minisign(package, text, text);
    return 0;
}
