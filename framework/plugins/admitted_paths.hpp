#pragma once
// The paths the file-system facility may touch: what the user picked in a file dialog during this
// run. A picked file admits itself; a picked folder admits itself and its entries, and with
// `recursive` everything below it. Nothing is admitted at start and nothing is ever kept.
// Thread: any; each call takes the set's lock, for look-ups only (paths are prepared before it).

#include <filesystem>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>

namespace framework {

inline constexpr std::string_view forbidden_path_prefix = "forbidden path: ";

class AdmittedPaths {
public:
    void admit_file(const std::filesystem::path& path);
    void admit_directory(const std::filesystem::path& path, bool recursive);

    // Whether an absolute path is admitted. The path is taken without "." and ".." steps; when it
    // (or the part of it that exists) leads through a symbolic link, the path the link resolves to
    // must be admitted as well, so that a link inside a picked folder does not reach outside it. A
    // path longer than the system's limit (PATH_MAX) is never admitted: no file has such a name.
    // The work is linear in the path's length.
    bool admits(const std::filesystem::path& path) const;

private:
    bool admits_exactly(std::string_view normal) const;  // with mutex_ held

    mutable std::mutex mutex_;
    std::set<std::string, std::less<>> files_;
    std::set<std::string, std::less<>> directories_;            // with their direct entries
    std::set<std::string, std::less<>> recursive_directories_;  // with everything below them
};

// The path with the symbolic links of the part of it that exists resolved, the rest kept as it is:
// the path itself when nothing of it resolves. Takes a path without "." and ".." steps.
std::filesystem::path resolve_existing_links(const std::filesystem::path& normal);

// The set that the program's dialog and file-system facilities share.
std::shared_ptr<AdmittedPaths> shared_admitted_paths();

}  // namespace framework
