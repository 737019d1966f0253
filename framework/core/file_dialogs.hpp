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
    std::vector<std::string> mime_types;  // "image/png", or a whole family ("image/*")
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

// What a file input of the page asks for when it opens a chooser.
struct FileChooserAsk {
    // The input takes a folder: the page receives every file below it with its relative path.
    bool folder = false;
    bool multiple = false;
    // The input's accept list as the web view gives it: MIME types and file-name patterns ("*.pdf").
    std::vector<std::string> mime_types;
    std::vector<std::string> patterns;
};

// The open dialog that answers a file input: folder mode for a folder input (one folder, no filters,
// as browsers do), else files filtered by the input's accept list.
OpenDialogRequest file_chooser_dialog(const FileChooserAsk& ask);

// Answers from a list given in advance instead of asking the user, in order: null cancels, a text
// is one path, a list is several, and {"folder": path} answers only a dialog in folder mode (any other
// open or save dialog it meets is cancelled, as a person would cancel a dialog of the wrong kind).
// Once the list runs out every dialog is cancelled.
class ScriptedFileDialogs final : public FileDialogs {
public:
    explicit ScriptedFileDialogs(Json answers) : answers_(std::move(answers)) {}
    void open(WindowHost* parent, const OpenDialogRequest& request,
              std::function<void(std::vector<std::filesystem::path>)> done) override;
    void save(WindowHost* parent, const SaveDialogRequest& request,
              std::function<void(std::optional<std::filesystem::path>)> done) override;

private:
    std::vector<std::filesystem::path> next(bool folder_dialog);
    Json answers_;
    std::size_t used_ = 0;
};


}  // namespace framework
