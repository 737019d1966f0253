/*
 * Turns a page's file input into an open-dialog request, and plays back prepared answers in place
 * of real dialogs. Scripted open and save calls draw on the same list through one position, so the
 * order of the calls decides which answer each one gets. The scripted dialogs call done before
 * open or save returns.
 */
#include "framework/core/file_dialogs.hpp"

namespace framework {

namespace fs = std::filesystem;

OpenDialogRequest file_chooser_dialog(const FileChooserAsk& ask) {
    OpenDialogRequest request;
    request.directory = ask.folder;
    request.multiple = ask.folder ? false : ask.multiple;
    if (ask.folder) return request;
    FileFilter accepted{"Accepted files", {}, ask.mime_types};
    for (const auto& pattern : ask.patterns) {
        // Only "*.<extension>" names a file type; the dialog's filters take extensions.
        if (pattern.size() > 2 && pattern.starts_with("*.") && pattern.find_first_of("*?[", 2) == std::string::npos) {
            // "*.pdf" is kept as "pdf", while "report.pdf", "*." and "*.tar*" are passed over.
            accepted.extensions.push_back(pattern.substr(2));
        }
    }
    if (!accepted.extensions.empty() || !accepted.mime_types.empty()) request.filters.push_back(std::move(accepted));
    return request;
}

std::vector<fs::path> ScriptedFileDialogs::next(bool folder_dialog) {
    std::vector<fs::path> paths;
    if (!answers_.is_array() || used_ >= answers_.size()) return paths;
    // The position moves on before the answer is looked at, so an answer of the wrong kind is used
    // up as well.
    const Json& answer = answers_[used_++];
    if (answer.is_object()) {
        auto folder = answer.find("folder");
        if (folder_dialog && folder != answer.end() && folder->is_string()) paths.emplace_back(folder->get<std::string>());
        return paths;
    }
    if (answer.is_string()) paths.emplace_back(answer.get<std::string>());
    if (answer.is_array()) {
        for (const Json& path : answer) {
            if (path.is_string()) paths.emplace_back(path.get<std::string>());
        }
    }
    return paths;
}

void ScriptedFileDialogs::open(WindowHost*, const OpenDialogRequest& request, std::function<void(std::vector<fs::path>)> done) {
    done(next(request.directory));
}

void ScriptedFileDialogs::save(WindowHost*, const SaveDialogRequest&, std::function<void(std::optional<fs::path>)> done) {
    // Passing false makes a {"folder": path} answer cancel the save. Of a list of paths only the
    // first is used.
    auto paths = next(false);
    done(paths.empty() ? std::nullopt : std::optional<fs::path>(std::move(paths.front())));
}

}  // namespace framework
