/*
 * Decides by comparing path strings whether a path was admitted. Admission and query prepare a
 * path the same way, first to its normal form and then with links resolved, and take the lock only
 * afterwards. Admission stores both forms and a query demands both, so a change to the preparation
 * must reach both sides or admitted paths stop matching.
 */
#include "framework/plugins/admitted_paths.hpp"

#include <climits>
#include <cstdlib>
#include <memory>
#include <optional>
#include <cstdlib>
#include <vector>

namespace framework {

namespace fs = std::filesystem;

namespace {

// The absolute path without "." and ".." steps and without a trailing separator.
fs::path normal_form(const fs::path& path) {
    fs::path normal = path.lexically_normal();
    // "/a/b/../c/" normalizes to "/a/c/", whose file name is empty, and becomes "/a/c". The root
    // has no relative part and stays "/".
    if (normal.has_relative_path() && !normal.has_filename()) normal = normal.parent_path();
    return normal;
}

std::optional<std::string> real_path(const std::string& path) {
    // With a null buffer realpath allocates the result with malloc, hence free as the deleter. It
    // fails when a part of the path does not exist.
    std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr), &std::free);
    if (!resolved) return std::nullopt;
    return std::string(resolved.get());
}

// Whether `path` is `folder` or lies below it.
bool is_within(std::string_view path, std::string_view folder) {
    // The prefix alone is not enough: for the folder "/a/b", "/a/bc" passes it but has "c" where a
    // slash must follow. The folder "/" already ends in the slash.
    if (!path.starts_with(folder)) return false;
    if (path.size() == folder.size() || folder.ends_with('/')) return true;
    return path[folder.size()] == '/';
}

std::string_view parent_of(std::string_view path) {
    auto slash = path.rfind('/');
    if (slash == std::string_view::npos) return {};
    // The parent of "/a/b" is "/a"; that of "/a" keeps the slash and is "/".
    return slash == 0 ? path.substr(0, 1) : path.substr(0, slash);
}

}  // namespace

fs::path resolve_existing_links(const fs::path& normal) {
    const std::string& text = normal.native();
    if (auto whole = real_path(text)) return *whole;
    // The ends of the path's leading parts ("/a", "/a/b", ...). Whether a part exists does not go
    // back and forth along the path, so the longest one that exists is found by halving: a few
    // system calls, however many parts the path has.
    std::vector<std::size_t> ends;
    // Starts at 1 to skip the root's slash: "/a/b/c/d" gives 2, 4 and 6. The whole path was tried
    // above.
    for (std::size_t at = text.find('/', 1); at != std::string::npos; at = text.find('/', at + 1)) ends.push_back(at);
    std::size_t low = 0;
    std::size_t high = ends.size();
    std::optional<std::string> found;
    std::size_t found_end = 0;
    while (low < high) {
        // If only "/a/b" exists of "/a/b/c/d", the first probe (end 4) succeeds, the next (end 6)
        // fails, and "/c/d" is appended to the resolved "/a/b".
        std::size_t middle = low + (high - low) / 2;
        if (auto resolved = real_path(text.substr(0, ends[middle]))) {
            found = std::move(resolved);
            found_end = ends[middle];
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    if (!found) return normal;
    // The rest begins with a slash, so a root kept as "/" would give "//x".
    if (*found == "/") found->clear();
    return *found + text.substr(found_end);
}

void AdmittedPaths::admit_file(const fs::path& path) {
    if (!path.is_absolute()) return;
    fs::path normal = normal_form(path);
    fs::path resolved = resolve_existing_links(normal);
    std::lock_guard lock(mutex_);
    files_.insert(normal.native());
    files_.insert(resolved.native());
}

void AdmittedPaths::admit_directory(const fs::path& path, bool recursive) {
    if (!path.is_absolute()) return;
    fs::path normal = normal_form(path);
    fs::path resolved = resolve_existing_links(normal);
    std::lock_guard lock(mutex_);
    auto& set = recursive ? recursive_directories_ : directories_;
    set.insert(normal.native());
    set.insert(resolved.native());
}

bool AdmittedPaths::admits_exactly(std::string_view normal) const {
    // Looking up the parent admits direct entries only: with "/a" picked, "/a/b" matches and
    // "/a/b/c" does not.
    if (files_.contains(normal) || directories_.contains(normal) || directories_.contains(parent_of(normal))) {
        return true;
    }
    for (const std::string& folder : recursive_directories_) {
        if (is_within(normal, folder)) return true;
    }
    return false;
}

bool AdmittedPaths::admits(const fs::path& path) const {
    if (path.native().size() >= PATH_MAX || !path.is_absolute()) return false;
    fs::path normal = normal_form(path);
    fs::path resolved = resolve_existing_links(normal);
    std::lock_guard lock(mutex_);
    // When the path leads through no link both forms are equal and one look-up is enough.
    return admits_exactly(normal.native()) && (resolved == normal || admits_exactly(resolved.native()));
}

std::shared_ptr<AdmittedPaths> shared_admitted_paths() {
    static auto paths = std::make_shared<AdmittedPaths>();
    return paths;
}

}  // namespace framework
