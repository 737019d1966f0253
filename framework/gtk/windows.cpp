// The windows: each made with its web view from its settings, with the bridge and the test page
// script added, and closed through the page's leave prompt.
// Thread: main thread.

#include "framework/application/test_hooks.hpp"
#include "framework/core/capture_permission.hpp"
#include "framework/core/platform.hpp"
#include "framework/gtk/gtk_internal.hpp"

#include <fstream>
#include <iostream>
#include <iterator>

namespace framework::gtk_backend {

namespace {

void on_test_report(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer) {
    GCharPtr text = message_text(result);
    std::cout << "RESULT " << (text ? text.get() : "") << std::endl;
}
gboolean on_focus_in(GtkWidget*, GdkEvent*, gpointer) {
    host().app->emit("window:focus", nullptr);
    return FALSE;
}

gboolean on_focus_out(GtkWidget*, GdkEvent*, gpointer) {
    host().app->emit("window:blur", nullptr);
    return FALSE;
}
// ---- closing ----------------------------------------------------------------------------------

// Closing goes through the page: the web view is asked to close, which runs the page's leave prompt
// (unsaved work, an upload under way). The page may keep the window open once. A second close
// request while the page has not let go, or a page that does not answer within
// close_answer_timeout, closes the window anyway, so a page can never keep it for good.
constexpr guint close_answer_timeout_ms = 3000;
constexpr const char* close_state_key = "quarlent-close-state";

struct CloseState {
    bool asked = false;        // the page was asked to let the window close and has not said no
    guint answer_timer = 0;    // waits for the page's answer
    GtkWidget* prompt = nullptr;  // the leave prompt, while it is shown
};

CloseState& close_state(GtkWidget* window) {
    auto* state = static_cast<CloseState*>(g_object_get_data(G_OBJECT(window), close_state_key));
    if (!state) {
        state = new CloseState;
        g_object_set_data_full(G_OBJECT(window), close_state_key, state, [](gpointer data) {
            auto* held = static_cast<CloseState*>(data);
            if (held->answer_timer) g_source_remove(held->answer_timer);
            delete held;
        });
    }
    return *state;
}

void stop_answer_timer(CloseState& state) {
    if (state.answer_timer) g_source_remove(state.answer_timer);
    state.answer_timer = 0;
}

gboolean on_close_answer_late(gpointer window) {
    close_state(GTK_WIDGET(window)).answer_timer = 0;
    gtk_widget_destroy(GTK_WIDGET(window));
    return G_SOURCE_REMOVE;
}

gboolean on_delete_event(GtkWidget* window, GdkEvent*, gpointer webview) {
    CloseState& state = close_state(window);
    if (state.asked) return FALSE;  // asked before and not answered: close now
    state.asked = true;
    state.answer_timer = g_timeout_add(close_answer_timeout_ms, on_close_answer_late, window);
    webkit_web_view_try_close(WEBKIT_WEB_VIEW(webview));
    return TRUE;
}

// The page let the window close (it had no leave prompt, or the user chose to leave).
void on_webview_close(WebKitWebView*, gpointer window) { gtk_widget_destroy(GTK_WIDGET(window)); }

// The page's leave prompt, shown by the shell so that it knows the user's answer: "Stay" ends this
// close request (the next one asks again); "Leave" closes.
gboolean on_script_dialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer window) {
    if (webkit_script_dialog_get_dialog_type(dialog) != WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM) return FALSE;
    CloseState& state = close_state(GTK_WIDGET(window));
    stop_answer_timer(state);  // the page answered by asking the user
    // Not modal: the page waits for the answer anyway, and a modal prompt would keep the window's own
    // close button from reaching the shell.
    GtkWidget* prompt = gtk_message_dialog_new(GTK_WINDOW(window), GTK_DIALOG_DESTROY_WITH_PARENT,
                                               GTK_MESSAGE_QUESTION, GTK_BUTTONS_NONE, "Leave this page?");
    gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(prompt), "Changes that you made may not be saved.");
    gtk_window_set_title(GTK_WINDOW(prompt), "Leave this page?");
    gtk_dialog_add_buttons(GTK_DIALOG(prompt), "_Stay", GTK_RESPONSE_CANCEL, "_Leave", GTK_RESPONSE_ACCEPT, nullptr);
    gtk_dialog_set_default_response(GTK_DIALOG(prompt), GTK_RESPONSE_CANCEL);
    state.prompt = prompt;
    webkit_script_dialog_ref(dialog);
    struct Pending {
        WebKitScriptDialog* dialog;
        GtkWidget* window;
    };
    g_signal_connect_data(
        prompt, "response",
        G_CALLBACK(+[](GtkDialog* shown, gint response, gpointer data) {
            auto* pending = static_cast<Pending*>(data);
            bool leave = response == GTK_RESPONSE_ACCEPT;
            CloseState& state = close_state(pending->window);
            state.prompt = nullptr;
            if (!leave) state.asked = false;
            webkit_script_dialog_confirm_set_confirmed(pending->dialog, leave);
            webkit_script_dialog_close(pending->dialog);
            gtk_widget_destroy(GTK_WIDGET(shown));
        }),
        new Pending{dialog, GTK_WIDGET(window)},
        [](gpointer data, GClosure*) {
            auto* pending = static_cast<Pending*>(data);
            webkit_script_dialog_unref(pending->dialog);
            delete pending;
        },
        GConnectFlags(0));
    gtk_widget_show(prompt);
    return TRUE;
}
// The page's process ended: the application decides whether the page is loaded again.
void on_web_process_terminated(WebKitWebView* webview, WebKitWebProcessTerminationReason reason, gpointer) {
    WebProcessEnd end = WebProcessEnd::crashed;
    if (reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT) end = WebProcessEnd::exceeded_memory_limit;
    if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API) end = WebProcessEnd::ended_by_the_shell;
    host().app->web_process_ended(label_of(webview), end);
}

void on_window_destroy(GtkWidget* window, gpointer) {
    const char* label = static_cast<const char*>(g_object_get_data(G_OBJECT(window), window_label_key));
    host().app->remove_window(label ? label : "");
}

GObjectPtr<GdkPixbuf> icon_pixbuf(const config::IconImage& icon) {
    GBytesPtr bytes(g_bytes_new_static(icon.rgba.data(), icon.rgba.size()));
    return GObjectPtr<GdkPixbuf>::adopt(gdk_pixbuf_new_from_bytes(bytes.get(), GDK_COLORSPACE_RGB, TRUE, 8,
                                                                 static_cast<int>(icon.width),
                                                                 static_cast<int>(icon.height),
                                                                 static_cast<int>(icon.width * 4)));
}

// Dictation needs the microphone: the app's own page gets it without a prompt. A camera or screen
// request, or one from a page elsewhere, is refused. The engine asks only for the top frame's
// document and for frames the page lets capture, which it does not: a frame of another origin is
// refused by the engine itself. Other kinds of permission requests keep the engine's default (refused).
gboolean on_permission_request(WebKitWebView* webview, WebKitPermissionRequest* request, gpointer) {
    if (!WEBKIT_IS_USER_MEDIA_PERMISSION_REQUEST(request)) return FALSE;
    auto* media = WEBKIT_USER_MEDIA_PERMISSION_REQUEST(request);
    const char* uri = webkit_web_view_get_uri(webview);
    CaptureRequest capture{uri ? uri : "", webkit_user_media_permission_is_for_audio_device(media) != FALSE,
                           webkit_user_media_permission_is_for_video_device(media) != FALSE,
                           webkit_user_media_permission_is_for_display_device(media) != FALSE};
    if (grants_capture(capture, app_origin())) {
        webkit_permission_request_allow(request);
    } else {
        webkit_permission_request_deny(request);
    }
    return TRUE;
}

}  // namespace

// Whether a WebDriver session may drive the program: only in a build made with QUARLENT_AUTOMATION
// (never the released program), and only when the test entry point asks for it.
gboolean automation_enabled() {
#ifdef QUARLENT_AUTOMATION
    return test_hooks().automation ? TRUE : FALSE;
#else
    return FALSE;
#endif
}

// The driver's session asks for a browsing context: it gets the main window's web view, made
// under automation control from the start.
WebKitWebView* on_automation_create_web_view(WebKitAutomationSession*, gpointer) {
    // Every window of this backend is a GtkWindowHost.
    auto* main = static_cast<GtkWindowHost*>(host().app ? host().app->window("main") : nullptr);
    return main ? main->webview() : nullptr;
}

void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer) {
    g_signal_connect(session, "create-web-view", G_CALLBACK(on_automation_create_web_view), nullptr);
}

Result<std::unique_ptr<GtkWindowHost>> create_window(Application& app, const config::WindowSettings& settings) {
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    if (!window) return fail("could not create the window `" + settings.label + "`");
    gtk_window_set_title(GTK_WINDOW(window), settings.title.c_str());
    gtk_window_set_default_size(GTK_WINDOW(window), static_cast<int>(settings.width), static_cast<int>(settings.height));
    if (settings.minWidth || settings.minHeight) {
        GdkGeometry hints{};
        hints.min_width = static_cast<int>(settings.minWidth.value_or(0));
        hints.min_height = static_cast<int>(settings.minHeight.value_or(0));
        gtk_window_set_geometry_hints(GTK_WINDOW(window), nullptr, &hints, GDK_HINT_MIN_SIZE);
    }
    gtk_window_set_resizable(GTK_WINDOW(window), settings.resizable);
    gtk_window_set_decorated(GTK_WINDOW(window), settings.decorations);
    if (settings.center) gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER);
    if (app.context().default_window_icon) {
        auto icon = icon_pixbuf(*app.context().default_window_icon);
        gtk_window_set_icon(GTK_WINDOW(window), icon.get());
    }
    g_object_set_data_full(G_OBJECT(window), window_label_key, g_strdup(settings.label.c_str()), g_free);

    auto content = GObjectPtr<WebKitUserContentManager>::adopt(webkit_user_content_manager_new());
    const TestHooks& hooks = test_hooks();
    auto web_settings = GObjectPtr<WebKitSettings>::adopt(webkit_settings_new());
    webkit_settings_set_enable_write_console_messages_to_stdout(web_settings.get(), hooks.console_to_stdout);
    webkit_settings_set_javascript_can_open_windows_automatically(web_settings.get(), FALSE);
    webkit_settings_set_enable_media_stream(web_settings.get(), TRUE);
    if (hooks.mock_capture_devices) webkit_settings_set_enable_mock_capture_devices(web_settings.get(), TRUE);

    auto* webview = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", host().web_context,
                                                 "user-content-manager", content.get(), "settings",
                                                 web_settings.get(), "is-controlled-by-automation",
                                                 automation_enabled(), nullptr));
    g_object_set_data_full(G_OBJECT(webview), window_label_key, g_strdup(settings.label.c_str()), g_free);
    add_bridge_to(content.get(), webview, app.invoke_key());
    if (!hooks.page_script.empty()) {
        WebKitUserScript* script = webkit_user_script_new(read_text_file(hooks.page_script).c_str(),
                                                          WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                          WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_END, nullptr, nullptr);
        webkit_user_content_manager_add_script(content.get(), script);
        webkit_user_script_unref(script);
        // The test's script reports through its own message handler; each report becomes one line
        // "RESULT <text>" on standard output.
        webkit_user_content_manager_register_script_message_handler(content.get(), "testReport");
        g_signal_connect(content.get(), "script-message-received::testReport", G_CALLBACK(on_test_report), nullptr);
    }
    keep_on_app_origin(webview);
    answer_file_choosers(content.get(), webview);
    g_signal_connect(window, "focus-in-event", G_CALLBACK(on_focus_in), nullptr);
    g_signal_connect(window, "focus-out-event", G_CALLBACK(on_focus_out), nullptr);
    g_signal_connect(window, "destroy", G_CALLBACK(on_window_destroy), nullptr);
    g_signal_connect(window, "delete-event", G_CALLBACK(on_delete_event), webview);
    g_signal_connect(webview, "close", G_CALLBACK(on_webview_close), window);
    g_signal_connect(webview, "script-dialog", G_CALLBACK(on_script_dialog), window);
    g_signal_connect(webview, "permission-request", G_CALLBACK(on_permission_request), nullptr);
    g_signal_connect(webview, "web-process-terminated", G_CALLBACK(on_web_process_terminated), nullptr);

    gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(webview));
    std::string url;
    if (settings.url.kind == config::WebviewUrl::Kind::external) {
        url = settings.url.value;
    } else {
        url = settings.url.value == "index.html" ? app_origin() + "/" : private_scheme_url(app_scheme, settings.url.value);
    }
    webkit_web_view_load_uri(webview, url.c_str());
    if (settings.visible) {
        gtk_widget_show_all(window);
        if (settings.focus) gtk_window_present(GTK_WINDOW(window));
    }
    return std::make_unique<GtkWindowHost>(settings.label, window, webview);
}

}  // namespace framework::gtk_backend
