#pragma once
// The paths the file-system facility may touch: what the user picked in a file dialog during this
// run. A picked file admits itself; a picked folder admits itself and its entries, and with
// `recursive` everything below it. Nothing is admitted at start and nothing is ever kept.
// Thread: any; each call takes the set's lock.

#include <filesystem>
#include <memory>
#include <mutex>
#include <set>
#include <string>

namespace framework {

inline constexpr std::string_view forbidden_path_prefix = "forbidden path: ";

class AdmittedPaths {
public:
    void admit_file(const std::filesystem::path& path);
    void admit_directory(const std::filesystem::path& path, bool recursive);

    // Whether an absolute path is admitted. The path is taken without "." and ".." steps; when it
    // (or the part of it that exists) leads through a symbolic link, the path the link resolves to
    // must be admitted as well, so that a link inside a picked folder does not reach outside it.
    bool admits(const std::filesystem::path& path) const;

private:
    bool admits_exactly(const std::filesystem::path& normal) const;  // with mutex_ held

    mutable std::mutex mutex_;
    std::set<std::filesystem::path> files_;
    std::set<std::filesystem::path> directories_;            // with their direct entries
    std::set<std::filesystem::path> recursive_directories_;  // with everything below them
};

// The set that the program's dialog and file-system facilities share.
std::shared_ptr<AdmittedPaths> shared_admitted_paths();

}  // namespace framework
