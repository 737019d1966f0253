// The path namespace: text operations on file paths, and the user's well-known folders. Nothing
// here touches the disk or admits a path to the file-system facility.
// Thread: main thread.

#include "framework/application/application.hpp"
#include "framework/plugins/base_directories.hpp"
#include "framework/plugins/core_namespaces.hpp"
#include "framework/plugins/plugin_arguments.hpp"

namespace framework {

namespace {

namespace fs = std::filesystem;
namespace args = plugin_arguments;

// Without "." and ".." steps and without a trailing separator; "." for an empty result.
fs::path normal_path(const fs::path& path) {
    fs::path normal = path.lexically_normal();
    // lexically_normal keeps a trailing separator: "/a/b/../c/" becomes "/a/c/", and taking the
    // parent leaves "/a/c". The root has no relative part and so stays "/".
    if (normal.has_relative_path() && !normal.has_filename()) normal = normal.parent_path();
    return normal.empty() ? fs::path(".") : normal;
}

// Expects the last component of a normal path. It is empty for the root, and "." or ".." when the
// path climbs instead of naming something.
bool names_a_file(const fs::path& name) { return !name.empty() && name != "." && name != ".."; }

// One entry that is not a string refuses the whole list; an empty list is allowed.
Result<std::vector<fs::path>> read_paths(const Invoke& invoke, std::string_view command) {
    const Json* list = args::member(invoke, "paths");
    if (!list || !list->is_array()) return fail(args::invalid_args(command, "paths", "expected a list of paths"));
    std::vector<fs::path> paths;
    for (const Json& path : *list) {
        if (!path.is_string()) return fail(args::invalid_args(command, "paths", "a path is not a string"));
        paths.emplace_back(path.get<std::string>());
    }
    return paths;
}

Result<Json> basename(const Invoke& invoke) {
    auto path = args::text(invoke, "basename", "path");
    auto ext = args::optional_text(invoke, "basename", "ext");
    if (auto* error = args::first_error(path, ext)) return fail(*error);
    // Normalizing first makes "a/b/" give "b" instead of an empty name.
    fs::path name = normal_path(*path).filename();
    if (!names_a_file(name)) return fail("path has no file name: " + *path);
    std::string text = name.string();
    // The ending is compared as plain text, and no dot is added: "photo.png" gives "photo" for
    // ".png" but "photo." for "png". The name must be longer than the ending, so ".png" with
    // ".png" stays whole and the answer is never empty.
    if (*ext && !(*ext)->empty() && text.size() > (*ext)->size() && text.ends_with(**ext)) {
        text.resize(text.size() - (*ext)->size());
    }
    return Json(text);
}

Result<Json> dirname(const Invoke& invoke) {
    auto path = args::text(invoke, "dirname", "path");
    if (!path) return fail(path.error());
    fs::path normal = normal_path(*path);
    // Refuses the root and paths that end in "..", where cutting the last component would not give
    // the folder above.
    if (!names_a_file(normal.filename())) return fail("path has no parent: " + *path);
    fs::path parent = normal.parent_path();
    // A bare name such as "a.txt" has an empty parent, which is answered as "."; "/a.txt" gives
    // "/".
    return Json(parent.empty() ? "." : parent.string());
}

Result<Json> extname(const Invoke& invoke) {
    auto path = args::text(invoke, "extname", "path");
    if (!path) return fail(path.error());
    // Takes the last dot only: "b.tar.gz" gives "gz". A leading dot does not start an extension,
    // so ".profile" is refused, while "a." has the extension "." and gives an empty text.
    fs::path extension = normal_path(*path).extension();
    if (extension.empty()) return fail("path has no extension: " + *path);
    return Json(extension.string().substr(1));
}

// Serves both join and resolve; they differ in the starting point and in the command named in
// argument errors.
Result<Json> join(const Invoke& invoke, bool from_working_folder) {
    auto paths = read_paths(invoke, from_working_folder ? "resolve" : "join");
    if (!paths) return fail(paths.error());
    fs::path joined;
    if (from_working_folder) {
        std::error_code error;
        // The error_code form reports a missing working folder as a value instead of throwing.
        joined = fs::current_path(error);
        if (error) return fail("the working folder is not known: " + error.message());
    }
    // An absolute entry replaces what was joined before it: "a", "/b" and "c" give "/b/c". An
    // empty list leaves the start alone, so join answers "." and resolve the working folder.
    for (const auto& path : *paths) joined /= path;
    return Json(normal_path(joined).string());
}

Result<Json> resolve_directory(const Invoke& invoke) {
    constexpr std::string_view command = "resolve_directory";
    const Json* directory = args::member(invoke, "directory");
    if (!directory || !directory->is_number_integer()) {
        return fail(args::invalid_args(command, "directory", "expected a base directory number"));
    }
    auto path = args::optional_text(invoke, command, "path");
    if (!path) return fail(path.error());
    auto folder = base_directory(directory->get<std::int64_t>(), invoke.app->context().config.identifier);
    if (!folder) return fail(folder.error());
    fs::path resolved = *folder;
    // A missing or empty path gives the folder itself. An absolute one replaces the folder, by the
    // same rule as in join.
    if (*path && !(*path)->empty()) resolved /= **path;
    return Json(normal_path(resolved).string());
}

// Holds no state: each command is computed from its arguments and answered before handle returns.
class PathPlugin final : public Plugin {
public:
    std::string_view name() const override { return "path"; }

    bool handle(Invoke& invoke, std::string_view command) override {
        // A placeholder that each known command replaces; an unknown one returns false before it
        // could be sent.
        Result<Json> answer = fail("");
        if (command == "basename") {
            answer = basename(invoke);
        } else if (command == "dirname") {
            answer = dirname(invoke);
        } else if (command == "extname") {
            answer = extname(invoke);
        } else if (command == "is_absolute") {
            auto path = args::text(invoke, command, "path");
            // Both arms are spelled out as Result<Json> because the two sides of a conditional
            // need a common type.
            answer = path ? Result<Json>(Json(fs::path(*path).is_absolute())) : Result<Json>(fail(path.error()));
        } else if (command == "join") {
            answer = join(invoke, false);
        } else if (command == "normalize") {
            auto path = args::text(invoke, command, "path");
            answer = path ? Result<Json>(Json(normal_path(*path).string())) : Result<Json>(fail(path.error()));
        } else if (command == "resolve") {
            answer = join(invoke, true);
        } else if (command == "resolve_directory") {
            answer = resolve_directory(invoke);
        } else {
            return false;
        }
        invoke.responder->respond(answer ? InvokeResponse::success(std::move(*answer)) : InvokeResponse::failure(answer.error()));
        return true;
    }
};

}  // namespace

std::unique_ptr<Plugin> make_path_plugin() { return std::make_unique<PathPlugin>(); }

}  // namespace framework
