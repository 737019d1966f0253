// The dialog facility: the native open and save dialogs. Every file or folder the user picks is
// admitted to the file-system facility for the rest of the run.
// Thread: main thread; a dialog answers later on the main thread.

#include "framework/application/application.hpp"
#include "framework/core/file_dialogs.hpp"
#include "framework/plugins/admitted_paths.hpp"
#include "framework/plugins/plugin_arguments.hpp"
#include "framework/plugins/stock_plugins.hpp"

namespace framework {

namespace {

namespace fs = std::filesystem;
namespace args = plugin_arguments;

// A missing list means no filters and is no failure. One malformed entry fails the whole list, so
// a dialog is not shown with only some of the filters asked for. A valid entry is {"name":
// "Images", "extensions": ["png", "jpg"]}.
Result<std::vector<FileFilter>> read_filters(const Json& options, std::string_view command) {
    std::vector<FileFilter> filters;
    const Json* list = args::member_of(options, "filters");
    if (!list) return filters;
    auto invalid = [&](std::string_view reason) {
        return fail(args::invalid_args(command, "options.filters", reason));
    };
    if (!list->is_array()) return invalid("expected a list of {name, extensions}");
    for (const Json& entry : *list) {
        const Json* name = args::member_of(entry, "name");
        const Json* extensions = args::member_of(entry, "extensions");
        if (!name || !name->is_string() || !extensions || !extensions->is_array()) {
            return invalid("expected a list of {name, extensions}");
        }
        FileFilter filter{name->get<std::string>(), {}, {}};
        for (const Json& extension : *extensions) {
            if (!extension.is_string()) return invalid("an extension is not a string");
            filter.extensions.push_back(extension.get<std::string>());
        }
        filters.push_back(std::move(filter));
    }
    return filters;
}

// Separates a wrong type, which is a failure, from an absent or empty text, which both mean that
// no starting path was given.
Result<std::optional<fs::path>> read_default_path(const Json& options, std::string_view command) {
    auto text = args::optional_text_in(options, command, "options", "defaultPath");
    if (!text) return fail(text.error());
    if (!*text || (*text)->empty()) return std::optional<fs::path>();
    return std::optional<fs::path>(fs::path(**text));
}

// Without an application the result is null, and the dialog is then asked for without a parent
// window.
WindowHost* parent_window(const Invoke& invoke) { return invoke.app ? invoke.app->window(invoke.window_label) : nullptr; }

// Reads the options, shows the dialog and answers from its callback. Each picked path is admitted
// before the page learns of it, so the page can use the path in its very next command.
class DialogPlugin final : public Plugin {
public:
    DialogPlugin(std::shared_ptr<FileDialogs> dialogs, std::shared_ptr<AdmittedPaths> admitted)
        : dialogs_(std::move(dialogs)), admitted_(std::move(admitted)) {}

    std::string_view name() const override { return "dialog"; }

    // Without dialogs of its own, the plug-in shows the platform's.
    Result<void> initialize(Application& app, const Json*) override {
        // Dialogs given to the constructor win over the host's. This must succeed before a command
        // is handled, since open and save use the pointer without checking it.
        if (!dialogs_ && app.host()) dialogs_ = app.host()->file_dialogs();
        if (!dialogs_) return fail("no file dialogs on this platform");
        return {};
    }

    bool handle(Invoke& invoke, std::string_view command) override {
        // A true result means the command was taken, not that it has been answered: the response
        // may follow only when the user closes the dialog.
        if (command == "open") {
            open(invoke);
        } else if (command == "save") {
            save(invoke);
        } else {
            return false;
        }
        return true;
    }

private:
    void open(Invoke& invoke) {
        const std::string_view command = "open";
        auto options = args::optional_object(invoke, command, "options");
        if (!options) return invoke.responder->respond(InvokeResponse::failure(options.error()));
        OpenDialogRequest request;
        auto title = args::optional_text_in(*options, command, "options", "title");
        auto multiple = args::flag_in(*options, command, "options", "multiple", false);
        auto directory = args::flag_in(*options, command, "options", "directory", false);
        auto recursive = args::flag_in(*options, command, "options", "recursive", false);
        auto create = args::flag_in(*options, command, "options", "canCreateDirectories", false);
        auto filters = read_filters(*options, command);
        auto default_path = read_default_path(*options, command);
        // The options are all read first, and the first failure among them is the answer. The
        // dereferences below rely on this check, so an option added above must be added to its
        // arguments too.
        if (auto* error = args::first_error(title, multiple, directory, recursive, create, filters, default_path)) {
            return invoke.responder->respond(InvokeResponse::failure(*error));
        }
        request.title = title->value_or("");
        request.multiple = *multiple;
        request.directory = *directory;
        request.can_create_directories = *create;
        request.filters = std::move(*filters);
        request.default_path = std::move(*default_path);

        // The callback can run after this method has returned, so it captures copies and neither
        // the invoke nor the plug-in itself. The recursive flag is not part of the request: it
        // changes only what is admitted.
        dialogs_->open(parent_window(invoke), request,
                       [responder = invoke.responder, admitted = admitted_, multiple = request.multiple,
                        as_folders = request.directory, recursive = *recursive](std::vector<fs::path> paths) {
                           // An empty list means that nothing was picked, which the page sees as
                           // null and not as a failure. It also guards the access to the first
                           // element below.
                           if (paths.empty()) return responder->respond(InvokeResponse::success(nullptr));
                           Json picked = Json::array();
                           for (const auto& path : paths) {
                               // The kind of admission follows the request, not a look at the
                               // disk, and "recursive" has no effect when files were asked for.
                               if (as_folders) {
                                   admitted->admit_directory(path, recursive);
                               } else {
                                   admitted->admit_file(path);
                               }
                               picked.push_back(path.string());
                           }
                           // The shape follows the option, not the number of picks: one file
                           // "/a/x.txt" is answered as ["/a/x.txt"] with "multiple" and as
                           // "/a/x.txt" without it.
                           responder->respond(InvokeResponse::success(multiple ? picked : picked.front()));
                       });
    }

    void save(Invoke& invoke) {
        const std::string_view command = "save";
        auto options = args::optional_object(invoke, command, "options");
        if (!options) return invoke.responder->respond(InvokeResponse::failure(options.error()));
        auto title = args::optional_text_in(*options, command, "options", "title");
        // Creating folders is on unless the page turns it off, the opposite of the default in
        // open.
        auto create = args::flag_in(*options, command, "options", "canCreateDirectories", true);
        auto filters = read_filters(*options, command);
        auto default_path = read_default_path(*options, command);
        if (auto* error = args::first_error(title, create, filters, default_path)) {
            return invoke.responder->respond(InvokeResponse::failure(*error));
        }
        SaveDialogRequest request;
        request.title = title->value_or("");
        request.can_create_directories = *create;
        request.filters = std::move(*filters);
        request.default_path = std::move(*default_path);

        // As in open, the responder and the admitted set are copied into the callback because it
        // may outlive this call.
        dialogs_->save(parent_window(invoke), request,
                       [responder = invoke.responder, admitted = admitted_](std::optional<fs::path> path) {
                           if (!path) return responder->respond(InvokeResponse::success(nullptr));
                           // The chosen file may not exist yet. Admission works on the path, and
                           // links are resolved in the part of it that exists.
                           admitted->admit_file(*path);
                           responder->respond(InvokeResponse::success(path->string()));
                       });
    }

    // May be null until initialize has filled it in.
    std::shared_ptr<FileDialogs> dialogs_;
    // Shared, because the callbacks hold it as well and what they admit must be seen by the other
    // holders of the set.
    std::shared_ptr<AdmittedPaths> admitted_;
};

}  // namespace

// Lets the caller supply the dialogs and the set; null dialogs are replaced by the host's at
// initialization.
std::unique_ptr<Plugin> make_dialog_plugin(std::shared_ptr<FileDialogs> dialogs, std::shared_ptr<AdmittedPaths> admitted) {
    return std::make_unique<DialogPlugin>(std::move(dialogs), std::move(admitted));
}

// Uses the program-wide set, so a picked path is admitted for whoever else asks that same set.
std::unique_ptr<Plugin> make_dialog_plugin() { return make_dialog_plugin(nullptr, shared_admitted_paths()); }

}  // namespace framework
