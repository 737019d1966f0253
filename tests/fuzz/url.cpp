// The URL module and the configuration's strict parser: any text parses or fails without a fault,
// and what parses serialises to a text that parses to the same URL again.
#include "config/http_url.hpp"
#include "framework/core/url.hpp"
#include "tests/fuzz/fuzz_support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzzing::text_of(data, size);
    if (auto url = framework::parse_url(text)) {
        const std::string serialised = url->serialize();
        auto again = framework::parse_url(serialised);
        fuzzing::expect(again.ok(), "a serialised URL parses");
        fuzzing::expect(again->serialize() == serialised, "serialising is stable");
        (void)framework::origin_of(*url);
        (void)framework::parse_query_pairs(url->query.value_or(""));
    }
    (void)framework::file_url_path(text);
    if (auto strict = config::HttpUrl::parse(text)) {
        auto again = config::HttpUrl::parse(strict->to_string());
        fuzzing::expect(again.ok() && *again == *strict, "a strict URL reads back the same");
    }
    return 0;
}
