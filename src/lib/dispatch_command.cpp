/*
 * Turns a named call into one call of a command body and one answer. match_command maps the name
 * to a Command, dispatch_command selects the wrapper for it, and the wrapper extracts the
 * arguments, calls the body through the table in the context and passes the outcome to the
 * responder. The browser sign-in is the exception, as it answers later from a task of its own.
 * Bodies are reached only through that table, so a caller can supply others.
 */
#include "src/lib/dispatch_command.hpp"

#include "framework/bridge/arguments.hpp"
#include "framework/core/json.hpp"
#include "framework/core/result.hpp"
#include "framework/runtime/command_task.hpp"
#include "src/browser_auth/desktop_sign_in.hpp"
#include "src/browser_auth/session_store.hpp"
#include "src/executable_app_script/executable_app_scripts.hpp"
#include "src/lib/notification.hpp"

#include <optional>
#include <string>
#include <utility>

namespace quarlent {
namespace {

using framework::Invoke;
using framework::InvokeResponse;
using framework::Json;
using framework::Result;

// Each value needs a case in match_command and another in dispatch_command. With the second one
// absent, the name would be reported as handled although nothing had answered it.
enum class Command {
    notify,
    set_badge,
    read_session,
    write_session,
    browser_login,
    release_executable_app_script,
    register_executable_app_script,
};

// Only exact names match: nothing is trimmed and case counts. The length picks the candidates.
std::optional<Command> match_command(std::string_view name) {
    // These two names share one case below. If one of them changes length, the build stops here;
    // otherwise desktop_write_session would sit under the wrong length and never match.
    static_assert(desktop_browser_login_command.size() == desktop_write_session_command.size());
    // Two case labels of equal value don't compile, so a new command whose name has a length
    // already listed must be compared inside the existing case.
    switch (name.size()) {
        case desktop_notify_command.size():
            if (name == desktop_notify_command) return Command::notify;
            break;
        case desktop_set_badge_command.size():
            if (name == desktop_set_badge_command) return Command::set_badge;
            break;
        case desktop_read_session_command.size():
            if (name == desktop_read_session_command) return Command::read_session;
            break;
        case desktop_browser_login_command.size():  // also the length of desktop_write_session
            if (name == desktop_browser_login_command) return Command::browser_login;
            if (name == desktop_write_session_command) return Command::write_session;
            break;
        case desktop_release_executable_app_script_command.size():
            if (name == desktop_release_executable_app_script_command) {
                return Command::release_executable_app_script;
            }
            break;
        case desktop_register_executable_app_script_command.size():
            if (name == desktop_register_executable_app_script_command) {
                return Command::register_executable_app_script;
            }
            break;
        default:
            break;
    }
    return std::nullopt;
}

// A wrapper that answers early returns in the same statement, which keeps it from going on to the
// body and answering a second time.
void respond(Invoke& invoke, InvokeResponse response) {
    invoke.responder->respond(std::move(response));
}

// For bodies that give no value: success is answered with JSON null, failure with the body's error
// text.
void respond_with(Invoke& invoke, const Result<void>& result) {
    respond(invoke, result ? InvokeResponse::success(Json(nullptr))
                           : InvokeResponse::failure(result.error()));
}

// The title is extracted before the body text, so when both are bad only the title's error is
// reported. No notification is attempted unless both are present.
void notify(Invoke& invoke, const CommandBodies& bodies) {
    auto title = framework::extract_text_argument(invoke, "title");
    if (!title) return respond(invoke, InvokeResponse::failure(title.error()));
    auto body = framework::extract_text_argument(invoke, "body");
    if (!body) return respond(invoke, InvokeResponse::failure(body.error()));
    respond_with(invoke, bodies.notify(*title, *body));
}

// A count that can't be extracted is answered with the extraction error, and the badge body is not
// called.
void set_badge(Invoke& invoke, framework::Application& app, const CommandBodies& bodies) {
    auto count = framework::extract_i64_argument(invoke, "count");
    if (!count) return respond(invoke, InvokeResponse::failure(count.error()));
    respond_with(invoke, bodies.set_badge(app, *count));
}

void read_session(Invoke& invoke, framework::Application& app, const CommandBodies& bodies) {
    auto token = bodies.read_session(app);
    if (!token) return respond(invoke, InvokeResponse::failure(token.error()));
    // The first star opens the result, the second the optional inside it. No stored session is
    // therefore a success with null, which the caller can tell apart from a failed read.
    respond(invoke, InvokeResponse::success(*token ? Json(**token) : Json(nullptr)));
}

void write_session(Invoke& invoke, framework::Application& app, const CommandBodies& bodies) {
    auto token = framework::extract_optional_text_argument(invoke, "token");
    if (!token) return respond(invoke, InvokeResponse::failure(token.error()));
    // What is passed on is still an optional: an empty one makes the program's own body delete the
    // stored session, so it must not be treated as an error here.
    respond_with(invoke, bodies.write_session(app, *token));
}

// The sign-in waits for the system browser, so it runs on the runtime and answers from there.
// The task takes its own copy of the body: it may outlive this call's context.
void browser_login(Invoke& invoke, const CommandBodies& bodies) {
    // The lambda captures no reference to invoke or bodies, because it may run after
    // dispatch_command has returned. It returns its response instead of calling respond; the
    // responder is handed to the task for that.
    framework::spawn_command_task(
        [login = bodies.browser_login] {
            auto result = login();
            if (!result) return InvokeResponse::failure(result.error());
            return InvokeResponse::success(std::move(*result));
        },
        invoke.responder);
}

void release_executable_app_script(Invoke& invoke, ExecutableAppScripts& scripts,
                                   const CommandBodies& bodies) {
    auto token = framework::extract_text_argument(invoke, "token");
    if (!token) return respond(invoke, InvokeResponse::failure(token.error()));
    // This body reports nothing back, so once the token is extracted the answer is success, even
    // for a token that was never registered.
    bodies.release_executable_app_script(scripts, *token);
    respond(invoke, InvokeResponse::success(Json(nullptr)));
}

void register_executable_app_script(Invoke& invoke, ExecutableAppScripts& scripts,
                                    const CommandBodies& bodies) {
    auto script = framework::extract_text_argument(invoke, "script");
    if (!script) return respond(invoke, InvokeResponse::failure(script.error()));
    // Errors of the body, such as the one for an empty or oversized script, go back as the failure
    // text; success carries the token and the URL.
    auto registration = bodies.register_executable_app_script(scripts, *script);
    if (!registration) return respond(invoke, InvokeResponse::failure(registration.error()));
    respond(invoke, InvokeResponse::success(registration->to_json()));
}

}  // namespace

const CommandBodies& program_command_bodies() {
    // The entries are matched by position, so their order has to follow the members of
    // CommandBodies. The table is built on the first call and lives until the program ends, so the
    // returned reference can be kept.
    static const CommandBodies bodies{
        desktop_notify,
        desktop_set_badge,
        desktop_read_session,
        desktop_write_session,
        desktop_browser_login,
        desktop_release_executable_app_script,
        desktop_register_executable_app_script,
    };
    return bodies;
}

bool dispatch_command(Invoke& invoke, const CommandContext& context) {
    const auto command = match_command(invoke.command);
    // An unknown name returns false without any answer, which leaves the responder to the caller.
    // True means only that the command was taken on, not that it succeeded or has been answered
    // yet.
    if (!command) return false;

    // Every matched command needs the bodies pointer, while app and scripts are dereferenced only
    // in the cases that pass them on.
    const CommandBodies& bodies = *context.bodies;
    // There is no default case, so compilers that check switches over enums can point out a
    // command left out here.
    switch (*command) {
        case Command::notify:
            notify(invoke, bodies);
            break;
        case Command::set_badge:
            set_badge(invoke, *context.app, bodies);
            break;
        case Command::read_session:
            read_session(invoke, *context.app, bodies);
            break;
        case Command::write_session:
            write_session(invoke, *context.app, bodies);
            break;
        case Command::browser_login:
            browser_login(invoke, bodies);
            break;
        case Command::release_executable_app_script:
            release_executable_app_script(invoke, *context.scripts, bodies);
            break;
        case Command::register_executable_app_script:
            register_executable_app_script(invoke, *context.scripts, bodies);
            break;
    }
    return true;
}

}  // namespace quarlent
