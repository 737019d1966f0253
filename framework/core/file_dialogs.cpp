#include "framework/core/file_dialogs.hpp"

namespace framework {

namespace fs = std::filesystem;

std::vector<fs::path> ScriptedFileDialogs::next() {
    std::vector<fs::path> paths;
    if (!answers_.is_array() || used_ >= answers_.size()) return paths;
    const Json& answer = answers_[used_++];
    if (answer.is_string()) paths.emplace_back(answer.get<std::string>());
    if (answer.is_array()) {
        for (const Json& path : answer) {
            if (path.is_string()) paths.emplace_back(path.get<std::string>());
        }
    }
    return paths;
}

void ScriptedFileDialogs::open(WindowHost*, const OpenDialogRequest&, std::function<void(std::vector<fs::path>)> done) {
    done(next());
}

void ScriptedFileDialogs::save(WindowHost*, const SaveDialogRequest&, std::function<void(std::optional<fs::path>)> done) {
    auto paths = next();
    done(paths.empty() ? std::nullopt : std::optional<fs::path>(std::move(paths.front())));
}

}  // namespace framework
