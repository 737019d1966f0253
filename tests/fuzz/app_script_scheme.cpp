// The App-script scheme: any request address and method is answered without a fault, and only the
// registered key is served.
#include "src/executable_app_script/executable_app_scripts.hpp"
#include "src/executable_app_script/script_protocol.hpp"
#include "tests/fuzz/fuzz_support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static quarlent::ExecutableAppScripts scripts;
    static const std::string token = quarlent::register_script(scripts, "run()")->token;
    const std::string_view text = fuzzing::text_of(data, size);
    const auto split = text.find('\n');
    framework::SchemeRequest request;
    request.method = split == std::string_view::npos ? "GET" : std::string(text.substr(0, split));
    request.uri = std::string(split == std::string_view::npos ? text : text.substr(split + 1));
    auto response = quarlent::script_protocol_response(scripts, "main", request);
    if (response.status == 200) {
        fuzzing::expect(request.uri.find(token) != std::string::npos, "only the registered key is served");
    }
    return 0;
}
