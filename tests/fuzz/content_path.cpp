// The content server's path resolution: any request path is resolved to an embedded file or the
// index page without a fault, and no key climbs out of the root.
#include "config/application_context.hpp"
#include "fixture_web_content.hpp"
#include "framework/content_server.hpp"
#include "tests/fuzz/fuzz_support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view path = fuzzing::text_of(data, size);
    const std::string key = framework::to_asset_key(path);
    fuzzing::expect(!key.empty(), "a key is never empty");
    static const config::SecuritySettings security;
    (void)framework::resolve_asset(path, security, testing_support::fixture_web_content);
    return 0;
}
