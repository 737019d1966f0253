// The GTK side of the stock facilities, on the test's X display: the file choosers the dialogs
// show, and the window queries over a real GTK window.

#include "framework/application/application.hpp"
#include "framework/plugins/core_plugins.hpp"
#include "framework/gtk/gtk_host.hpp"
#include "framework/core/file_dialogs.hpp"
#include "tests/support/fake_desktop_services.hpp"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using framework::Json;

// The static initialiser runs once, and the comma operator sets the variable before GTK starts,
// when it still takes effect. gtk_init_check returns false without a display, where gtk_init would
// end the program, so the tests can skip themselves.
bool have_display() {
    // No accessibility bus: nothing here reads it, and starting one only adds noise.
    static bool initialised = (g_setenv("NO_AT_BRIDGE", "1", TRUE), gtk_init_check(nullptr, nullptr));
    return initialised;
}

// Asks a filter about a file that need not exist. GTK goes by the fields flagged in contains, so
// this works for filters that look at the display name.
bool filter_accepts(GtkFileFilter* filter, const char* name) {
    GtkFileFilterInfo info{};
    info.contains = GTK_FILE_FILTER_DISPLAY_NAME;
    info.display_name = name;
    return gtk_file_filter_filter(filter, &info);
}

TEST(FileChooser, OpenShowsTheFiltersWhateverTheCaseOfTheExtension) {
    if (!have_display()) GTEST_SKIP() << "no display";
    framework::OpenDialogRequest request;
    request.multiple = true;
    // The second filter has neither extensions nor MIME types. It could match no file, so the
    // chooser must not offer it.
    request.filters = {{"Spreadsheets", {"xlsx", "csv"}, {}}, {"Nothing", {}, {}}};
    GtkWidget* chooser = framework::make_open_chooser(nullptr, request);
    auto* file_chooser = GTK_FILE_CHOOSER(chooser);
    EXPECT_EQ(gtk_file_chooser_get_action(file_chooser), GTK_FILE_CHOOSER_ACTION_OPEN);
    EXPECT_TRUE(gtk_file_chooser_get_select_multiple(file_chooser));
    GSList* filters = gtk_file_chooser_list_filters(file_chooser);
    ASSERT_EQ(g_slist_length(filters), 1u) << "a filter without extensions is left out";
    auto* spreadsheets = static_cast<GtkFileFilter*>(filters->data);
    EXPECT_STREQ(gtk_file_filter_get_name(spreadsheets), "Spreadsheets");
    EXPECT_TRUE(filter_accepts(spreadsheets, "REPORT.XLSX"));
    EXPECT_TRUE(filter_accepts(spreadsheets, "data.csv"));
    EXPECT_FALSE(filter_accepts(spreadsheets, "notes.txt"));
    // A file whose whole name is "xlsx" has no extension; the pattern has to require the dot.
    EXPECT_FALSE(filter_accepts(spreadsheets, "xlsx"));
    // Frees the list only; the filters in it still belong to the chooser.
    g_slist_free(filters);
    // GTK itself keeps a reference to a toplevel window, so it has to be destroyed explicitly. A
    // chooser left behind could also be mistaken for the facility's dialog by the search in the
    // save test.
    gtk_widget_destroy(chooser);

    // The same request with directory set: the action changes from opening files to selecting a
    // folder, although the filters are still there.
    request.directory = true;
    chooser = framework::make_open_chooser(nullptr, request);
    EXPECT_EQ(gtk_file_chooser_get_action(GTK_FILE_CHOOSER(chooser)), GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER);
    gtk_widget_destroy(chooser);
}

TEST(FileChooser, SaveSuggestsTheNameAndAnswersThePickedPath) {
    if (!have_display()) GTEST_SKIP() << "no display";
    framework::SaveDialogRequest request;
    request.default_path = fs::path("chat-2026-01-05.md");
    request.filters = {{"MD", {"md"}, {}}};
    GtkWidget* chooser = framework::make_save_chooser(nullptr, request);
    // Returns a newly allocated string, hence the g_free below.
    gchar* name = gtk_file_chooser_get_current_name(GTK_FILE_CHOOSER(chooser));
    EXPECT_STREQ(name, "chat-2026-01-05.md");
    g_free(name);
    EXPECT_EQ(gtk_file_chooser_get_action(GTK_FILE_CHOOSER(chooser)), GTK_FILE_CHOOSER_ACTION_SAVE);
    EXPECT_TRUE(gtk_file_chooser_get_do_overwrite_confirmation(GTK_FILE_CHOOSER(chooser)));
    gtk_widget_destroy(chooser);

    // The dialog as the facility shows it, answered as a user would.
    const fs::path picked = fs::temp_directory_path() / ("quarlent-save-" + std::to_string(getpid()) + ".md");
    // Two levels: the outer optional is empty until the callback has run, the inner one is empty
    // when the user cancelled. With a single optional, a cancel would look the same as no answer
    // yet.
    std::optional<std::optional<fs::path>> answer;
    framework::GtkFileDialogs dialogs;
    dialogs.save(nullptr, request, [&](std::optional<fs::path> path) { answer = path; });
    GtkWidget* shown = nullptr;
    GList* windows = gtk_window_list_toplevels();
    // The facility does not hand out its widget, so the dialog is found among the toplevel windows
    // by its type.
    for (GList* item = windows; item; item = item->next) {
        if (GTK_IS_FILE_CHOOSER_DIALOG(item->data)) shown = GTK_WIDGET(item->data);
    }
    g_list_free(windows);
    ASSERT_TRUE(shown);
    gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(shown), picked.parent_path().c_str());
    gtk_file_chooser_set_current_name(GTK_FILE_CHOOSER(shown), picked.filename().c_str());
    // The chooser loads the folder before it knows the whole path.
    ASSERT_TRUE(testing_support::iterate_main_until([&] {
        // May be null while the folder is still loading, so it is tested before the comparison;
        // g_free accepts null.
        gchar* filename = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(shown));
        bool known = filename && picked == filename;
        g_free(filename);
        return known;
    }));
    EXPECT_FALSE(answer) << "nothing is answered while the dialog is open";
    // Stands in for a click on the accept button. The answer need not be there when this returns,
    // so the main loop is run until it comes.
    gtk_dialog_response(GTK_DIALOG(shown), GTK_RESPONSE_ACCEPT);
    // The chooser looks at the folder before it lets the answer through.
    ASSERT_TRUE(testing_support::iterate_main_until([&] { return answer.has_value(); }));
    EXPECT_EQ(*answer, picked);

    dialogs.save(nullptr, request, [&](std::optional<fs::path> path) { answer = path; });
    // The second save shows a dialog of its own, so the window has to be looked up again.
    windows = gtk_window_list_toplevels();
    for (GList* item = windows; item; item = item->next) {
        if (GTK_IS_FILE_CHOOSER_DIALOG(item->data)) shown = GTK_WIDGET(item->data);
    }
    g_list_free(windows);
    // Clears the path left from the first save. Otherwise the wait below would end at once on the
    // old answer.
    answer.reset();
    gtk_dialog_response(GTK_DIALOG(shown), GTK_RESPONSE_CANCEL);
    ASSERT_TRUE(testing_support::iterate_main_until([&] { return answer.has_value(); }));
    // The callback did run, and what it passed on is an empty path: a cancel is answered and not
    // silently dropped.
    EXPECT_EQ(*answer, std::nullopt);
}

// A file input's chooser: what the dialog asks for, from the input's kind and accept list.
TEST(FileChooser, AFileInputGetsTheDialogOfItsKind) {
    // Needs no display, because file_chooser_dialog only turns the page's request into a dialog
    // request and creates no widget.
    struct Case {
        const char* shows;
        framework::FileChooserAsk ask;
        bool directory;
        bool multiple;
        std::vector<std::string> extensions;  // of the one filter; none: no filter at all
        std::vector<std::string> mime_types;
    };
    // An extension is what follows a leading "*.", so "*.tar.gz" gives "tar.gz". "*" and "*."
    // leave nothing behind, "report*.pdf" does not begin with "*.", and "*.p?f" still holds a
    // wildcard, so all four are dropped. In the folder row multiple is asked for, but the dialog
    // picks a single folder and ignores the accept list.
    const std::vector<Case> cases = {
        {"a folder input picks one folder, unfiltered", {true, true, {"text/csv"}, {"*.csv"}}, true, false, {}, {}},
        {"a multiple input without an accept list", {false, true, {}, {}}, false, true, {}, {}},
        {"extensions and MIME types of the accept list", {false, false, {"image/*"}, {"*.pdf", "*.tar.gz"}}, false, false, {"pdf", "tar.gz"}, {"image/*"}},
        {"patterns that name no extension are left out", {false, false, {}, {"*", "*.", "report*.pdf", "*.p?f"}}, false, false, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shows);
        const framework::OpenDialogRequest request = framework::file_chooser_dialog(c.ask);
        EXPECT_EQ(request.directory, c.directory);
        EXPECT_EQ(request.multiple, c.multiple);
        // If nothing usable remains there must be no filter at all, since an empty one would hide
        // every file.
        if (c.extensions.empty() && c.mime_types.empty()) {
            EXPECT_TRUE(request.filters.empty());
        } else {
            ASSERT_EQ(request.filters.size(), 1u);
            EXPECT_EQ(request.filters[0].extensions, c.extensions);
            EXPECT_EQ(request.filters[0].mime_types, c.mime_types);
        }
    }
}

TEST(FileChooser, AMimeTypeFilterAcceptsItsFamily) {
    if (!have_display()) GTEST_SKIP() << "no display";
    framework::OpenDialogRequest request;
    request.filters = {{"Accepted files", {}, {"image/*"}}};
    GtkWidget* chooser = framework::make_open_chooser(nullptr, request);
    GSList* filters = gtk_file_chooser_list_filters(GTK_FILE_CHOOSER(chooser));
    ASSERT_EQ(g_slist_length(filters), 1u) << "a filter of MIME types alone is kept";
    GtkFileFilterInfo info{};
    info.contains = GTK_FILE_FILTER_MIME_TYPE;
    info.mime_type = "image/png";
    EXPECT_TRUE(gtk_file_filter_filter(static_cast<GtkFileFilter*>(filters->data), &info));
    info.mime_type = "text/plain";
    EXPECT_FALSE(gtk_file_filter_filter(static_cast<GtkFileFilter*>(filters->data), &info));
    g_slist_free(filters);
    gtk_widget_destroy(chooser);
}

// The scripted answers that tests give: a folder answer answers a folder dialog only.
TEST(FileChooser, ScriptedAnswersTellAFolderDialogFromAFileDialog) {
    // Five answers for the six dialogs opened below, so the last one finds the list used up.
    framework::ScriptedFileDialogs dialogs(Json::parse(R"([{"folder": "/data/Statements"}, {"folder": "/data/Statements"},
                                                           "/data/a.csv", ["/data/b.csv", "/data/c.csv"], null])"));
    framework::OpenDialogRequest files;
    framework::OpenDialogRequest folder;
    folder.directory = true;
    std::vector<std::vector<fs::path>> answers;
    // Collects one entry per dialog. The list is compared right after the last call, so the
    // scripted dialogs have to answer before open returns.
    const auto keep = [&](std::vector<fs::path> paths) { answers.push_back(std::move(paths)); };
    dialogs.open(nullptr, files, keep);
    dialogs.open(nullptr, folder, keep);
    dialogs.open(nullptr, folder, keep);
    dialogs.open(nullptr, files, keep);
    dialogs.open(nullptr, files, keep);
    dialogs.open(nullptr, files, keep);
    // In order: a file dialog meets the first folder answer and is cancelled, which also uses that
    // answer up; the folder dialogs get the second folder answer and then the plain path; a file
    // dialog gets the array of two paths; the last two meet null and the end of the list. A plain
    // path thus answers a folder dialog too, while a folder answer does not fit a file dialog.
    const std::vector<std::vector<fs::path>> expected = {
        {}, {"/data/Statements"}, {"/data/a.csv"}, {"/data/b.csv", "/data/c.csv"}, {}, {}};
    EXPECT_EQ(answers, expected) << "a file dialog cancels a folder answer; null and the end of the list cancel";
}

// Shared between the call helper and its responder, so the response has a place to go whichever of
// the two lives longer.
struct Answer {
    std::optional<framework::InvokeResponse> response;
};

TEST(WindowQueries, AnswerForTheCallersWindow) {
    if (!have_display()) GTEST_SKIP() << "no display";
    config::ApplicationContext context;
    config::WindowSettings settings;
    settings.label = "main";
    // Set in the configuration and not on the GTK window, so is_maximizable and the toggle below
    // must consult the configuration.
    settings.maximizable = false;
    // The label "main" ties these settings to the window host added below and to the labels in
    // each call.
    context.config.app.windows.push_back(settings);
    framework::Application app(std::move(context), framework::ManagedState{}, "key", [](framework::Invoke&) { return false; },
                               &framework::gtk_web_view_host());
    // The plugins have to be in place before the calls, which look them up by name.
    for (auto& plugin : framework::make_core_plugins()) ASSERT_TRUE(app.add_plugin(std::move(plugin)).ok());

    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), "Quarlent");
    // The inner_size query below expects these numbers.
    gtk_window_set_default_size(GTK_WINDOW(window), 640, 480);
    gtk_window_set_decorated(GTK_WINDOW(window), FALSE);
    app.add_window(std::make_unique<framework::GtkWindowHost>("main", window, nullptr));

    // Sends one command straight to the named plugin's handle and returns the JSON of its answer.
    // "window" with "title" gives the full command "plugin:window|title", while handle gets the
    // bare "title" beside it.
    auto call = [&](const std::string& plugin, const std::string& command, Json arguments = Json::object()) {
        framework::Invoke invoke;
        invoke.command = "plugin:" + plugin + "|" + command;
        invoke.body = std::move(arguments);
        // The labels say who is calling, and the queries answer for that window.
        invoke.window_label = "main";
        invoke.webview_label = "main";
        invoke.app = &app;
        auto answer = std::make_shared<Answer>();
        invoke.responder = std::make_shared<framework::InvokeResponder>(
            [answer](framework::InvokeResponse response) { answer->response = std::move(response); });
        EXPECT_TRUE(app.plugin(plugin)->handle(invoke, command)) << command;
        // The answer has to be there as soon as handle returns. This check also separates a
        // missing answer from a null one, because the helper returns null for both.
        EXPECT_TRUE(answer->response) << command;
        return answer->response ? std::get<Json>(answer->response->payload) : Json();
    };

    EXPECT_EQ(call("window", "title"), "Quarlent");
    EXPECT_EQ(call("window", "is_decorated"), false);
    EXPECT_EQ(call("window", "is_resizable"), true);
    EXPECT_EQ(call("window", "is_maximizable"), false) << "the configuration says so";
    EXPECT_EQ(call("window", "is_minimizable"), true);
    EXPECT_EQ(call("window", "scale_factor"), 1);
    EXPECT_EQ(call("window", "inner_size"), Json({{"width", 640}, {"height", 480}}));
    EXPECT_EQ(call("window", "get_all_windows"), Json::array({"main"}));
    EXPECT_EQ(call("webview", "get_all_webviews"), Json::parse(R"([{"label":"main","windowLabel":"main"}])"));
    Json monitors = call("window", "available_monitors");
    ASSERT_TRUE(monitors.is_array());
    ASSERT_FALSE(monitors.empty());
    // Holds only on a display of exactly this size, so the test depends on how the X server was
    // started.
    EXPECT_EQ(monitors[0]["size"], Json({{"width", 1920}, {"height", 1200}})) << "the test display's screen";
    EXPECT_TRUE(call("window", "start_dragging").is_null()) << "no button is held: nothing to drag";
    // The toggle answers null as a success even though the configuration forbids maximising; the
    // query after it shows that nothing changed.
    EXPECT_TRUE(call("window", "internal_toggle_maximize").is_null());
    EXPECT_EQ(call("window", "is_maximized"), false) << "a window that may not maximise stays as it is";
    gtk_widget_destroy(window);
}

}  // namespace
