// The notification facility: the page's desktop notifications through the platform's Notifier.
// Linux has no per-program notification permission, so permission means that a notification
// service answers. Scheduling, channels, action types and listeners belong to mobile platforms and
// are refused with a text that says so.
// Thread: main thread; answers come from the Notifier's callbacks on the main thread.

#include "framework/application/application.hpp"
#include "framework/core/notifier.hpp"
#include "framework/plugins/plugin_arguments.hpp"
#include "framework/plugins/stock_plugins.hpp"

#include <algorithm>
#include <map>

namespace framework {

namespace {

namespace args = plugin_arguments;

// One notification as get_active reports it. The service's own id is the key in State::active; the
// two ids differ when the page gave its own.
struct ActiveNotification {
    std::int64_t page_id = 0;  // the id the page gave, else the service's
    std::string title;
    std::string body;
};

// Reads one notification's options ({title, body, id?}) from a record.
Result<std::pair<NotificationContent, std::optional<std::int64_t>>> read_notification(const Json& options,
                                                                                     std::string_view command) {
    // Also catches a call without options, which handle passes on as a null value.
    if (!options.is_object()) return fail(args::invalid_args(command, "options", "expected a map"));
    // Refused whatever the schedule holds, so that a notification meant for later is not shown at
    // once.
    if (args::member_of(options, "schedule")) return fail("scheduled notifications are not supported on Linux");
    auto title = args::optional_text_in(options, command, "options", "title");
    auto body = args::optional_text_in(options, command, "options", "body");
    if (auto* error = args::first_error(title, body)) return fail(*error);
    // The outer result says whether the field was well formed, the inner optional whether it was
    // there. An empty title passes this test; a missing one does not.
    if (!*title) return fail(args::invalid_args(command, "options.title", "missing the notification's title"));
    // Left empty when the page gives no id; show_next then uses the service's id.
    std::optional<std::int64_t> id;
    if (const Json* given = args::member_of(options, "id")) {
        if (!given->is_number_integer()) return fail(args::invalid_args(command, "options.id", "expected an integer"));
        id = given->get<std::int64_t>();
    }
    return std::pair{NotificationContent{**title, body->value_or("")}, id};
}

// The ids in a list of ids or of records with an "id".
std::vector<std::int64_t> ids_in(const Json* list) {
    // Lenient by design of its result: a missing list gives no ids, and entries without an integer
    // id are skipped. [3, {"id": 5}, "x"] gives 3 and 5.
    std::vector<std::int64_t> ids;
    if (!list || !list->is_array()) return ids;
    for (const Json& entry : *list) {
        const Json* id = entry.is_object() ? args::member_of(entry, "id") : &entry;
        if (id && id->is_number_integer()) ids.push_back(id->get<std::int64_t>());
    }
    return ids;
}

// Commands that need the service answer from its callbacks, which may come after handle has
// returned. The callbacks therefore work on a shared State and a shared responder, and not on the
// plug-in or the call.
class NotificationPlugin final : public Plugin {
public:
    // Without a notifier, the platform's is made when the plug-in starts.
    explicit NotificationPlugin(std::shared_ptr<Notifier> notifier) : state_(std::make_shared<State>()) {
        if (notifier) attach(std::move(notifier));
    }

    std::string_view name() const override { return "notification"; }

    Result<void> initialize(Application& app, const Json*) override {
        // A notifier given to the constructor is kept. Otherwise the host is asked for one, with
        // the package name standing in when the configuration has no product name.
        if (!state_->notifier && app.host()) {
            const auto& config = app.context().config;
            attach(app.host()->notifier(config.product_name.value_or(app.context().package.name), config.identifier));
        }
        // handle uses the notifier without a test, so it depends on this step having succeeded.
        if (!state_->notifier) return fail("no notifications on this platform");
        return {};
    }

    bool handle(Invoke& invoke, std::string_view command) override {
        // A shared copy for the callbacks, since invoke is only borrowed for the length of this
        // call.
        auto responder = invoke.responder;
        if (command == "is_permission_granted") {
            // The permission commands ask the same question and differ in the shape of the answer:
            // true or false here, a word for the next two, and a record with "display" for
            // check_permissions.
            state_->notifier->available([responder](bool yes) { responder->respond(InvokeResponse::success(yes)); });
        } else if (command == "request_permission" || command == "permission_state") {
            state_->notifier->available(
                [responder](bool yes) { responder->respond(InvokeResponse::success(yes ? "granted" : "denied")); });
        } else if (command == "check_permissions") {
            state_->notifier->available([responder](bool yes) {
                responder->respond(InvokeResponse::success(Json{{"display", yes ? "granted" : "denied"}}));
            });
        } else if (command == "notify" || command == "show") {
            const Json* options = args::member(invoke, "options");
            auto read = read_notification(options ? *options : Json(), command);
            if (!read) return respond_failure(invoke, read.error());
            show_all({std::move(*read)}, responder);
        } else if (command == "batch") {
            const Json* list = args::member(invoke, "notifications");
            if (!list || !list->is_array()) {
                return respond_failure(invoke, args::invalid_args(command, "notifications", "expected a list of options"));
            }
            // The whole list is read before anything is shown, so a bad third entry means that the
            // first two do not appear either.
            std::vector<std::pair<NotificationContent, std::optional<std::int64_t>>> batch;
            for (const Json& options : *list) {
                auto read = read_notification(options, command);
                if (!read) return respond_failure(invoke, read.error());
                batch.push_back(std::move(*read));
            }
            show_all(std::move(batch), responder);
        } else if (command == "get_active") {
            Json active = Json::array();
            // Listed in the order of the service's ids, the map's key, while the "id" sent out is
            // the page's.
            for (const auto& [service_id, shown] : state_->active) {
                active.push_back(Json{{"id", shown.page_id}, {"title", shown.title}, {"body", shown.body}});
            }
            responder->respond(InvokeResponse::success(std::move(active)));
        } else if (command == "remove_active") {
            // Without a usable list this is empty; nothing is removed and the command still
            // succeeds.
            auto ids = ids_in(args::member(invoke, "notifications"));
            for (auto entry = state_->active.begin(); entry != state_->active.end();) {
                // Compares the page's id, which need not be unique: if two shown notifications
                // carry id 7, both are taken away.
                if (std::find(ids.begin(), ids.end(), entry->second.page_id) != ids.end()) {
                    // Closing inside the loop relies on the Notifier's promise that callbacks run
                    // later. A listener called at once would erase this entry and leave the
                    // iterator dangling. When it does run, erasing an absent id does nothing.
                    state_->notifier->close(entry->first);
                    entry = state_->active.erase(entry);
                } else {
                    ++entry;
                }
            }
            responder->respond(InvokeResponse::success(nullptr));
        } else if (command == "get_pending") {
            // Nothing is ever scheduled on Linux.
            responder->respond(InvokeResponse::success(Json::array()));
        } else if (command == "cancel") {
            // Nothing can be pending, so there is nothing to cancel and the call succeeds.
            responder->respond(InvokeResponse::success(nullptr));
        } else if (command == "create_channel" || command == "delete_channel" || command == "list_channels") {
            respond_failure(invoke, "notification channels are only available on Android");
        } else if (command == "register_action_types") {
            respond_failure(invoke, "notification action types are only available on mobile platforms");
        } else if (command == "register_listener") {
            respond_failure(invoke, "notification listeners are only available on mobile platforms");
        } else {
            return false;
        }
        return true;
    }

private:
    // Kept apart from the plug-in so that a running show_next chain can hold it alive by itself.
    struct State {
        std::shared_ptr<Notifier> notifier;
        std::map<std::uint32_t, ActiveNotification> active;  // by the service's id
    };

    void attach(std::shared_ptr<Notifier> notifier) {
        state_->notifier = std::move(notifier);
        // The notifier belongs to State and keeps this listener, so a shared pointer here would
        // form a ring that is never freed. With the weak one, a late call after State is gone does
        // nothing.
        state_->notifier->on_closed([state = std::weak_ptr<State>(state_)](std::uint32_t service_id) {
            if (auto alive = state.lock()) alive->active.erase(service_id);
        });
    }

    // Returns true so that handle can answer and leave in one statement: a refused command still
    // counts as handled.
    static bool respond_failure(Invoke& invoke, const std::string& text) {
        invoke.responder->respond(InvokeResponse::failure(text));
        return true;
    }

    // Shows the notifications one after the other; the first failure ends the call with its text.
    void show_all(std::vector<std::pair<NotificationContent, std::optional<std::int64_t>>> batch,
                  std::shared_ptr<InvokeResponder> responder) {
        // The batch moves to shared storage because each callback in the chain needs it after this
        // function has returned.
        show_next(state_, std::make_shared<decltype(batch)>(std::move(batch)), 0, std::move(responder));
    }

    template <class Batch>
    static void show_next(std::shared_ptr<State> state, std::shared_ptr<Batch> batch, std::size_t at,
                          std::shared_ptr<InvokeResponder> responder) {
        // The end of the chain, and the whole of it for an empty batch, which succeeds at once.
        // With two entries the calls run at 0, 1 and 2, and the last one answers.
        if (at == batch->size()) return responder->respond(InvokeResponse::success(nullptr));
        state->notifier->show((*batch)[at].first, [state, batch, at, responder](Result<std::uint32_t> shown) {
            // Notifications shown earlier in the batch stay on screen and in active.
            if (!shown) return responder->respond(InvokeResponse::failure(shown.error()));
            const auto& [content, page_id] = (*batch)[at];
            // Stored under the service's id, since on_closed and close speak in those. If the page
            // gave 7 and the service 42, active[42] holds page_id 7; without a page id it holds
            // 42.
            state->active[*shown] = ActiveNotification{page_id.value_or(*shown), content.title, content.body};
            // The next one starts only from this callback, which keeps the order and lets a
            // failure stop the rest.
            show_next(state, batch, at + 1, responder);
        });
    }

    std::shared_ptr<State> state_;
};

}  // namespace

std::unique_ptr<Plugin> make_notification_plugin(std::shared_ptr<Notifier> notifier) {
    return std::make_unique<NotificationPlugin>(std::move(notifier));
}

// The null notifier makes initialize ask the host for one.
std::unique_ptr<Plugin> make_notification_plugin() { return make_notification_plugin(nullptr); }

}  // namespace framework
