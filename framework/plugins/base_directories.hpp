#pragma once
// The user's well-known folders, by the number the page names them with (path|resolve_directory,
// and the baseDir option of the file-system commands). On Linux they follow the XDG base and user
// directories; the App folders are those folders' entry named by the application identifier.
// Thread: any.

#include "framework/core/result.hpp"

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace framework {

enum class BaseDirectory {
    audio = 1,
    cache,
    config,
    data,
    local_data,
    document,
    download,
    picture,
    public_share,
    video,
    resource,
    temp,
    app_config,
    app_data,
    app_local_data,
    app_cache,
    app_log,
    desktop,
    executable,
    font,
    home,
    runtime,
    template_,
};

// The folder, or a failure: "unknown base directory <n>", or "the <name> folder is not known"
// when this user has none configured.
Result<std::filesystem::path> base_directory(std::int64_t number, std::string_view app_identifier);

}  // namespace framework
