// The update feed's manifest, as the feed server sends it: any body is read or refused without a
// fault.
#include "framework/plugins/updater/update_manifest.hpp"
#include "tests/fuzz/fuzz_support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto document = framework::updater::parse_feed_document(fuzzing::text_of(data, size));
    if (!document) return 0;
    (void)framework::to_json_text(document->json);
    (void)framework::updater::read_update_manifest(*document);
    return 0;
}
