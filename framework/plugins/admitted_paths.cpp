#include "framework/plugins/admitted_paths.hpp"

namespace framework {

namespace fs = std::filesystem;

namespace {

// The absolute path without "." and ".." steps and without a trailing separator.
fs::path normal_form(const fs::path& path) {
    fs::path normal = path.lexically_normal();
    if (normal.has_relative_path() && !normal.has_filename()) normal = normal.parent_path();
    return normal;
}

// The path with every symbolic link of its existing part resolved; the path itself when that fails.
fs::path resolved_form(const fs::path& normal) {
    std::error_code error;
    fs::path resolved = fs::weakly_canonical(normal, error);
    return error ? normal : normal_form(resolved);
}

}  // namespace

void AdmittedPaths::admit_file(const fs::path& path) {
    if (!path.is_absolute()) return;
    fs::path normal = normal_form(path);
    fs::path resolved = resolved_form(normal);
    std::lock_guard lock(mutex_);
    files_.insert(normal);
    files_.insert(resolved);
}

void AdmittedPaths::admit_directory(const fs::path& path, bool recursive) {
    if (!path.is_absolute()) return;
    fs::path normal = normal_form(path);
    fs::path resolved = resolved_form(normal);
    std::lock_guard lock(mutex_);
    auto& set = recursive ? recursive_directories_ : directories_;
    set.insert(normal);
    set.insert(resolved);
}

bool AdmittedPaths::admits_exactly(const fs::path& normal) const {
    if (files_.count(normal) || directories_.count(normal) || directories_.count(normal.parent_path())) return true;
    for (fs::path ancestor = normal;; ancestor = ancestor.parent_path()) {
        if (recursive_directories_.count(ancestor)) return true;
        if (ancestor == ancestor.parent_path()) return false;
    }
}

bool AdmittedPaths::admits(const fs::path& path) const {
    if (!path.is_absolute()) return false;
    fs::path normal = normal_form(path);
    fs::path resolved = resolved_form(normal);
    std::lock_guard lock(mutex_);
    return admits_exactly(normal) && (resolved == normal || admits_exactly(resolved));
}

std::shared_ptr<AdmittedPaths> shared_admitted_paths() {
    static auto paths = std::make_shared<AdmittedPaths>();
    return paths;
}

}  // namespace framework
