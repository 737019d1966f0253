/*
 * Checks the feed for a release, downloads its package and starts the installation.
 * check_for_update asks the configured endpoints in order until one gives a readable manifest, and
 * turns it into an Update carrying what the later steps need: address, signature, headers and
 * proxy. download_update collects the package in memory and returns it after its signature has
 * been verified against the configured key; install_update then takes those bytes. Failures come
 * back as Result texts, and no state is kept here between the calls.
 */
#include "framework/plugins/updater/updater.hpp"

#include "config/http_url.hpp"
#include "framework/plugins/updater/minisign.hpp"

#include <cstdlib>

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>
#endif

namespace framework::updater {

namespace {

bool is_success(long status) { return status >= 200 && status < 300; }

// The document travels with the manifest because its JSON is handed on as raw_json of the offer.
struct FoundRelease {
    FeedDocument document;
    UpdateManifest manifest;
};

#ifdef _WIN32
std::wstring wide(const std::string& text) {
    // MultiByteToWideChar reports an input length of zero as an error, so empty text is answered
    // here.
    if (text.empty()) return {};
    int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring result(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(), size);
    return result;
}

std::string last_error_text() {
    // Read first, before another call can overwrite the thread's error code.
    DWORD code = GetLastError();
    wchar_t* buffer = nullptr;
    // With the allocate flag the system creates the text and stores its address through the cast
    // pointer; LocalFree below releases it, and accepts the null left by a failure.
    DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                      FORMAT_MESSAGE_IGNORE_INSERTS,
                                  nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::string text;
    if (length > 0) {
        int size = WideCharToMultiByte(CP_UTF8, 0, buffer, static_cast<int>(length), nullptr, 0, nullptr, nullptr);
        text.resize(static_cast<std::size_t>(size));
        WideCharToMultiByte(CP_UTF8, 0, buffer, static_cast<int>(length), text.data(), size, nullptr, nullptr);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    }
    LocalFree(buffer);
    return text.empty() ? "the installer could not be started (error " + std::to_string(code) + ")" : text;
}

// Starts the installer through the shell and ends the process: the installer replaces the program
// and, when asked, starts it again.
Result<void> install_on_windows(const UpdaterContext& context, const std::vector<std::uint8_t>& bytes, bool relaunch) {
    auto installer = prepare_windows_installer(bytes, std::filesystem::temp_directory_path());
    if (!installer) return fail(installer.error());
    const auto& windows = context.settings.windows;
    std::string program;
    std::vector<std::string> parameters;
    if (installer->route == WindowsInstallerRoute::installer_program) {
        program = installer->path.string();
        parameters = installer_program_parameters(windows.install_mode, relaunch, context.program_arguments,
                                                  windows.installer_args);
    } else {
        // An unset variable must be turned into nullopt, because a std::string cannot be built
        // from a null pointer.
        const char* system_root = std::getenv("SYSTEMROOT");
        program = windows_installer_program(system_root ? std::optional<std::string>(system_root) : std::nullopt);
        parameters = windows_installer_parameters(installer->path.string(), windows.install_mode,
                                                  windows.installer_args, relaunch, context.program_arguments);
    }
    std::wstring file = wide(program);
    std::wstring arguments = wide(join_parameters(parameters));
    auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, L"open", file.c_str(), arguments.c_str(), nullptr, SW_SHOW));
    if (result <= 32) return fail(last_error_text());
    // The process ends here, so a caller sees a return just on failure, and destructors of local
    // objects do not run.
    std::exit(0);
}
#endif

}  // namespace

Result<std::optional<OfferedUpdate>> check_for_update(const UpdaterContext& context, const CheckOptions& options) {
    if (context.settings.endpoints.empty()) return fail(std::string(no_endpoints_text));

    // Accept is added to a copy: the Update keeps the caller's own headers, so that
    // download_update can ask for its own media type.
    HeaderList headers = options.headers;
    if (!has_header(headers, "Accept")) headers.emplace_back("Accept", "application/json");
    const std::string running = context.current_version.to_string();
    // The URL gets the bare system name by default, such as "linux", with the processor as a
    // separate variable, while manifest keys combine them. A caller's target serves both as this
    // value and as the manifest key.
    const std::string target_value = options.target.value_or(context.target.os);
    const std::string bundle_type(bundle_kind_name(context.target.kind));

    std::optional<std::string> last_error;
    std::optional<FoundRelease> found;
    for (const auto& endpoint : context.settings.endpoints) {
        std::string url_text = expand_endpoint(endpoint, running, target_value, context.target.arch, bundle_type);
        auto url = config::HttpUrl::parse(url_text);
        // Parsed again because the inserted values may have made the URL invalid; that ends the
        // check without trying further endpoints.
        if (!url) return fail("invalid updater endpoint `" + url_text + "`: " + url.error());

        std::string body;
        bool too_large = false;
        auto head = http_get(
            context.http, HttpRequest{url->to_string(), headers, options.timeout_ms, options.proxy},
            [&](const HttpResponseHead& head) {
                // The tests after the call rely on a stopped request still yielding its head.
                if (!is_success(head.status) || head.status == 204) return BodyDecision::stop;
                // Refuses early when the length is announced; the piece callback below covers
                // answers that announce none.
                too_large = head.content_length && *head.content_length > max_feed_bytes;
                return too_large ? BodyDecision::stop : BodyDecision::read;
            },
            [&](std::span<const std::uint8_t> piece) {
                // Comparing with the room left cannot wrap, because body never grows past
                // max_feed_bytes. An answer of exactly that size is accepted.
                too_large = piece.size() > max_feed_bytes - body.size();
                if (too_large) return BodyDecision::stop;
                body.append(piece.begin(), piece.end());
                return BodyDecision::read;
            });
        if (!head) {
            last_error = head.error();
            continue;
        }
        // No content means no update, and further endpoints are not asked.
        if (head->status == 204) return std::optional<OfferedUpdate>();
        // Leaves last_error alone: if refusals are all that came, no_release_text is returned,
        // while an earlier transport or manifest failure is still reported.
        if (!is_success(head->status)) continue;
        // Like a body that is not JSON, an answer too large to read ends the check.
        if (too_large) return fail(feed_too_large_text());

        auto document = parse_feed_document(body);
        // Ends the check, whereas a document that parses but is not a valid manifest lets the next
        // endpoint try.
        if (!document) return fail(document.error());
        auto manifest = read_update_manifest(*document);
        if (!manifest) {
            last_error = manifest.error();
            continue;
        }
        // A usable manifest cancels the failures of earlier endpoints, which the test after the
        // loop would otherwise return.
        last_error.reset();
        found = FoundRelease{std::move(*document), std::move(*manifest)};
        break;
    }
    if (last_error) return fail(*last_error);
    if (!found) return fail(std::string(no_release_text));

    const UpdateManifest& manifest = found->manifest;
    bool offered = release_is_offered(manifest.version, context.current_version, options.allow_downgrades);
    // The entry is chosen even for a release that is not offered, so a feed without this build's
    // entry is reported either way.
    auto entry = select_update_entry(manifest, context.target, options.target);
    if (!entry) return fail(entry.error());
    if (!offered) return std::optional<OfferedUpdate>();

    OfferedUpdate offer;
    Update& update = offer.update;
    update.current_version = running;
    update.version = manifest.version.to_string();
    if (manifest.pub_date) {
        auto date = manifest.pub_date->format();
        if (!date) return fail(std::string(date_format_text));
        update.date = std::move(*date);
    }
    update.body = manifest.notes;
    update.download_url = entry->url;
    update.signature = entry->signature;
    update.headers = options.headers;
    update.proxy = options.proxy;
    update.relaunch = true;
    offer.raw_json = std::move(found->document.json);
    return std::optional<OfferedUpdate>(std::move(offer));
}

std::string feed_too_large_text() {
    return "error decoding response body: the answer is larger than " + std::to_string(max_feed_bytes) + " bytes";
}

Json update_info(ResourceId rid, const Update& update, Json raw_json) {
    Json info = Json::object();
    info["rid"] = rid;
    info["currentVersion"] = update.current_version;
    info["version"] = update.version;
    // Missing values are written as null, so the object has the same members for every update.
    info["date"] = update.date ? Json(*update.date) : Json(nullptr);
    info["body"] = update.body ? Json(*update.body) : Json(nullptr);
    info["rawJson"] = std::move(raw_json);
    return info;
}

Result<std::vector<std::uint8_t>> download_update(const UpdaterContext& context, const Update& update,
                                                  const DownloadOptions& options, const ProgressSink& progress) {
    HeaderList headers = update.headers;
    // The download's headers follow those of the check, and Accept is added only when neither list
    // has it.
    headers.insert(headers.end(), options.headers.begin(), options.headers.end());
    if (!has_header(headers, "Accept")) headers.emplace_back("Accept", "application/octet-stream");

    std::vector<std::uint8_t> bytes;
    std::optional<long> refused_status;
    auto head = http_get(
        context.http, HttpRequest{update.download_url, headers, options.timeout_ms, update.proxy},
        [&](const HttpResponseHead& head) {
            if (!is_success(head.status)) {
                refused_status = head.status;
                return BodyDecision::stop;
            }
            Json length = head.content_length ? Json(*head.content_length) : Json(nullptr);
            progress(Json{{"event", "Started"}, {"data", Json{{"contentLength", length}}}});
            return BodyDecision::read;
        },
        [&](std::span<const std::uint8_t> piece) {
            bytes.insert(bytes.end(), piece.begin(), piece.end());
            // The size of this piece, not a running total: pieces of 1000 and 500 bytes report
            // 1000, then 500.
            progress(Json{{"event", "Progress"}, {"data", Json{{"chunkLength", piece.size()}}}});
            return BodyDecision::read;
        });
    if (!head) return fail(head.error());
    if (refused_status) return fail("`Download request failed with status: " + status_text(*refused_status) + "`");
    // Marks the end of the transfer; the signature is checked afterwards, so the call can still
    // fail after this event.
    progress(Json{{"event", "Finished"}});

    if (auto verified = verify_minisign(bytes, update.signature, context.settings.pubkey); !verified) {
        return fail(verified.error());
    }
    return bytes;
}

// Expects the bytes that download_update returned, since the signature is checked there.
Result<void> install_update(const UpdaterContext& context, const Update& update,
                            const std::vector<std::uint8_t>& bytes, std::optional<bool> restart_after_install) {
    // The caller's choice wins; without one the value in the update applies, which
    // check_for_update sets to true.
    bool relaunch = restart_after_install.value_or(update.relaunch);
#ifdef _WIN32
    return install_on_windows(context, bytes, relaunch);
#else
    // The page restarts the program itself once the package is in place.
    (void)relaunch;
    return install_linux_package(bytes, context.linux_install);
#endif
}

}  // namespace framework::updater
