// The update facility as a plug-in of the namespace "updater": `check`, `download`, `install` and
// `download_and_install`. Arguments are read on the main thread; the work runs as a task on a
// blocking worker and answers from there. Updates and packages live in the calling web view's
// resource table.

#include "framework/bridge/arguments.hpp"
#include "framework/bridge/channel.hpp"
#include "framework/application/application.hpp"
#include "framework/application/test_hooks.hpp"
#include "framework/plugins/plugin_arguments.hpp"
#include "framework/plugins/stock_plugins.hpp"
#include "framework/plugins/updater/updater.hpp"
#include "framework/runtime/command_task.hpp"

#include <filesystem>

#include <cstdlib>
#include <limits>

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>
#endif

namespace framework {

namespace {

namespace args = plugin_arguments;
using namespace updater;

// Words the refusal of an argument with the wrong JSON type. `expected` goes into the sentence as
// it stands, so callers pass a ready phrase such as "u64" or "a boolean".
std::string wrong_type(std::string_view command, std::string_view key, const Json& value, std::string_view expected) {
    return args::invalid_args(command, key, "invalid type: " + describe_json_value(value) + ", expected " +
                                                std::string(expected));
}

// The result has three outcomes: an error for a bad value, an empty optional when the argument is
// absent, and otherwise the number. Callers unwrap the outer Result and pass the optional on, so
// an absent time-out stays distinct from 0.
Result<std::optional<std::uint64_t>> optional_milliseconds(const Invoke& invoke, std::string_view command,
                                                           std::string_view key) {
    const Json* value = args::member(invoke, key);
    if (!value) return std::optional<std::uint64_t>();
    // Only a non-negative integer passes: 1500 is taken, while -5, 1.5 and the string "1500" are
    // refused.
    if (!value->is_number_unsigned()) return fail(wrong_type(command, key, *value, "u64"));
    // The HTTP client takes a signed long of milliseconds.
    auto milliseconds = value->get<std::uint64_t>();
    // On Windows a long has 32 bits, so the limit there is 2147483647 ms, about 24.8 days:
    // 3000000000 is refused there but accepted where long has 64 bits. Without the test a later
    // narrowing could turn a long time-out into a negative one.
    if (milliseconds > static_cast<std::uint64_t>(std::numeric_limits<long>::max())) {
        return fail(wrong_type(command, key, *value, "a time-out in milliseconds"));
    }
    return std::optional<std::uint64_t>(milliseconds);
}

// Keeps "absent" apart from "false", so the caller decides what absence means: `check` turns it
// into false, while the install commands hand the empty optional on to install_update.
Result<std::optional<bool>> optional_flag(const Invoke& invoke, std::string_view command, std::string_view key) {
    const Json* value = args::member(invoke, key);
    if (!value) return std::optional<bool>();
    if (!value->is_boolean()) return fail(wrong_type(command, key, *value, "a boolean"));
    return std::optional<bool>(value->get<bool>());
}

// RFC 9110 token characters: what a header name may hold.
bool is_token(std::string_view text) {
    // The loop below would accept an empty name, since it finds no bad character in it.
    if (text.empty()) return false;
    for (char c : text) {
        // The ranges are written out because std::isalnum depends on the locale and is undefined
        // for negative char values. "X-Api-Key" passes; "X Key" and "X:Key" fail on the space and
        // the colon.
        bool alnum = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!alnum && std::string_view("!#$%&'*+-.^_`|~").find(c) == std::string_view::npos) return false;
    }
    return true;
}

// A header value must not end the header line early: no CR, LF or NUL.
bool is_header_value(std::string_view text) { return text.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos; }

// "headers": a list of [name, value] pairs, or an object of names to values.
Result<HeaderList> optional_headers(const Invoke& invoke, std::string_view command) {
    const Json* value = args::member(invoke, "headers");
    HeaderList headers;
    if (!value) return headers;
    // Both accepted shapes go through this one step, so the type, name and value tests are the
    // same for a list and for an object.
    auto add = [&](const Json& name, const Json& text) -> Result<void> {
        if (!name.is_string() || !text.is_string()) {
            return fail(args::invalid_args(command, "headers", "a header name and value are texts"));
        }
        // get_ref demands that the value really holds a string, so the type test above has to come
        // first.
        const auto& name_text = name.get_ref<const std::string&>();
        const auto& value_text = text.get_ref<const std::string&>();
        if (!is_token(name_text)) return fail(args::invalid_args(command, "headers", "invalid header name `" + name_text + "`"));
        // The message names the header but leaves out its value.
        if (!is_header_value(value_text)) {
            return fail(args::invalid_args(command, "headers", "invalid value for the header `" + name_text + "`"));
        }
        // Entries are appended and not merged: [["A","1"],["A","2"]] yields two headers named A,
        // in that order.
        headers.emplace_back(name_text, value_text);
        return {};
    };
    if (value->is_array()) {
        for (const Json& pair : *value) {
            if (!pair.is_array() || pair.size() != 2) {
                return fail(args::invalid_args(command, "headers", "expected [name, value] pairs"));
            }
            // The first bad pair ends the reading, and the headers gathered so far are dropped
            // with the local list.
            if (auto added = add(pair[0], pair[1]); !added) return fail(added.error());
        }
    } else if (value->is_object()) {
        // Keys of a JSON object are already strings; the name is wrapped in Json only to fit
        // `add`. A page that must send one name twice needs the list form.
        for (const auto& [name, text] : value->items()) {
            if (auto added = add(Json(name), text); !added) return fail(added.error());
        }
    } else {
        return fail(wrong_type(command, "headers", *value, "a list of [name, value] pairs"));
    }
    return headers;
}

// Gives the arguments as UTF-8 on Windows and an empty list on other platforms, where the body
// between the preprocessor lines is left out.
std::vector<std::string> own_arguments_after_the_first() {
    std::vector<std::string> arguments;
#ifdef _WIN32
    int count = 0;
    // CommandLineToArgvW returns null on failure; the list then stays empty and start-up goes on.
    if (wchar_t** list = CommandLineToArgvW(GetCommandLineW(), &count)) {
        // Index 0 is the program's own name, so the copy starts at 1.
        for (int i = 1; i < count; ++i) {
            // With -1 as the input length, the size returned counts the closing NUL. "--tray"
            // gives 7, so the string is made 6 long; a failed conversion gives 0 and an empty
            // string.
            int size = WideCharToMultiByte(CP_UTF8, 0, list[i], -1, nullptr, 0, nullptr, nullptr);
            std::string text(static_cast<std::size_t>(size > 0 ? size - 1 : 0), '\0');
            // The closing NUL lands on the string's own terminator, one past its last character,
            // where writing a NUL is allowed.
            WideCharToMultiByte(CP_UTF8, 0, list[i], -1, text.data(), size, nullptr, nullptr);
            arguments.push_back(std::move(text));
        }
        // The argument list is one block owned by the caller, so a single LocalFree releases the
        // array and its strings; it must come after the last conversion.
        LocalFree(list);
    }
#endif
    return arguments;
}

struct DownloadCall {
    ResourceId rid = 0;
    std::shared_ptr<Channel> channel;
    DownloadOptions options;
};

// The handlers read arguments, look up resources and then start a task. What initialize prepared
// reaches the tasks through a shared pointer to const, so several of them can read it at once
// without a lock.
class UpdaterPlugin final : public Plugin {
public:
    std::string_view name() const override { return "updater"; }

    // Has to succeed before a command is handled, because the tasks dereference context_. With
    // unreadable settings it returns early and leaves context_ null.
    Result<void> initialize(Application& app, const Json* config) override {
        auto settings = read_update_feed_settings(config);
        if (!settings) return fail(settings.error());
        auto context = std::make_shared<UpdaterContext>();
        context->settings = std::move(*settings);
        context->current_version = app.context().package.version;
        context->target = this_build_update_target();
        // These three switches come from the configuration alone; no argument of the commands
        // below changes them.
        context->http.accept_invalid_certs = context->settings.dangerous_accept_invalid_certs;
        context->http.accept_invalid_hostnames = context->settings.dangerous_accept_invalid_hostnames;
        context->http.allow_insecure_redirects = context->settings.dangerous_insecure_transport_protocol;
        context->http.test_ca_file = test_hooks().update_feed_ca_file;
        context->program_arguments = own_arguments_after_the_first();
        context->linux_install.kind = context->target.kind;
        context->linux_install.temporary_root = std::filesystem::temp_directory_path();
        // An AppImage's runtime names the file it runs from; the update replaces that file.
        if (context->target.kind == BundleKind::appimage) {
            // getenv returns null when the variable is not set, and a path must not be built from
            // null; `appimage` then keeps its initial value.
            if (const char* appimage = std::getenv("APPIMAGE")) context->linux_install.appimage = appimage;
        }
        // Filled through a non-const pointer and stored as const: after this line the plug-in no
        // longer changes the context.
        context_ = std::move(context);
        return {};
    }

    // The return value tells only whether the command name is known. A command that fails still
    // returns true, since its error goes out through the responder.
    bool handle(Invoke& invoke, std::string_view command) override {
        if (command == "check") {
            check(invoke, command);
        } else if (command == "download") {
            download(invoke, command, false);
        } else if (command == "download_and_install") {
            download(invoke, command, true);
        } else if (command == "install") {
            install(invoke, command);
        } else {
            return false;
        }
        return true;
    }

private:
    void check(Invoke& invoke, std::string_view command) {
        auto headers = optional_headers(invoke, command);
        auto timeout = optional_milliseconds(invoke, command, "timeout");
        auto proxy = args::optional_text(invoke, command, "proxy");
        auto target = args::optional_text(invoke, command, "target");
        auto downgrades = optional_flag(invoke, command, "allowDowngrades");
        // The arguments are read before their errors are looked at. The dereferences below rely on
        // this test having found no error.
        if (const std::string* error = args::first_error(headers, timeout, proxy, target, downgrades)) {
            invoke.responder->respond(InvokeResponse::failure(*error));
            return;
        }
        // `*timeout` removes only the Result; what is passed on is still an optional and may be
        // empty.
        CheckOptions options{std::move(*headers), *timeout, std::move(*proxy), std::move(*target),
                             downgrades->value_or(false)};
        // The task holds its own copies and no reference to `invoke`, because it runs on a worker
        // after this function may have returned.
        spawn_command_task(
            [context = context_, options = std::move(options), app = invoke.app, label = invoke.webview_label] {
                auto offered = check_for_update(*context, options);
                if (!offered) return InvokeResponse::failure(offered.error());
                // No update on offer is a success with the answer null, not an error.
                if (!*offered) return InvokeResponse::success(nullptr);
                // The table and this task share one record, so it can still be read for the answer
                // after it was added. Moving `update` out leaves `raw_json`, a separate member,
                // untouched for the line after next.
                auto recorded = std::make_shared<Update>(std::move((*offered)->update));
                ResourceId rid = app->resources(label).add(recorded);
                return InvokeResponse::success(update_info(rid, *recorded, std::move((*offered)->raw_json)));
            },
            invoke.responder);
    }

    // Serves two commands. With then_install the bytes go straight to the installer and the answer
    // is null; without it they are stored and the answer is their rid.
    void download(Invoke& invoke, std::string_view command, bool then_install) {
        auto rid = args::u32(invoke, command, "rid");
        if (!rid) return invoke.responder->respond(InvokeResponse::failure(rid.error()));
        auto channel = Channel::from_argument(invoke, "onEvent");
        if (!channel) return invoke.responder->respond(InvokeResponse::failure(channel.error()));
        auto headers = optional_headers(invoke, command);
        auto timeout = optional_milliseconds(invoke, command, "timeout");
        // Read for a plain `download` too: a value of the wrong type is refused there, although a
        // good one has no effect.
        auto restart = optional_flag(invoke, command, "restartAfterInstall");
        if (const std::string* error = args::first_error(headers, timeout, restart)) {
            return invoke.responder->respond(InvokeResponse::failure(*error));
        }
        ResourceTable& resources = invoke.app->resources(invoke.webview_label);
        // The lookup comes before the task starts, so an rid that cannot be resolved is answered
        // at once and costs no download.
        auto update = resources.get<Update>(*rid);
        if (!update) return invoke.responder->respond(InvokeResponse::failure(update.error()));

        DownloadOptions options{std::move(*headers), *timeout};
        spawn_command_task(
            [context = context_, update = std::move(*update), channel = std::move(*channel),
             options = std::move(options), restart = *restart, then_install, app = invoke.app,
             label = invoke.webview_label] {
                // Progress events leave from the worker while this call runs. The sink refers to
                // the task's own channel, which lives until the task ends.
                auto bytes = download_update(*context, *update, options,
                                             [&channel](const Json& event) { channel->send(event); });
                if (!bytes) return InvokeResponse::failure(bytes.error());
                // Reached only after download_update succeeded, which includes the signature
                // check, so a package that failed it is neither installed nor stored.
                if (then_install) {
                    auto installed = install_update(*context, *update, *bytes, restart);
                    if (!installed) return InvokeResponse::failure(installed.error());
                    return InvokeResponse::success(nullptr);
                }
                // The bytes stay in native memory. The page gets only the number and hands it back
                // as "bytesRid" when it calls `install`.
                auto package = std::make_shared<DownloadedPackage>();
                package->bytes = std::move(*bytes);
                return InvokeResponse::success(app->resources(label).add(std::move(package)));
            },
            invoke.responder);
    }

    // The second half of the two-step way: it takes the rid that `check` gave and the one that
    // `download` gave.
    void install(Invoke& invoke, std::string_view command) {
        auto update_rid = args::u32(invoke, command, "updateRid");
        auto bytes_rid = args::u32(invoke, command, "bytesRid");
        auto restart = optional_flag(invoke, command, "restartAfterInstall");
        if (const std::string* error = args::first_error(update_rid, bytes_rid, restart)) {
            return invoke.responder->respond(InvokeResponse::failure(*error));
        }
        ResourceTable& resources = invoke.app->resources(invoke.webview_label);
        auto update = resources.get<Update>(*update_rid);
        if (!update) return invoke.responder->respond(InvokeResponse::failure(update.error()));
        auto package = resources.get<DownloadedPackage>(*bytes_rid);
        if (!package) return invoke.responder->respond(InvokeResponse::failure(package.error()));
        spawn_command_task(
            [context = context_, update = std::move(*update), package = std::move(*package), restart = *restart] {
                // The bytes are passed by reference, so the task keeps the package for the length
                // of the call. On Windows a started installer ends the process in here, and the
                // answers below are then not reached.
                auto installed = install_update(*context, *update, package->bytes, restart);
                if (!installed) return InvokeResponse::failure(installed.error());
                return InvokeResponse::success(nullptr);
            },
            invoke.responder);
    }

    // Null until initialize succeeds; running tasks hold their own share of it.
    std::shared_ptr<const UpdaterContext> context_;
};

}  // namespace

std::unique_ptr<Plugin> make_updater_plugin() { return std::make_unique<UpdaterPlugin>(); }

}  // namespace framework
