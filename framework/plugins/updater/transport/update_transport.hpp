#pragma once
// The update facility's transport: the HTTPS client (libcurl with its TLS stack) and the ZIP reader
// (libarchive). Only updates need them, so they live in a module of their own
// (libquarlent-update-transport.so) that the program loads on the first request that needs one:
// their pages are not part of the program's start.
// Thread: any.

#include "framework/core/result.hpp"
#include "framework/plugins/updater/http_client.hpp"
#include "framework/plugins/updater/package_install.hpp"

#include <filesystem>
#include <functional>
#include <span>

namespace framework::updater {

// The module's entry points; the program and the module are built together, so they share these
// types.
struct UpdateTransport {
    Result<HttpResponseHead> (*http_get)(const HttpClientSettings& settings, const HttpRequest& request,
                                         const HeadHandler& on_head, const PieceHandler& on_piece);
    Result<void> (*extract_zip)(std::span<const std::uint8_t> bytes, const std::filesystem::path& folder,
                                ZipLimits limits);
};

// The module's file name; it is looked up beside the program (the programs' run path names it).
inline constexpr const char* update_transport_module = "libquarlent-update-transport.so";
// The name of the function by which the module hands out its entry points.
inline constexpr const char* update_transport_entry = "quarlent_update_transport";

// The module's entry points, loaded on first use and kept for the run; or why it could not be loaded.
Result<const UpdateTransport*> update_transport();

// The module's implementations (defined in the module only).
Result<HttpResponseHead> curl_http_get(const HttpClientSettings& settings, const HttpRequest& request,
                                       const HeadHandler& on_head, const PieceHandler& on_piece);
Result<void> libarchive_extract_zip(std::span<const std::uint8_t> bytes, const std::filesystem::path& folder,
                                    ZipLimits limits);

}  // namespace framework::updater
