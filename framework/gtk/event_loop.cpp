// The GTK event loop under the application: the build on the window system, the loop's first ready
// event (the windows, then the setup hook), the end of the run, and the platform host that the
// facilities reach (monitors, file choosers, notifications).
// Thread: main thread.

#include "framework/application/builder.hpp"
#include "framework/application/test_hooks.hpp"
#include "framework/bridge/protocol.hpp"
#include "framework/core/platform.hpp"
#include "framework/gtk/gtk_internal.hpp"
#include "framework/linux/freedesktop_notifier.hpp"
#include "framework/plugins/core_plugins.hpp"

#include <spawn.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

// POSIX leaves this declaration to the program. start_again passes it on, so the new process gets
// the environment as it stands at the restart.
extern char** environ;

namespace framework {

namespace gtk_backend {

// Built on the first call and shared by every later one. Both pointers in it are null until
// Builder::build fills them at its very end.
Host& host() {
    static Host instance;
    return instance;
}

// A null web view and one that carries no label both give the empty string.
std::string label_of(WebKitWebView* webview) {
    if (!webview) return {};
    const char* label = static_cast<const char*>(g_object_get_data(G_OBJECT(webview), window_label_key));
    return label ? label : "";
}

// The search resumes behind the inserted text, so a `to` that contains `from` is not replaced
// again: "a" to "aa" in "ab" gives "aab" and goes on at index 2. `from` must not be empty, since
// an empty string matches at every position and the loop would never end.
std::string replace_all(std::string text, std::string_view from, std::string_view to) {
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// A file that cannot be opened reads as an empty string, the same as an empty file. start_again
// relies on that and then starts nothing.
std::string read_text_file(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// JavaScriptCore returns a newly allocated string, which the GCharPtr frees; `result` stays with
// the caller.
GCharPtr message_text(WebKitJavascriptResult* result) {
    return GCharPtr(jsc_value_to_string(webkit_javascript_result_get_js_value(result)));
}

namespace {

// Leaves from inside the running loop, so the restart check and the exit code at the end of
// run_event_loop are not reached.
[[noreturn]] void exit_with_setup_failure(const std::string& error) {
    std::cerr << "Failed to setup app: " << error << std::endl;
    std::exit(101);
}

// Idle callback that reads the application from host(), which has to be set before the loop
// starts. The configured windows come first, in their configured order, so the setup hook already
// finds them in the application. A failure in either step ends the process, and removing the
// source keeps the work from running twice.
gboolean on_first_ready(gpointer) {
    Application& app = *host().app;
    for (const auto& settings : app.context().config.app.windows) {
        if (!settings.create) continue;
        auto window = create_window(app, settings);
        if (!window) exit_with_setup_failure(window.error());
        app.add_window(std::move(*window));
    }
    if (const auto& hook = app.wiring().setup_hook) {
        if (auto setup = hook(app); !setup) {
            exit_with_setup_failure("error encountered during setup hook: " + setup.error());
        }
    }
    return G_SOURCE_REMOVE;
}

// Starts the program's executable again with the arguments this process got, without waiting.
void start_again() {
    std::string arguments = read_text_file("/proc/self/cmdline");
    std::vector<std::string> parts;
    // Each argument ends with a NUL byte. For "app\0--x\0" the first round takes 0 to 3 and goes
    // on at 4, the second takes 4 to 7 and goes on at 8, the size, which ends the loop. An empty
    // argument stays as an empty part, so the positions of the others do not shift.
    for (std::size_t start = 0; start < arguments.size();) {
        auto end = arguments.find('\0', start);
        if (end == std::string::npos) end = arguments.size();
        parts.emplace_back(arguments.substr(start, end - start));
        start = end + 1;
    }
    if (parts.empty()) return;
    std::vector<char*> argv;
    // The pointers lead into the strings of `parts`, so they are taken only once that vector is
    // complete: growing it afterwards could move the strings and leave argv dangling.
    for (auto& part : parts) argv.push_back(part.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    // The executable comes from the /proc link and not from the first argument, which may be a
    // bare name or a relative path that no longer leads to the program.
    posix_spawn(&child, "/proc/self/exe", nullptr, nullptr, argv.data(), environ);
}

// The test switches that send the web view's network traffic to a test server: a proxy for every
// http and https request, and the test server's certificate accepted for the host it stands in for.
Result<void> route_through_test_server(WebKitWebContext* web_context) {
    const TestHooks& hooks = test_hooks();
    if (!hooks.web_proxy.empty()) {
        // Hosts that are reached directly even with the proxy set, so local servers keep working.
        // The list ends with nullptr.
        const char* direct[] = {"127.0.0.1", "localhost", nullptr};
        WebKitNetworkProxySettings* proxy = webkit_network_proxy_settings_new(hooks.web_proxy.c_str(), direct);
        webkit_website_data_manager_set_network_proxy_settings(
            webkit_web_context_get_website_data_manager(web_context), WEBKIT_NETWORK_PROXY_MODE_CUSTOM, proxy);
        webkit_network_proxy_settings_free(proxy);
    }
    if (!hooks.trusted_certificate_file.empty()) {
        GErrorHolder error;
        auto certificate = GObjectPtr<GTlsCertificate>::adopt(
            g_tls_certificate_new_from_file(hooks.trusted_certificate_file.c_str(), error.out()));
        // Fails the whole build, so a test run stops here with a clear message and not later with
        // TLS errors in the page.
        if (!certificate) return fail("the test certificate cannot be read: " + error.message("unreadable"));
        webkit_web_context_allow_tls_certificate_for_host(web_context, certificate.get(),
                                                          hooks.trusted_certificate_host.c_str());
    }
    return {};
}

class GtkWebViewHost final : public WebViewHost {
public:
    // Makes gtk_main return in run_event_loop, which then handles the restart and exits with the
    // application's code.
    void quit_loop() override { gtk_main_quit(); }

    std::vector<MonitorInfo> monitors() const override {
        std::vector<MonitorInfo> monitors;
        GdkDisplay* display = gdk_display_get_default();
        // Without a display the loop does not run and the list is empty. A monitor that
        // monitor_info cannot describe is left out, so a position in the list need not equal GDK's
        // monitor number.
        for (int i = 0; display && i < gdk_display_get_n_monitors(display); ++i) {
            if (auto info = monitor_info(gdk_display_get_monitor(display, i))) monitors.push_back(*info);
        }
        return monitors;
    }

    std::optional<MonitorInfo> primary_monitor() const override {
        GdkDisplay* display = gdk_display_get_default();
        return display ? monitor_info(gdk_display_get_primary_monitor(display)) : std::nullopt;
    }

    std::shared_ptr<FileDialogs> file_dialogs() override { return program_file_dialogs(); }

    // Returns as soon as the dialog is shown; `closed` runs later, from the response signal, while
    // the dialog still exists. It is called without a check, so it must hold a function.
    void show_error_dialog(WindowHost* parent, const std::string& title, const std::string& text,
                           std::function<void()> closed) override {
        // Every window of this backend is a GtkWindowHost.
        GtkWindow* over = parent ? GTK_WINDOW(static_cast<GtkWindowHost*>(parent)->gtk_window()) : nullptr;
        // Title and text go through "%s" because GTK takes a printf format here, and a percent
        // sign in an error message would otherwise be read as a conversion.
        GtkWidget* dialog = gtk_message_dialog_new(over, GtkDialogFlags(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
                                                   GTK_MESSAGE_ERROR, GTK_BUTTONS_CLOSE, "%s", title.c_str());
        gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(dialog), "%s", text.c_str());
        gtk_window_set_title(GTK_WINDOW(dialog), title.c_str());
        using Closed = std::function<void()>;
        // The callback lives on the heap because it has to outlast this call. The signal
        // connection owns it and deletes it through the destroy function when the handler goes
        // away with the dialog.
        g_signal_connect_data(
            dialog, "response",
            G_CALLBACK(+[](GtkDialog* shown, gint, gpointer data) {
                (*static_cast<Closed*>(data))();
                gtk_widget_destroy(GTK_WIDGET(shown));
            }),
            new Closed(std::move(closed)), [](gpointer data, GClosure*) { delete static_cast<Closed*>(data); },
            GConnectFlags(0));
        gtk_widget_show(dialog);
    }

    std::shared_ptr<Notifier> notifier(const std::string& app_name, const std::string& desktop_entry) override {
        return make_freedesktop_notifier(app_name, desktop_entry);
    }
};

}  // namespace

}  // namespace gtk_backend

// The host is static, so the pointer that build gives to the Application stays valid until the
// process exits.
WebViewHost& gtk_web_view_host() {
    static gtk_backend::GtkWebViewHost host;
    return host;
}

Builder::Builder() : invoke_key_(make_invoke_key()) {}

// Only stores the handler; build registers it with the web context, so a scheme has to be added
// before that call.
void Builder::register_uri_scheme(std::string name, SchemeHandler handler) {
    schemes_.push_back(Scheme{std::move(name), std::move(handler)});
}

// Moves the state, the command handler, the plugins, the schemes and the setup hook out of the
// builder, so a builder is good for one build. GTK has to be initialised before the rest, and
// host() is filled last, so a failed build leaves no pointer to a destroyed application there.
Result<std::unique_ptr<Application>> Builder::build(config::ApplicationContext context) {
    if (!gtk_init_check(nullptr, nullptr)) return fail("the window system is unavailable (no display)");

    auto app = std::make_unique<Application>(std::move(context), std::move(state_), invoke_key_,
                                             std::move(command_handler_), &gtk_web_view_host());
    // Core plugins are added before the builder's own. The first one that fails ends the build
    // with its error.
    for (auto& plugin : make_core_plugins()) {
        if (auto added = app->add_plugin(std::move(plugin)); !added) return fail(added.error());
    }
    for (auto& plugin : plugins_) {
        if (auto added = app->add_plugin(std::move(plugin)); !added) return fail(added.error());
    }
    plugins_.clear();

    WebKitWebContext* web_context =
        test_hooks().ephemeral_web_context ? webkit_web_context_new_ephemeral() : webkit_web_context_new();
    if (auto routed = gtk_backend::route_through_test_server(web_context); !routed) return fail(routed.error());
    if (gtk_backend::automation_enabled()) {
        webkit_web_context_set_automation_allowed(web_context, TRUE);
        g_signal_connect(web_context, "automation-started", G_CALLBACK(gtk_backend::on_automation_started), nullptr);
    }
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(web_context);
    g_signal_connect(web_context, "download-started", G_CALLBACK(gtk_backend::on_download_started), nullptr);
    // Marking a scheme as secure keeps WebKit from treating its resources as insecure content, and
    // marking it as CORS-enabled lets pages of another origin send it CORS requests. No destroy
    // function is passed, so `data` must stay valid for as long as the context can call back.
    auto register_scheme = [&](const std::string& name, WebKitURISchemeRequestCallback callback, gpointer data) {
        webkit_web_context_register_uri_scheme(web_context, name.c_str(), callback, data, nullptr);
        webkit_security_manager_register_uri_scheme_as_secure(security, name.c_str());
        webkit_security_manager_register_uri_scheme_as_cors_enabled(security, name.c_str());
    };
    register_scheme(std::string(ipc_scheme), gtk_backend::on_ipc_request, nullptr);
    register_scheme(std::string(app_scheme), gtk_backend::on_app_request, nullptr);
    for (auto& scheme : schemes_) {
        app->add_private_scheme(scheme.name);
        register_scheme(scheme.name, gtk_backend::on_custom_request, new gtk_backend::CustomScheme{std::move(scheme.handler)});
    }
    schemes_.clear();
    app->wiring().setup_hook = std::move(setup_hook_);

    // A plain pointer, not ownership: the caller has to keep the returned application alive, which
    // run_event_loop does by releasing it for good.
    gtk_backend::host().app = app.get();
    gtk_backend::host().web_context = web_context;
    return app;
}

void run_event_loop(std::unique_ptr<Application> app) {
    Application* running = app.release();  // lives until the process exits
    gtk_backend::host().app = running;
    // Queued before the loop starts and at high priority, so the windows are made ahead of sources
    // with default priority.
    g_idle_add_full(G_PRIORITY_HIGH, gtk_backend::on_first_ready, nullptr, nullptr);
    gtk_main();
    // The new process starts while this one is still on its way out, so the two overlap for a
    // moment.
    if (running->restart_requested()) gtk_backend::start_again();
    std::cout.flush();
    std::cerr.flush();
    std::exit(running->exit_code());
}

}  // namespace framework
