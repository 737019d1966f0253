/*
 * Turns the program's open and save requests into GTK 3 chooser dialogs and hands the picked paths
 * to a callback. Both kinds take the same path: a dialog is built unshown, run_chooser shows it
 * and returns at once, and the response signal later collects the paths, destroys the dialog and
 * calls back. A cancelled dialog arrives as an empty list, which save turns into nullopt. Whether
 * the program uses these dialogs or scripted answers is settled once, on the first call of
 * program_file_dialogs, so the test hooks have to be set by then.
 */
#include "framework/gtk/gtk_host.hpp"

#include "framework/linux/glib_handle.hpp"
#include "framework/application/test_hooks.hpp"

#include <gtk/gtk.h>

namespace framework {

namespace fs = std::filesystem;

namespace {

// GTK's patterns are case-sensitive; a picked "REPORT.XLSX" should pass an "xlsx" filter.
std::string case_insensitive_pattern(const std::string& extension) {
    // Stays a bare "*" so that names without an extension match too; the loop below would make it
    // "*.[*]", which wants a literal star.
    if (extension == "*") return "*";
    std::string pattern = "*.";
    // Each ASCII letter becomes a set of both cases and other characters stay as they are: "mp3"
    // gives "*.[mM][pP]3".
    for (char c : extension) {
        if (g_ascii_isalpha(c)) {
            pattern += '[';
            pattern += g_ascii_tolower(c);
            pattern += g_ascii_toupper(c);
            pattern += ']';
        } else if (c == '[' || c == ']' || c == '*' || c == '?') {
            // A set of one character makes a wildcard literal, so "?" in an extension matches only
            // a question mark.
            pattern += '[';
            pattern += c;
            pattern += ']';
        } else {
            pattern += c;
        }
    }
    return pattern;
}

void add_filters(GtkWidget* chooser, const std::vector<FileFilter>& filters) {
    for (const auto& filter : filters) {
        // A GTK filter without rules matches no file, so choosing it would show an empty list.
        if (filter.extensions.empty() && filter.mime_types.empty()) continue;
        GtkFileFilter* gtk_filter = gtk_file_filter_new();
        gtk_file_filter_set_name(gtk_filter, filter.name.c_str());
        for (const auto& extension : filter.extensions) {
            gtk_file_filter_add_pattern(gtk_filter, case_insensitive_pattern(extension).c_str());
        }
        for (const auto& mime_type : filter.mime_types) gtk_file_filter_add_mime_type(gtk_filter, mime_type.c_str());
        gtk_file_chooser_add_filter(GTK_FILE_CHOOSER(chooser), gtk_filter);  // takes the floating ref
    }
}

// The download folder may be unset or no longer exist; the home folder stands in then. The
// error_code overload keeps a failing check from throwing.
fs::path suggested_folder() {
    const char* downloads = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD);
    std::error_code error;
    if (downloads && fs::is_directory(downloads, error)) return downloads;
    return g_get_home_dir();
}

// Common setup of both choosers. The accept button's response is the one run_chooser tests for,
// and the default response lets Enter trigger it. Local-only matters to chosen_paths, which reads
// file names and would get none for a remote location.
GtkWidget* make_chooser(GtkWidget* parent, const std::string& title, GtkFileChooserAction action,
                        const char* accept_label) {
    GtkWidget* chooser = gtk_file_chooser_dialog_new(title.c_str(), parent ? GTK_WINDOW(parent) : nullptr, action,
                                                     "_Cancel", GTK_RESPONSE_CANCEL, accept_label,
                                                     GTK_RESPONSE_ACCEPT, nullptr);
    gtk_dialog_set_default_response(GTK_DIALOG(chooser), GTK_RESPONSE_ACCEPT);
    gtk_window_set_modal(GTK_WINDOW(chooser), TRUE);
    gtk_file_chooser_set_local_only(GTK_FILE_CHOOSER(chooser), TRUE);
    return chooser;
}

// GTK hands over both the list and its strings, so each string is freed once its path is copied,
// and the list itself at the end.
std::vector<fs::path> chosen_paths(GtkWidget* chooser) {
    std::vector<fs::path> paths;
    GSList* names = gtk_file_chooser_get_filenames(GTK_FILE_CHOOSER(chooser));
    for (GSList* item = names; item; item = item->next) {
        paths.emplace_back(static_cast<const char*>(item->data));
        g_free(item->data);
    }
    g_slist_free(names);
    return paths;
}

// Shows the chooser and hands the answer on when the user closes it; the chooser is destroyed then.
void run_chooser(GtkWidget* chooser, std::function<void(std::vector<fs::path>)> done) {
    using Done = std::function<void(std::vector<fs::path>)>;
    g_signal_connect_data(
        chooser, "response",
        G_CALLBACK(+[](GtkDialog* dialog, gint response, gpointer data) {
            std::vector<fs::path> paths;
            // The paths have to be read while the dialog still exists. Any response but accept,
            // such as Cancel or closing the window, leaves the list empty.
            if (response == GTK_RESPONSE_ACCEPT) paths = chosen_paths(GTK_WIDGET(dialog));
            // Moved out of the signal's data before the dialog goes, so the call below does not
            // depend on how long that data lives. The callback runs last and can open another
            // dialog with this one already gone.
            Done answer = std::move(*static_cast<Done*>(data));
            gtk_widget_destroy(GTK_WIDGET(dialog));
            if (answer) answer(std::move(paths));
        }),
        new Done(std::move(done)), [](gpointer data, GClosure*) { delete static_cast<Done*>(data); },
        GConnectFlags(0));
    gtk_widget_show(chooser);
}

// Every window of this backend is a GtkWindowHost.
GtkWidget* gtk_window_of(WindowHost* window) {
    return window ? static_cast<GtkWindowHost*>(window)->gtk_window() : nullptr;
}

}  // namespace

GtkWidget* make_open_chooser(GtkWidget* parent, const OpenDialogRequest& request) {
    GtkFileChooserAction action = request.directory ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER : GTK_FILE_CHOOSER_ACTION_OPEN;
    std::string title = !request.title.empty() ? request.title : request.directory ? "Select Folder" : "Open File";
    GtkWidget* chooser = make_chooser(parent, title, action, request.directory ? "_Select" : "_Open");
    gtk_file_chooser_set_select_multiple(GTK_FILE_CHOOSER(chooser), request.multiple);
    gtk_file_chooser_set_create_folders(GTK_FILE_CHOOSER(chooser), request.can_create_directories);
    // File filters have no use when a folder is picked, so a folder request ignores them.
    if (!request.directory) add_filters(chooser, request.filters);
    // A relative default path is ignored. An existing folder is opened; any other absolute path is
    // taken as a file to preselect in its folder.
    if (request.default_path && request.default_path->is_absolute()) {
        std::error_code error;
        if (fs::is_directory(*request.default_path, error)) {
            gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(chooser), request.default_path->c_str());
        } else {
            gtk_file_chooser_set_filename(GTK_FILE_CHOOSER(chooser), request.default_path->c_str());
        }
    }
    return chooser;
}

GtkWidget* make_save_chooser(GtkWidget* parent, const SaveDialogRequest& request) {
    std::string title = request.title.empty() ? "Save File" : request.title;
    GtkWidget* chooser = make_chooser(parent, title, GTK_FILE_CHOOSER_ACTION_SAVE, "_Save");
    // GTK itself asks before an existing file is accepted, so the callback gets the path only
    // after the user has agreed.
    gtk_file_chooser_set_do_overwrite_confirmation(GTK_FILE_CHOOSER(chooser), TRUE);
    gtk_file_chooser_set_create_folders(GTK_FILE_CHOOSER(chooser), request.can_create_directories);
    add_filters(chooser, request.filters);
    fs::path folder = suggested_folder();
    std::string name;
    // An existing folder "/home/u/docs" only sets the folder. "/home/u/a.txt" gives the folder
    // "/home/u" and the name "a.txt". A relative "docs/a.txt" keeps just the name, in the
    // suggested folder.
    if (request.default_path && !request.default_path->empty()) {
        const fs::path& path = *request.default_path;
        std::error_code error;
        if (path.is_absolute() && fs::is_directory(path, error)) {
            folder = path;
        } else if (path.is_absolute()) {
            folder = path.parent_path();
            name = path.filename().string();
        } else {
            name = path.filename().string();
        }
    }
    gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(chooser), folder.c_str());
    // Sets the text of the name field, which works for a file that does not exist yet.
    if (!name.empty()) gtk_file_chooser_set_current_name(GTK_FILE_CHOOSER(chooser), name.c_str());
    return chooser;
}

// The request is read only while the chooser is built, so it need not outlive this call.
void GtkFileDialogs::open(WindowHost* parent, const OpenDialogRequest& request,
                          std::function<void(std::vector<fs::path>)> done) {
    run_chooser(make_open_chooser(gtk_window_of(parent), request), std::move(done));
}

void GtkFileDialogs::save(WindowHost* parent, const SaveDialogRequest& request,
                          std::function<void(std::optional<fs::path>)> done) {
    // This wrapper always counts as set, so run_chooser's check for an empty callback does not
    // cover `done`, which must be callable. The save chooser picks a single file, so the first
    // path is the whole answer.
    run_chooser(make_save_chooser(gtk_window_of(parent), request), [done = std::move(done)](std::vector<fs::path> paths) {
        done(paths.empty() ? std::nullopt : std::optional<fs::path>(std::move(paths.front())));
    });
}

std::shared_ptr<FileDialogs> program_file_dialogs() {
    static std::shared_ptr<FileDialogs> dialogs = test_hooks().file_dialog_answers
                                                      ? std::shared_ptr<FileDialogs>(std::make_shared<ScriptedFileDialogs>(
                                                            *test_hooks().file_dialog_answers))
                                                      : std::make_shared<GtkFileDialogs>();
    return dialogs;
}

}  // namespace framework
