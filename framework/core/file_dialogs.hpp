#pragma once
// The native file dialogs behind one small interface, so that the dialog facility, the web view's
// downloads and the tests share one way to ask the user for a path. The platform's dialogs come from
// its WebViewHost (framework/gtk/file_dialogs.cpp on Linux).
// Thread: main thread. A dialog answers later, on the main thread, exactly once.

#include "framework/core/json.hpp"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace framework {

class WindowHost;

struct FileFilter {
    std::string name;
    std::vector<std::string> extensions;  // without the dot; "*" stands for every file
};

struct OpenDialogRequest {
    std::string title;
    bool multiple = false;
    bool directory = false;
    std::vector<FileFilter> filters;
    std::optional<std::filesystem::path> default_path;
    bool can_create_directories = false;
};

struct SaveDialogRequest {
    std::string title;
    std::vector<FileFilter> filters;
    // A folder, a full path, or a bare file name to suggest.
    std::optional<std::filesystem::path> default_path;
    bool can_create_directories = true;
};

class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // `parent`: the window the dialog belongs to, when there is one.
    // The picked paths, none when the dialog was cancelled.
    virtual void open(WindowHost* parent, const OpenDialogRequest& request,
                      std::function<void(std::vector<std::filesystem::path>)> done) = 0;
    // The picked path, nothing when the dialog was cancelled.
    virtual void save(WindowHost* parent, const SaveDialogRequest& request,
                      std::function<void(std::optional<std::filesystem::path>)> done) = 0;
};

// Answers from a list given in advance instead of asking the user, in order: null cancels, a text
// is one path, a list is several. Once the list runs out every dialog is cancelled.
class ScriptedFileDialogs final : public FileDialogs {
public:
    explicit ScriptedFileDialogs(Json answers) : answers_(std::move(answers)) {}
    void open(WindowHost* parent, const OpenDialogRequest& request,
              std::function<void(std::vector<std::filesystem::path>)> done) override;
    void save(WindowHost* parent, const SaveDialogRequest& request,
              std::function<void(std::optional<std::filesystem::path>)> done) override;

private:
    std::vector<std::filesystem::path> next();
    Json answers_;
    std::size_t used_ = 0;
};


}  // namespace framework
