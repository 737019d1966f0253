// The bridge's reader of a call and of its arguments: any body (the first byte picks JSON or raw
// bytes) is read, refused or answered without a fault, and every answer is well-formed JSON.
#include "framework/bridge/arguments.hpp"
#include "framework/bridge/protocol.hpp"
#include "tests/fuzz/fuzz_support.hpp"

// Sends one call through the reader, then tries the argument readers on what was read. Only the
// body and its content type vary; the path and the other headers are fixed, so the input is spent
// on the body.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    framework::HttpRequest request;
    request.method = "POST";
    request.path = "/desktop_set_badge";
    // An odd first byte picks JSON: 0x31 gives JSON, 0x30 raw bytes.
    request.headers = {{"content-type", data[0] % 2 ? "application/json" : "application/octet-stream"},
                       {"bridge-resolve", "1"},
                       {"bridge-reject", "2"},
                       {"bridge-invoke-key", "key"}};
    // The first byte is used up by that choice, so a one-byte input gives an empty body.
    request.body.assign(data + 1, data + size);
    auto read = framework::read_call_request(request);
    auto* call = std::get_if<framework::CallRequest>(&read);
    if (!call) return 0;
    framework::Invoke invoke;
    invoke.command = call->command;
    invoke.body = std::move(call->body);
    for (const char* key : {"count", "title", "token", "options"}) {
        auto text = framework::extract_text_argument(invoke, key);
        auto optional = framework::extract_optional_text_argument(invoke, key);
        auto number = framework::extract_i64_argument(invoke, key);
        // A reader that succeeded contributes a null pointer, which is skipped; the others lend
        // the error text held in the results above.
        for (const std::string* answer : {text ? nullptr : &text.error(), number ? nullptr : &number.error(),
                                          optional ? nullptr : &optional.error()}) {
            if (!answer) continue;
            auto http = framework::call_answer(framework::InvokeResponse::failure(*answer));
            // With exceptions switched off, malformed text gives a discarded value instead of a
            // throw, so the check can report it.
            auto parsed = framework::Json::parse(http.body.begin(), http.body.end(), nullptr, false);
            fuzzing::expect(!parsed.is_discarded(), "an answer is well-formed JSON");
        }
    }
    if (const auto* json = std::get_if<framework::Json>(&invoke.body)) {
        (void)framework::describe_json_value(*json);
        (void)framework::call_answer(framework::InvokeResponse::success(*json));
    }
    return 0;
}
