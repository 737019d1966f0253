// Loads the update transport module on first use (see transport/update_transport.hpp).
// Thread: any; the first caller loads it, the others wait for that.

#include "framework/plugins/updater/transport/update_transport.hpp"

#include <dlfcn.h>

#include <mutex>
#include <string>

namespace framework::updater {

Result<const UpdateTransport*> update_transport() {
    static std::once_flag once;
    static const UpdateTransport* loaded = nullptr;
    static std::string failure;
    std::call_once(once, [] {
        // The module stays loaded for the rest of the run.
        void* module = ::dlopen(update_transport_module, RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            const char* reason = ::dlerror();
            failure = std::string("the update transport could not be loaded: ") + (reason ? reason : "unknown error");
            return;
        }
        using Entry = const UpdateTransport* (*)();
        auto entry = reinterpret_cast<Entry>(::dlsym(module, update_transport_entry));
        if (!entry) {
            failure = "the update transport has no entry point";
            return;
        }
        loaded = entry();
    });
    if (!loaded) return fail(failure);
    return loaded;
}

}  // namespace framework::updater
