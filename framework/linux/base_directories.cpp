/*
 * Turns a numeric directory code into a path by the Linux desktop's conventions. The number is
 * checked against the enum's ends before the cast, then one switch picks a source: GLib's per-user
 * folders, the user's configured media folders, or a path built from the program file or the
 * environment. Folders of the application itself are the per-user ones with its identifier
 * appended. No folder is created or tested for existence here.
 */
#include "framework/plugins/base_directories.hpp"

#include <glib.h>

#include <unistd.h>

namespace framework {

namespace fs = std::filesystem;

namespace {

// GLib returns null for a folder the user's configuration does not name, which becomes an error;
// name serves only that message. The string stays GLib's, so it is copied into the path.
Result<fs::path> special(GUserDirectory directory, std::string_view name) {
    const char* path = g_get_user_special_dir(directory);
    if (!path) return fail("the " + std::string(name) + " folder is not known");
    return fs::path(path);
}

// The error-code overload keeps a failed read from throwing; an empty path tells the caller that
// it failed.
fs::path executable_folder() {
    std::error_code error;
    fs::path program = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path() : program.parent_path();
}

}  // namespace

Result<fs::path> base_directory(std::int64_t number, std::string_view app_identifier) {
    if (number < static_cast<std::int64_t>(BaseDirectory::audio) ||
        number > static_cast<std::int64_t>(BaseDirectory::template_)) {
        return fail("unknown base directory " + std::to_string(number));
    }
    const fs::path config = g_get_user_config_dir();
    const fs::path data = g_get_user_data_dir();
    const fs::path cache = g_get_user_cache_dir();
    const std::string app(app_identifier);
    switch (static_cast<BaseDirectory>(number)) {
        case BaseDirectory::audio: return special(G_USER_DIRECTORY_MUSIC, "audio");
        case BaseDirectory::cache: return cache;
        case BaseDirectory::config: return config;
        case BaseDirectory::data:
        case BaseDirectory::local_data: return data;
        case BaseDirectory::document: return special(G_USER_DIRECTORY_DOCUMENTS, "documents");
        case BaseDirectory::download: return special(G_USER_DIRECTORY_DOWNLOAD, "downloads");
        case BaseDirectory::picture: return special(G_USER_DIRECTORY_PICTURES, "pictures");
        case BaseDirectory::public_share: return special(G_USER_DIRECTORY_PUBLIC_SHARE, "public");
        case BaseDirectory::video: return special(G_USER_DIRECTORY_VIDEOS, "videos");
        case BaseDirectory::resource: {
            fs::path folder = executable_folder();
            if (folder.empty()) return fail("the resource folder is not known");
            return folder;
        }
        case BaseDirectory::temp: return fs::path(g_get_tmp_dir());
        // With config at /home/u/.config and the identifier com.example.app this gives
        // /home/u/.config/com.example.app. The identifier must be relative, as an absolute
        // right-hand side replaces the left.
        case BaseDirectory::app_config: return config / app;
        case BaseDirectory::app_data:
        case BaseDirectory::app_local_data: return data / app;
        case BaseDirectory::app_cache: return cache / app;
        case BaseDirectory::app_log: return data / app / "logs";
        case BaseDirectory::desktop: return special(G_USER_DIRECTORY_DESKTOP, "desktop");
        case BaseDirectory::executable: {
            const char* bin = g_getenv("XDG_BIN_HOME");
            // A relative value is ignored, since it would depend on the working directory.
            if (bin && g_path_is_absolute(bin)) return fs::path(bin);
            return fs::path(g_get_home_dir()) / ".local" / "bin";
        }
        case BaseDirectory::font: return data / "fonts";
        case BaseDirectory::home: return fs::path(g_get_home_dir());
        case BaseDirectory::runtime: return fs::path(g_get_user_runtime_dir());
        case BaseDirectory::template_: return special(G_USER_DIRECTORY_TEMPLATES, "templates");
    }
    // Reached only by a number within the range that has no case above.
    return fail("unknown base directory " + std::to_string(number));
}

}  // namespace framework
