// The update transport module's entry point: the one exported function, which hands out the
// module's implementations.

#include "framework/plugins/updater/transport/update_transport.hpp"

extern "C" __attribute__((visibility("default"))) const framework::updater::UpdateTransport* quarlent_update_transport() {
    static const framework::updater::UpdateTransport transport{
        framework::updater::curl_http_get,
        framework::updater::libarchive_extract_zip,
    };
    return &transport;
}
