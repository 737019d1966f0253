// The page's file inputs: the web view's chooser requests are answered with the program's own file
// dialogs, in folder mode for a folder input, so that a page can take a whole folder with its
// relative paths ("Upload folder") and tests can script the answer.
// Thread: main thread.

#include "framework/application/test_hooks.hpp"
#include "framework/core/file_dialogs.hpp"
#include "framework/gtk/gtk_internal.hpp"
#include "framework/page/bridge_script.hpp"

#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace framework::gtk_backend {

namespace {

// The script world of framework/page/file_chooser.js, and the function there that hands over the
// kind of the file input that asked last ("folder", "files" or "").
constexpr const char* file_chooser_world = "quarlent-file-chooser";
constexpr std::string_view take_function = "__quarlentTakeFileChooserKind";

std::string file_chooser_script() {
    return replace_all(std::string(file_chooser_script_source), "@TAKE_FUNCTION@", take_function);
}

// WebKitGTK offers directory upload as a feature flag, without a setting of its own; it is on by
// default in 2.50, and turned on here so that a later default cannot take "Upload folder" away.
void enable_directory_upload(WebKitSettings* settings) {
    WebKitFeatureList* features = webkit_settings_get_all_features();
    for (gsize index = 0; index < webkit_feature_list_get_length(features); ++index) {
        WebKitFeature* feature = webkit_feature_list_get(features, index);
        if (g_strcmp0(webkit_feature_get_identifier(feature), "DirectoryUpload") == 0) {
            webkit_settings_set_feature_enabled(settings, feature, TRUE);
        }
    }
    webkit_feature_list_unref(features);
}

// The request's accept list: its MIME types, and its file-name patterns, which only its filter holds.
FileChooserAsk ask_of(WebKitFileChooserRequest* request, bool folder) {
    FileChooserAsk ask;
    ask.folder = folder;
    ask.multiple = webkit_file_chooser_request_get_select_multiple(request);
    if (const gchar* const* mime_types = webkit_file_chooser_request_get_mime_types(request)) {
        for (auto* type = mime_types; *type; ++type) ask.mime_types.emplace_back(*type);
    }
    if (GtkFileFilter* filter = webkit_file_chooser_request_get_mime_types_filter(request)) {
        GVariantPtr description(g_variant_ref_sink(gtk_file_filter_to_gvariant(filter)));
        GVariantIter* rules = nullptr;
        const gchar* name = nullptr;
        g_variant_get(description.get(), "(&sa(us))", &name, &rules);
        guint32 kind = 0;
        const gchar* text = nullptr;
        while (g_variant_iter_loop(rules, "(u&s)", &kind, &text)) {
            if (kind == 0) ask.patterns.emplace_back(text);  // 0 is a pattern, 1 a MIME type
        }
        g_variant_iter_free(rules);
    }
    return ask;
}

void answer_request(WebKitWebView* webview, GObjectPtr<WebKitFileChooserRequest> request, bool folder) {
    WindowHost* parent = host().app ? host().app->window(label_of(webview)) : nullptr;
    auto held = std::make_shared<GObjectPtr<WebKitFileChooserRequest>>(std::move(request));
    program_file_dialogs()->open(parent, file_chooser_dialog(ask_of(held->get(), folder)),
                                 [held](std::vector<std::filesystem::path> paths) {
                                     if (paths.empty()) {
                                         webkit_file_chooser_request_cancel(held->get());
                                         return;
                                     }
                                     // A folder is handed over as itself: the web view reads the files
                                     // below it and gives each its path relative to the folder's parent.
                                     std::vector<const gchar*> names;
                                     for (const auto& path : paths) names.push_back(path.c_str());
                                     names.push_back(nullptr);
                                     webkit_file_chooser_request_select_files(held->get(), names.data());
                                 });
}

// The kind of input is asked of the file chooser script before the dialog opens; a page where the
// script did not run (or a chooser that no click announced) gets the file dialog.
gboolean on_run_file_chooser(WebKitWebView* webview, WebKitFileChooserRequest* request, gpointer) {
    struct Pending {
        GObjectPtr<WebKitWebView> webview;
        GObjectPtr<WebKitFileChooserRequest> request;
    };
    auto* pending = new Pending{GObjectPtr<WebKitWebView>::retain(webview), GObjectPtr<WebKitFileChooserRequest>::retain(request)};
    const std::string script = "typeof " + std::string(take_function) + " === 'function' ? " + std::string(take_function) + "() : ''";
    webkit_web_view_evaluate_javascript(
        webview, script.c_str(), -1, file_chooser_world, nullptr, nullptr,
        +[](GObject* source, GAsyncResult* result, gpointer data) {
            std::unique_ptr<Pending> pending(static_cast<Pending*>(data));
            GErrorHolder error;
            GObjectPtr<JSCValue> value = GObjectPtr<JSCValue>::adopt(
                webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, error.out()));
            bool folder = false;
            if (value && jsc_value_is_string(value.get())) {
                GCharPtr kind(jsc_value_to_string(value.get()));
                folder = g_strcmp0(kind.get(), "folder") == 0;
            }
            answer_request(pending->webview.get(), std::move(pending->request), folder);
        },
        pending);
    return TRUE;
}

}  // namespace

void answer_file_choosers(WebKitUserContentManager* content, WebKitWebView* webview) {
    enable_directory_upload(webkit_web_view_get_settings(webview));
    WebKitUserScript* script = webkit_user_script_new_for_world(
        file_chooser_script().c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME, WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START,
        file_chooser_world, nullptr, nullptr);
    webkit_user_content_manager_add_script(content, script);
    webkit_user_script_unref(script);
    g_signal_connect(webview, "run-file-chooser", G_CALLBACK(on_run_file_chooser), nullptr);
}

}  // namespace framework::gtk_backend
