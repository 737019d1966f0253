// The loopback sign-in listener's reader: any bytes a local client sends are judged without a fault,
// and a code, when one is taken, has the callback's form.
#include "src/browser_auth/desktop_sign_in.hpp"
#include "tests/fuzz/fuzz_support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view host = "127.0.0.1:40123";
    const std::string_view state = "State_0123456789-abcdefghijklmnopqrstuvwxyz";
    auto code = quarlent::judge_callback_request(fuzzing::text_of(data, size), host, state);
    if (code) {
        fuzzing::expect(code->size() == 43, "a code is 43 characters");
    }
    (void)quarlent::validate_callback(fuzzing::text_of(data, size), host, state);
    return 0;
}
