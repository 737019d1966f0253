// The stock facilities as the bridge hands them calls: the dialogs and the file system with its
// admitted paths, notifications over a stand-in service on the session bus, and the core
// namespaces' queries.

#include "config/grants.hpp"
#include "framework/application/application.hpp"
#include "framework/bridge/protocol.hpp"
#include "framework/plugins/core_plugins.hpp"
#include "framework/plugins/admitted_paths.hpp"
#include "framework/core/file_dialogs.hpp"
#include "framework/core/notifier.hpp"
#include "framework/linux/freedesktop_notifier.hpp"
#include "framework/plugins/stock_plugins.hpp"
#include "tests/support/fake_desktop_services.hpp"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using framework::Bytes;
using framework::InvokeResponse;
using framework::Json;

// What a call answered. Facilities that do disk work answer from a runtime worker, others from a
// callback on the main loop, so waiting also turns the main loop.
struct Answer {
    // Guards response, which may be written on a worker thread while the test thread polls it.
    std::mutex mutex;
    std::condition_variable arrived;
    std::optional<InvokeResponse> response;

    // Takes the lock afresh for each check and releases it between checks, so that a worker can
    // store its answer while the main loop turns.
    bool wait() {
        return testing_support::iterate_main_until([&] {
            std::lock_guard lock(mutex);
            return response.has_value();
        });
    }
};

// What a test sees of one call. The fields fill in order: an unhandled command leaves everything
// at its default, and an unanswered one sets only handled. On failure the message is held in json.
struct Outcome {
    bool handled = false;
    bool answered = false;
    bool ok = false;
    Json json;
    Bytes bytes;

    // Returns a fixed placeholder when there is no error text, so comparing a successful call with
    // an expected message fails readably. An unhandled or unanswered call gives the same
    // placeholder, since its json is null.
    std::string error() const { return !ok && json.is_string() ? json.get<std::string>() : "(not a failure)"; }
};

// Runs plugins inside a real Application but without a page. Calls go straight to the plugin's
// handle(), so these tests cover what a facility answers and not how the application routes a call
// to it.
class Harness {
public:
    Harness() : app_(make_context(), framework::ManagedState{}, "key", [](framework::Invoke&) { return false; }) {}

    // An ASSERT in a helper leaves only the helper, so after a failed registration the test body
    // itself still runs on.
    void add(std::unique_ptr<framework::Plugin> plugin) {
        std::string name(plugin->name());
        ASSERT_TRUE(app_.add_plugin(std::move(plugin)).ok());
    }

    // Makes one call and waits for its answer, so tests read as plain sequences. The plugin must
    // have been added before, because the looked-up pointer is used without a check.
    Outcome call(const std::string& plugin, const std::string& command, framework::InvokeBody body = Json::object(),
                 std::map<std::string, std::string> headers = {}) {
        framework::Invoke invoke;
        invoke.command = "plugin:" + plugin + "|" + command;
        invoke.body = std::move(body);
        invoke.headers = std::move(headers);
        invoke.window_label = "main";
        invoke.webview_label = "main";
        invoke.origin = {framework::OriginKind::local, "app://localhost"};
        invoke.app = &app_;
        // Shared with the responder's closure, so an answer that comes after the wait has given up
        // still writes to a living object.
        auto answer = std::make_shared<Answer>();
        invoke.responder = std::make_shared<framework::InvokeResponder>([answer](InvokeResponse response) {
            std::lock_guard lock(answer->mutex);
            answer->response = std::move(response);
        });
        Outcome outcome;
        outcome.handled = app_.plugin(plugin)->handle(invoke, command);
        // A command that the plugin does not know is not waited for, since nobody has promised an
        // answer.
        if (!outcome.handled) return outcome;
        outcome.answered = answer->wait();
        if (!outcome.answered) return outcome;
        outcome.ok = answer->response->ok;
        // The payload holds one kind at a time, so at most one of json and bytes is filled and the
        // other keeps its default.
        if (auto* json = std::get_if<Json>(&answer->response->payload)) outcome.json = *json;
        if (auto* bytes = std::get_if<Bytes>(&answer->response->payload)) outcome.bytes = *bytes;
        return outcome;
    }

    framework::Application& app() { return app_; }

private:
    // Static because it runs in the constructor's initializer list, before app_ exists. The core
    // tests expect exactly these values back from the app queries, and the identifier again as the
    // last part of the configuration folder.
    static config::ApplicationContext make_context() {
        config::ApplicationContext context;
        context.config.identifier = "com.quarlent.desktop";
        context.config.product_name = "Quarlent";
        context.config.version = "0.1.0-beta.5";
        return context;
    }

    framework::Application app_;
};

// Dialogs that answer with what the test lines up, and remember what they were asked.
class LinedUpDialogs final : public framework::FileDialogs {
public:
    // One entry for each dialog, used from the front by open and save alike. An empty entry stands
    // for a dialog that the user cancelled.
    std::deque<std::vector<fs::path>> answers;
    std::vector<framework::OpenDialogRequest> opened;
    std::vector<framework::SaveDialogRequest> saved;

    // Calls done before it returns, so the plugin gets its answer while still inside its own call
    // to open.
    void open(framework::WindowHost*, const framework::OpenDialogRequest& request,
              std::function<void(std::vector<fs::path>)> done) override {
        opened.push_back(request);
        done(next());
    }
    // A save has a single target, so only the first path of the entry counts; an empty entry
    // becomes nullopt, the cancelled case.
    void save(framework::WindowHost*, const framework::SaveDialogRequest& request,
              std::function<void(std::optional<fs::path>)> done) override {
        saved.push_back(request);
        auto paths = next();
        done(paths.empty() ? std::nullopt : std::optional<fs::path>(paths.front()));
    }

private:
    // With nothing lined up it answers like a cancelled dialog instead of failing. The test of all
    // granted commands relies on this, as it lines up no answers.
    std::vector<fs::path> next() {
        if (answers.empty()) return {};
        // Copied before the pop, which destroys the element in the queue.
        auto front = answers.front();
        answers.pop_front();
        return front;
    }
};

// A folder of its own for each instance, removed with its contents at the end, so tests neither
// see each other's files nor leave any behind.
class TemporaryFolder {
public:
    TemporaryFolder() {
        // mkdtemp replaces the X characters in place, so it needs a writable string and not a
        // literal.
        std::string pattern = (fs::temp_directory_path() / "quarlent-fs-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~TemporaryFolder() {
        // The overload with an error code keeps a failed clean-up from throwing out of the
        // destructor.
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    // Creates missing parent folders, so a name such as "flat/below/deep.txt" works at once. The
    // stream is a temporary that closes at the end of its statement, so the text is on disk before
    // the path is returned.
    fs::path file(const std::string& name, const std::string& text) const {
        fs::create_directories((path_ / name).parent_path());
        std::ofstream(path_ / name, std::ios::binary) << text;
        return path_ / name;
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

std::string text_of(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }
Bytes bytes_of(const std::string& text) { return Bytes(text.begin(), text.end()); }

// A file that is missing reads as an empty string, so tests that care whether a file exists ask
// the file system instead.
std::string read_file(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// ---- admitted paths ----------------------------------------------------------------------------

TEST(AdmittedPaths, OnlyPickedFilesAndFoldersAreReached) {
    // Builds one folder tree with three kinds of admission, then asks about paths on both sides of
    // each border.
    TemporaryFolder folder;
    const fs::path root = folder.path();
    folder.file("picked.txt", "a");
    folder.file("sibling.txt", "b");
    folder.file("flat/entry.txt", "c");
    folder.file("flat/below/deep.txt", "d");
    folder.file("tree/below/deep.txt", "e");
    folder.file("outside/secret.txt", "f");
    // By its text, tree/link/secret.txt lies below the recursive folder; only following the link
    // shows that it leads outside.
    fs::create_directory_symlink(root / "outside", root / "tree" / "link");

    framework::AdmittedPaths admitted;
    admitted.admit_file(root / "picked.txt");
    // The second argument says whether deeper levels are included. With false, the folder and its
    // direct entries are admitted, but flat/below/deep.txt is not.
    admitted.admit_directory(root / "flat", false);
    admitted.admit_directory(root / "tree", true);

    struct Case {
        const char* name;
        fs::path path;
        bool admitted;
    };
    // Paths are judged by where they lead and not by their text. "tree/../sibling.txt" begins with
    // an admitted folder yet names a file beside it, while "flat/../picked.txt" comes back to the
    // picked file. A file need not exist to be admitted, as new.txt shows, and a relative path is
    // refused even if its name matches.
    const std::vector<Case> cases = {
        {"the picked file", root / "picked.txt", true},
        {"its sibling", root / "sibling.txt", false},
        {"the picked file through a detour", root / "flat" / ".." / "picked.txt", true},
        {"a sibling through a detour", root / "tree" / ".." / "sibling.txt", false},
        {"a flat folder itself", root / "flat", true},
        {"an entry of a flat folder", root / "flat" / "entry.txt", true},
        {"below an entry of a flat folder", root / "flat" / "below" / "deep.txt", false},
        {"deep in a recursive folder", root / "tree" / "below" / "deep.txt", true},
        {"a new file in a recursive folder", root / "tree" / "new.txt", true},
        {"out of a recursive folder by ..", root / "tree" / ".." / "outside" / "secret.txt", false},
        {"out of a recursive folder by a link", root / "tree" / "link" / "secret.txt", false},
        {"the parent folder", root, false},
        {"a relative path", fs::path("picked.txt"), false},
    };
    for (const Case& row : cases) EXPECT_EQ(admitted.admits(row.path), row.admitted) << row.name;
}

// ---- dialogs and the file system ----------------------------------------------------------------

class FilesTest : public ::testing::Test {
protected:
    // Both plugins get the same AdmittedPaths object. This is the only link between them: a pick
    // in a dialog adds to it, and the file system consults it for each path.
    void SetUp() override {
        harness.add(framework::make_dialog_plugin(dialogs, admitted));
        harness.add(framework::make_fs_plugin(admitted));
    }

    // The test keeps its own reference, to line up answers before a call and to look at the
    // recorded requests afterwards.
    std::shared_ptr<LinedUpDialogs> dialogs = std::make_shared<LinedUpDialogs>();
    // Created anew with the fixture for each test, so a path picked in one test is not admitted in
    // the next.
    std::shared_ptr<framework::AdmittedPaths> admitted = std::make_shared<framework::AdmittedPaths>();
    Harness harness;
    TemporaryFolder folder;
};

TEST_F(FilesTest, AFileIsReadOnlyAfterTheUserPickedIt) {
    fs::path report = folder.file("Report.XLSX", "cells");
    Outcome refused = harness.call("fs", "read_file", Json{{"path", report.string()}});
    ASSERT_TRUE(refused.answered);
    EXPECT_EQ(refused.error(), "forbidden path: " + report.string());
    // stat is refused just like reading, so a page cannot learn the size or kind of a file that
    // was not picked.
    EXPECT_EQ(harness.call("fs", "stat", Json{{"path", report.string()}}).error(), "forbidden path: " + report.string());

    dialogs->answers.push_back({report});
    Json filters = Json::array({Json{{"name", "Spreadsheets"}, {"extensions", Json::array({"xlsx", "csv"})}}});
    Outcome picked = harness.call("dialog", "open",
                                  Json{{"options", {{"multiple", true}, {"directory", false}, {"filters", filters}}}});
    ASSERT_TRUE(picked.ok);
    // With multiple set, the answer is a list even when only one file was picked.
    EXPECT_EQ(picked.json, Json::array({report.string()}));
    ASSERT_EQ(dialogs->opened.size(), 1u);
    EXPECT_TRUE(dialogs->opened[0].multiple);
    ASSERT_EQ(dialogs->opened[0].filters.size(), 1u);
    EXPECT_EQ(dialogs->opened[0].filters[0].extensions, (std::vector<std::string>{"xlsx", "csv"}));

    // The same call that was refused above now succeeds; the pick in between is what changed.
    // Empty options are accepted as well as none.
    Outcome read = harness.call("fs", "read_file", Json{{"path", report.string()}, {"options", Json::object()}});
    ASSERT_TRUE(read.ok) << read.error();
    EXPECT_EQ(text_of(read.bytes), "cells");
    Outcome status = harness.call("fs", "stat", Json{{"path", report.string()}});
    ASSERT_TRUE(status.ok) << status.error();
    // Five bytes, the length of "cells".
    EXPECT_EQ(status.json["size"], 5);
    EXPECT_EQ(status.json["isFile"], true);
    EXPECT_EQ(status.json["isDirectory"], false);
    EXPECT_TRUE(status.json["mtime"].is_number());

    // Picking a file admits that file alone and not the folder it stands in.
    fs::path sibling = folder.file("other.txt", "x");
    EXPECT_EQ(harness.call("fs", "read_file", Json{{"path", sibling.string()}}).error(),
              "forbidden path: " + sibling.string());
}

TEST_F(FilesTest, OpenAnswersOnePathOrNullAndAFolderPickAdmitsItsContents) {
    fs::path one = folder.file("one.txt", "1");
    fs::path nested = folder.file("tree/a/b.txt", "2");
    // Three answers for the three valid calls below, in their order: one file, a cancelled dialog,
    // a folder.
    dialogs->answers.push_back({one});
    dialogs->answers.push_back({});
    dialogs->answers.push_back({folder.path() / "tree"});

    // Without multiple the answer is the bare path as a string, not a list of one.
    EXPECT_EQ(harness.call("dialog", "open", Json{{"options", Json::object()}}).json, one.string());
    // The options may be left out altogether. Cancelling counts as success with null, so the page
    // can tell it from an error.
    Outcome cancelled = harness.call("dialog", "open", Json::object());
    EXPECT_TRUE(cancelled.ok);
    EXPECT_TRUE(cancelled.json.is_null());
    // The recursive option is what makes the next read possible: tree/a/b.txt lies two levels
    // down, and a flat pick would admit only tree and its direct entries.
    Outcome directory =
        harness.call("dialog", "open", Json{{"options", {{"directory", true}, {"recursive", true}}}});
    EXPECT_EQ(directory.json, (folder.path() / "tree").string());
    EXPECT_EQ(text_of(harness.call("fs", "read_file", Json{{"path", nested.string()}}).bytes), "2");

    // An option of the wrong type is reported and not replaced by a default. If it were ignored,
    // the empty queue would make this look like a cancelled dialog.
    Outcome bad = harness.call("dialog", "open", Json{{"options", {{"multiple", "yes"}}}});
    EXPECT_EQ(bad.error(), "invalid args `options.multiple` for command `open`: invalid type: string \"yes\", "
                           "expected a boolean");
}

TEST_F(FilesTest, WriteTextFileTakesTheBodyAndThePathHeaderAfterASavePick) {
    fs::path target = folder.path() / "chat 2026-01-05.md";
    // The text travels as the raw body, so the path and the options have to go in headers.
    auto write = [&](const std::string& text, std::map<std::string, std::string> headers) {
        return harness.call("fs", "write_text_file", bytes_of(text), std::move(headers));
    };
    // "%20" for the space: the page percent-encodes the path header.
    const std::string encoded = folder.path().string() + "/chat%202026-01-05.md";
    // The message names the decoded path, which shows that the header is decoded before the path
    // is checked.
    EXPECT_EQ(write("early", {{"path", encoded}}).error(), "forbidden path: " + target.string());
    // A refused write must not leave even an empty file behind.
    EXPECT_FALSE(fs::exists(target));

    // The target does not exist yet; a save pick admits the path for the write that creates it.
    dialogs->answers.push_back({target});
    Outcome saved = harness.call(
        "dialog", "save",
        Json{{"options", {{"defaultPath", "chat-2026-01-05.md"},
                          {"filters", Json::array({Json{{"name", "MD"}, {"extensions", Json::array({"md"})}}})}}}});
    EXPECT_EQ(saved.json, target.string());
    ASSERT_EQ(dialogs->saved.size(), 1u);
    // The suggested name reaches the dialog as given, without being made absolute.
    EXPECT_EQ(dialogs->saved[0].default_path, fs::path("chat-2026-01-05.md"));

    Outcome written = write("# Chat\nWörds\n", {{"path", encoded}, {"options", "{}"}});
    ASSERT_TRUE(written.ok) << written.error();
    EXPECT_TRUE(written.json.is_null());
    EXPECT_EQ(read_file(target), "# Chat\nWörds\n");
    // The options header is JSON text. With append the new text goes after the old; the write
    // after this one has no options and replaces both.
    ASSERT_TRUE(write("more\n", {{"path", encoded}, {"options", "{\"append\":true}"}}).ok);
    EXPECT_EQ(read_file(target), "# Chat\nWörds\nmore\n");
    ASSERT_TRUE(write("new", {{"path", encoded}}).ok);
    EXPECT_EQ(read_file(target), "new") << "a write replaces the file unless it appends";

    // createNew insists on making the file itself. The target exists from the writes above, so the
    // open fails with the system's own message and the text stays as it was.
    EXPECT_EQ(write("x", {{"path", encoded}, {"options", "{\"createNew\":true}"}}).error(),
              "failed to open " + target.string() + ": File exists");
    EXPECT_EQ(write("x", {}).error(), "invalid args `path` for command `write_text_file`: missing the path header");
    // The path is admitted and the text is there, so the only thing refused is the form: this
    // command does not take its text from a JSON body.
    Outcome as_json = harness.call("fs", "write_text_file", Json{{"path", target.string()}, {"data", "x"}});
    EXPECT_EQ(as_json.error(),
              "invalid args `data` for command `write_text_file`: the text must be sent as the raw request body");
}

TEST_F(FilesTest, ANulInThePathCannotCutItShortAfterTheCheck) {
    fs::path secret = folder.file("secret.txt", "s");
    fs::path tree = folder.path() / "tree";
    fs::create_directories(tree);
    dialogs->answers.push_back({tree});
    // A folder is admitted first, so that the test does not run with nothing picked at all.
    ASSERT_TRUE(harness.call("dialog", "open", Json{{"options", {{"directory", true}, {"recursive", true}}}}).ok);
    // Read whole, this names a file inside the picked folder; cut at the NUL it names the secret.
    std::string crafted = secret.string() + std::string(1, '\0') + "/../../tree/x";
    // A std::string carries the NUL along, but system calls that take C strings stop at it, so the
    // path checked and the path opened could differ. The expected message is the argument error
    // and not "forbidden path", so such a path is turned away as malformed.
    Outcome read = harness.call("fs", "read_file", Json{{"path", crafted}});
    EXPECT_FALSE(read.ok);
    EXPECT_EQ(read.error(), "invalid args `path` for command `read_file`: the path holds a NUL character");
}

TEST_F(FilesTest, ADanglingLinkInAPickedFolderCannotCreateAFileOutside) {
    fs::path picked = folder.path() / "picked";
    fs::path outside = folder.path() / "outside";
    fs::create_directories(picked);
    fs::create_directories(outside);
    // The target is never created, so the link dangles. Opening such a link for writing with
    // creation allowed would make the file at the link's target, outside the picked folder.
    fs::create_symlink(outside / "planted.sh", picked / "notes.md");
    dialogs->answers.push_back({picked});
    ASSERT_TRUE(harness.call("dialog", "open", Json{{"options", {{"directory", true}, {"recursive", true}}}}).ok);

    Outcome written = harness.call("fs", "write_text_file", bytes_of("#!/bin/sh\n"),
                                   {{"path", (picked / "notes.md").string()}});
    // The message repeats the path that the page sent and does not give away where the link leads.
    EXPECT_EQ(written.error(), "forbidden path: " + (picked / "notes.md").string());
    EXPECT_FALSE(fs::exists(outside / "planted.sh")) << "the write followed the link out of the picked folder";

    // The counterpart: the refusal above is due to the link, not to the file being new.
    ASSERT_TRUE(harness.call("fs", "write_text_file", bytes_of("kept"), {{"path", (picked / "new.md").string()}}).ok)
        << "a new file inside the folder is still written";
    EXPECT_EQ(read_file(picked / "new.md"), "kept");
}

TEST_F(FilesTest, PathsOfManyPartsAreAnsweredWithoutWalkingThemPartByPart) {
    // 10,000 parts: longer than any path the system can open, refused before any look-up.
    std::string endless;
    // Two characters a part make 20,000 in all, well above the 4,096 that Linux allows for a path.
    for (int i = 0; i < 10'000; ++i) endless += "/a";
    EXPECT_EQ(harness.call("fs", "read_file", Json{{"path", endless}}).error(), "forbidden path: " + endless);

    // 2,000 parts below a picked folder fit the limit and are admitted.
    fs::path tree = folder.path() / "tree";
    fs::create_directories(tree);
    dialogs->answers.push_back({tree});
    ASSERT_TRUE(harness.call("dialog", "open", Json{{"options", {{"directory", true}, {"recursive", true}}}}).ok);
    // The loop ends with a path of 3,998 or 3,999 characters, just under the system's limit. Apart
    // from the folder tree none of its parts exist.
    std::string deep = tree.string();
    while (deep.size() + 2 < 4000) deep += "/a";
    EXPECT_TRUE(admitted->admits(deep));
    // The error now comes from opening the file and no longer from the check, so the long path did
    // pass the admission.
    EXPECT_EQ(harness.call("fs", "read_file", Json{{"path", deep}}).error(),
              "failed to open " + deep + ": No such file or directory");
}

// The byte E9 is an accented e in Latin-1 but is not valid UTF-8 on its own. Linux file names may
// hold such bytes, while JSON text may not.
TEST_F(FilesTest, AFileNameThatIsNotUtf8ReachesThePageAsWellFormedJson) {
    fs::path latin1 = folder.file("caf\xE9.txt", "menu");
    dialogs->answers.push_back({latin1});
    Outcome picked = harness.call("dialog", "open", Json{{"options", Json::object()}});
    ASSERT_TRUE(picked.ok);
    // Goes through the step that builds the HTTP body, because a value compared in memory would
    // not show whether its text form is well formed.
    framework::HttpAnswer answer = framework::call_answer(InvokeResponse::success(picked.json));
    Json read = Json::parse(std::string(answer.body.begin(), answer.body.end()));
    // EF BF BD is the replacement character U+FFFD in UTF-8; the one bad byte becomes one such
    // character.
    EXPECT_EQ(read, (folder.path() / "caf\xEF\xBF\xBD.txt").string());
    EXPECT_EQ(text_of(harness.call("fs", "read_file", Json{{"path", latin1.string()}}).bytes), "menu")
        << "the picked file itself is admitted under its real name";
}

// ---- notifications -------------------------------------------------------------------------------

// A bus name of this test process's own, so that tests running side by side do not meet.
std::string private_service_name(const char* test) {
    // The process id keeps parallel test processes apart, and the test's name keeps tests within a
    // process apart. The "p" is needed because a part of a bus name may not begin with a digit.
    return "test.quarlent.Notifications.p" + std::to_string(getpid()) + "." + test;
}

TEST(NotificationPlugin, ShowsTitleAndBodyThroughTheService) {
    if (!testing_support::session_bus_available()) GTEST_SKIP() << "no session bus";
    const std::string name = private_service_name("show");
    // Announces "body-markup", which is why this test expects an escaped body; the next test
    // leaves it out and expects the text unchanged.
    testing_support::FakeNotificationService service({"body", "body-markup"}, name);
    // Without the name the notifier would find no service, and the checks below would fail for a
    // reason that has nothing to do with the plugin.
    ASSERT_TRUE(service.owns_name());
    Harness harness;
    // The notifier is pointed at the private name, so the desktop's real notification service is
    // not involved.
    harness.add(framework::make_notification_plugin(framework::make_freedesktop_notifier("Quarlent", "com.quarlent.desktop", name)));

    // Permission here means that a service is there to show notifications; without one the same
    // query answers false, as a later test checks.
    EXPECT_EQ(harness.call("notification", "is_permission_granted").json, true);
    EXPECT_EQ(harness.call("notification", "request_permission").json, "granted");
    Outcome shown = harness.call("notification", "notify",
                                 Json{{"options", {{"title", "Run <finished>"}, {"body", "3 results & 1 <b>question</b>"}}}});
    ASSERT_TRUE(shown.ok) << shown.error();
    auto notified = service.wait_for_notifications(1);
    ASSERT_EQ(notified.size(), 1u);
    EXPECT_EQ(notified[0].app_name, "Quarlent");
    // The title arrives unescaped even though the service reads markup, since only the body may
    // carry it.
    EXPECT_EQ(notified[0].summary, "Run <finished>");
    EXPECT_EQ(notified[0].body, "3 results &amp; 1 &lt;b&gt;question&lt;/b&gt;")
        << "a service that reads markup gets the page's text as plain text";
    EXPECT_EQ(notified[0].desktop_entry, "com.quarlent.desktop");

    // A body alone is not enough. The title is required, and the message names the missing key.
    EXPECT_EQ(harness.call("notification", "notify", Json{{"options", {{"body", "no title"}}}}).error(),
              "invalid args `options.title` for command `notify`: missing the notification's title");
    EXPECT_EQ(harness.call("notification", "create_channel", Json{{"id", "x"}}).error(),
              "notification channels are only available on Android");
}

TEST(NotificationPlugin, ActiveNotificationsCanBeListedAndTakenAway) {
    if (!testing_support::session_bus_available()) GTEST_SKIP() << "no session bus";
    const std::string name = private_service_name("active");
    testing_support::FakeNotificationService service({"body"}, name);
    ASSERT_TRUE(service.owns_name());
    Harness harness;
    harness.add(framework::make_notification_plugin(framework::make_freedesktop_notifier("Quarlent", "q", name)));

    // The ids 41 and 42 are the page's own. The service gives out its own ids, so the plugin has
    // to keep the two matched for the calls below.
    ASSERT_TRUE(harness.call("notification", "batch",
                             Json{{"notifications", Json::array({Json{{"id", 41}, {"title", "a"}, {"body", "x & y"}},
                                                                 Json{{"id", 42}, {"title", "b"}}})}})
                    .ok);
    auto notified = service.wait_for_notifications(2);
    ASSERT_EQ(notified.size(), 2u);
    EXPECT_EQ(notified[0].body, "x & y") << "a service without markup gets the text unchanged";
    // Lists the page's ids and not the service's. The second notification was sent without a body
    // and is listed with an empty one.
    EXPECT_EQ(harness.call("notification", "get_active").json,
              Json::parse(R"([{"id":41,"title":"a","body":"x & y"},{"id":42,"title":"b","body":""}])"));

    // Removal names the page's id 41; the check below expects the service to be asked to close the
    // id that it gave the first notification.
    ASSERT_TRUE(harness.call("notification", "remove_active", Json{{"notifications", Json::array({Json{{"id", 41}}})}}).ok);
    ASSERT_TRUE(testing_support::iterate_main_until([&] { return service.closed().size() == 1; }));
    EXPECT_EQ(service.closed(), std::vector<std::uint32_t>{notified[0].id});

    // Here the service ends the notification by itself. The news reaches the plugin over the bus,
    // so the list is asked for repeatedly until it is empty.
    service.expire(notified[1].id);
    ASSERT_TRUE(testing_support::iterate_main_until(
        [&] { return harness.call("notification", "get_active").json == Json::array(); }));
    EXPECT_EQ(harness.call("notification", "get_pending").json, Json::array());
}

TEST(NotificationPlugin, WithoutAServicePermissionIsNotGrantedAndShowingFails) {
    if (!testing_support::session_bus_available()) GTEST_SKIP() << "no session bus";
    Harness harness;
    // Nobody owns this bus name, which stands for a desktop without a notification service.
    harness.add(framework::make_notification_plugin(
        framework::make_freedesktop_notifier("Quarlent", "q", private_service_name("absent"))));
    EXPECT_EQ(harness.call("notification", "is_permission_granted").json, false);
    EXPECT_EQ(harness.call("notification", "request_permission").json, "denied");
    Outcome shown = harness.call("notification", "notify", Json{{"options", {{"title", "t"}, {"body", "b"}}}});
    // The call has to come back with an error and must not leave the page waiting for a service
    // that is not there.
    ASSERT_TRUE(shown.answered);
    EXPECT_FALSE(shown.ok);
    // rfind limited to position 0 tests for a prefix. The rest of the message is left open, as it
    // depends on what the bus reports.
    EXPECT_EQ(shown.error().rfind("could not show the notification: ", 0), 0u) << shown.error();
}

// ---- core namespaces -----------------------------------------------------------------------------

class CoreTest : public ::testing::Test {
protected:
    // Takes each plugin out of the returned list, because the application becomes its owner.
    void SetUp() override {
        for (auto& plugin : framework::make_core_plugins()) harness.add(std::move(plugin));
    }
    Harness harness;
};

TEST_F(CoreTest, AppQueriesNameTheProgram) {
    // These three answers come from the context that the harness builds, not from constants in the
    // plugin.
    EXPECT_EQ(harness.call("app", "name").json, "Quarlent");
    EXPECT_EQ(harness.call("app", "version").json, "0.1.0-beta.5");
    EXPECT_EQ(harness.call("app", "identifier").json, "com.quarlent.desktop");
    EXPECT_EQ(harness.call("app", "supports_multiple_windows").json, true);
    EXPECT_EQ(harness.call("app", "register_listener", Json{{"event", "back"}}).error(),
              "app events are only available on mobile platforms");
}

TEST_F(CoreTest, PathHelpers) {
    // answer holds the result or, where ok is false, the error text, because Outcome keeps both in
    // json. One comparison therefore serves both kinds of row.
    struct Case {
        const char* command;
        Json arguments;
        bool ok;
        Json answer;
    };
    // Joining "/a", "b/../c" and "d" gives /a/b/../c/d, which is tidied to /a/c/d; an absolute
    // part such as "/b" discards what came before it. basename drops a trailing slash before it
    // takes off the extension, and extname gives only the last extension, without its dot. A path
    // that lacks the part asked for is an error, not an empty string.
    const std::vector<Case> cases = {
        {"basename", {{"path", "/home/u/report.final.xlsx"}}, true, "report.final.xlsx"},
        {"basename", {{"path", "/home/u/report.xlsx/"}, {"ext", ".xlsx"}}, true, "report"},
        {"basename", {{"path", "/"}}, false, "path has no file name: /"},
        {"dirname", {{"path", "/home/u/report.xlsx"}}, true, "/home/u"},
        {"dirname", {{"path", "report.xlsx"}}, true, "."},
        {"dirname", {{"path", "/"}}, false, "path has no parent: /"},
        {"extname", {{"path", "/a/b.tar.gz"}}, true, "gz"},
        {"extname", {{"path", "/a/README"}}, false, "path has no extension: /a/README"},
        {"is_absolute", {{"path", "/a"}}, true, true},
        {"is_absolute", {{"path", "a/b"}}, true, false},
        {"join", {{"paths", {"/a", "b/../c", "d"}}}, true, "/a/c/d"},
        {"join", {{"paths", {"a", "/b"}}}, true, "/b"},
        {"normalize", {{"path", "/a/./b/../c/"}}, true, "/a/c"},
        {"normalize", {{"path", ""}}, true, "."},
        {"resolve", {{"paths", {"/x", "y", ".."}}}, true, "/x"},
        {"resolve_directory", {{"directory", 99}}, false, "unknown base directory 99"},
        {"basename", Json::object(), false, "invalid args `path` for command `basename`: command basename missing required key path"},
    };
    for (const Case& row : cases) {
        Outcome outcome = harness.call("path", row.command, row.arguments);
        EXPECT_EQ(outcome.ok, row.ok) << row.command << " " << row.arguments.dump();
        EXPECT_EQ(outcome.json, row.answer) << row.command << " " << row.arguments.dump();
    }
    // Directory 21 resolves to the home folder, and the optional path is appended to it.
    Outcome home = harness.call("path", "resolve_directory", Json{{"directory", 21}, {"path", "notes"}});
    // Normalized on this side too, so that a home folder written with a trailing slash or dots
    // still compares equal.
    EXPECT_EQ(home.json, (fs::path(g_get_home_dir()) / "notes").lexically_normal().string());
    // Directory 13 resolves to the user's configuration folder with the program's identifier as
    // its last part.
    Outcome app_config = harness.call("path", "resolve_directory", Json{{"directory", 13}});
    EXPECT_EQ(app_config.json, (fs::path(g_get_user_config_dir()) / "com.quarlent.desktop").string());
}

TEST_F(CoreTest, ImagesLiveInTheResourceTableUntilClosed) {
    // Two pixels of four bytes each: an opaque red one and a green one with alpha 128, so a lost
    // or altered alpha value would show.
    Bytes rgba = {255, 0, 0, 255, 0, 255, 0, 128};
    Outcome made = harness.call("image", "new", Json{{"rgba", rgba}, {"width", 2}, {"height", 1}});
    ASSERT_TRUE(made.ok) << made.error();
    // The image stays on the program's side; the page holds only this number and passes it to
    // later calls.
    const auto rid = made.json.get<std::uint32_t>();
    EXPECT_EQ(harness.call("image", "size", Json{{"rid", rid}}).json, Json({{"width", 2}, {"height", 1}}));
    EXPECT_EQ(harness.call("image", "rgba", Json{{"rid", rid}}).bytes, rgba);
    // Three by one pixels need 12 bytes and only 8 are given. The sizes must match exactly.
    EXPECT_EQ(harness.call("image", "new", Json{{"rgba", rgba}, {"width", 3}, {"height", 1}}).error(),
              "the image's RGBA data must hold width * height * 4 bytes");

    // A PNG of one opaque blue pixel, decoded from bytes.
    GdkPixbuf* pixel = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, 1, 1);
    // The colour is written as red, green, blue, alpha. This pixbuf has no alpha channel, so the
    // final 00 has no effect and the pixel counts as opaque.
    gdk_pixbuf_fill(pixel, 0x0000ff00);
    gchar* png = nullptr;
    gsize png_size = 0;
    ASSERT_TRUE(gdk_pixbuf_save_to_buffer(pixel, &png, &png_size, "png", nullptr, nullptr));
    Bytes png_bytes(png, png + png_size);
    // The buffer was allocated by GLib and must be released with g_free; its bytes have been
    // copied just before.
    g_free(png);
    g_object_unref(pixel);
    Outcome decoded = harness.call("image", "from_bytes", Json{{"bytes", png_bytes}});
    ASSERT_TRUE(decoded.ok) << decoded.error();
    // The source has three channels, yet the answer has four bytes: the missing alpha is filled in
    // as 255.
    EXPECT_EQ(harness.call("image", "rgba", Json{{"rid", decoded.json}}).bytes, (Bytes{0, 0, 255, 255}));
    EXPECT_EQ(harness.call("image", "from_bytes", Json{{"bytes", Bytes{1, 2, 3}}}).error().rfind("could not read the image: ", 0), 0u);
    // Loading an image by path is also bound to admitted paths, and this test has picked none.
    EXPECT_EQ(harness.call("image", "from_path", Json{{"path", "/etc/hostname"}}).error(), "forbidden path: /etc/hostname");

    EXPECT_TRUE(harness.call("resources", "close", Json{{"rid", rid}}).ok);
    // Closing removes the entry from the table, so the number is no longer valid for the image
    // calls nor for a second close.
    EXPECT_EQ(harness.call("image", "size", Json{{"rid", rid}}).error(), "resource id " + std::to_string(rid) + " is invalid");
    EXPECT_EQ(harness.call("resources", "close", Json{{"rid", rid}}).error(),
              "resource id " + std::to_string(rid) + " is invalid");
}

// Commands that have no use on this platform are still known and answer with a reason, which tells
// the page more than "not found" would.
TEST_F(CoreTest, MenusTheTrayAndOtherPlatformsQueriesAnswerWhyNot) {
    struct Case {
        const char* plugin;
        const char* command;
        const char* text;
    };
    for (const Case& row : {Case{"menu", "new", "native menus are not available in this shell on Linux"},
                            Case{"menu", "set_as_app_menu", "this menu role is only available on macOS"},
                            Case{"tray", "new", "the tray icon is not available in this shell on Linux"},
                            Case{"tray", "set_icon_as_template", "template tray icons are only available on macOS"},
                            Case{"window", "activity_name", "activity_name is only available on Android"},
                            Case{"window", "scene_identifier", "scene_identifier is only available on iOS"}}) {
        // Sent without arguments, so the reason must be given before any argument is looked at.
        Outcome outcome = harness.call(row.plugin, row.command);
        EXPECT_TRUE(outcome.handled) << row.command;
        EXPECT_EQ(outcome.error(), row.text) << row.command;
    }
    // Only here is handled false: the plugin declines the command itself, as opposed to answering
    // it with an error.
    EXPECT_FALSE(harness.call("menu", "no_such_command").handled) << "unknown names stay \"not found\"";
    EXPECT_EQ(harness.call("window", "title", Json{{"label", "other"}}).error(), "window not found: other");
}

TEST(GrantedCommands, EveryOneIsAnsweredByItsFacility) {
    if (!testing_support::session_bus_available()) GTEST_SKIP() << "no session bus";
    // Takes the list of commands from the program's own capability, so a newly granted command is
    // tested without adding it here.
    auto grants = config::resolve_main_capability();
    ASSERT_TRUE(grants.ok());
    Harness harness;
    for (auto& plugin : framework::make_core_plugins()) harness.add(std::move(plugin));
    auto admitted = std::make_shared<framework::AdmittedPaths>();
    // No answers are lined up, so any dialog opened below comes back at once as cancelled.
    harness.add(framework::make_dialog_plugin(std::make_shared<LinedUpDialogs>(), admitted));
    harness.add(framework::make_fs_plugin(admitted));
    harness.add(framework::make_notification_plugin(
        framework::make_freedesktop_notifier("Quarlent", "q", private_service_name("granted"))));
    harness.add(framework::make_process_plugin());

    std::size_t checked = 0;
    for (const auto& [name, granted] : grants->allowed) {
        // Splits a name such as "plugin:app|version" into the plugin "app" and the command
        // "version".
        const std::string rest = name.substr(std::string("plugin:").size());
        const std::string plugin = rest.substr(0, rest.find('|'));
        const std::string command = rest.substr(rest.find('|') + 1);
        // The updater is another facility's; a restart would end the loop this test turns.
        if (plugin == "updater" || name == "plugin:process|restart") continue;
        // Checked first because Harness::call uses the looked-up plugin without a check of its
        // own.
        ASSERT_TRUE(harness.app().plugin(plugin)) << name;
        // The body is an empty object, so many commands will complain about missing arguments.
        // That is enough here: the test asks whether each command is known and answered, not
        // whether it succeeds.
        Outcome outcome = harness.call(plugin, command);
        EXPECT_TRUE(outcome.handled) << name << " is not known to its facility";
        EXPECT_TRUE(outcome.answered) << name << " was not answered";
        ++checked;
    }
    // All 119 grants less the updater's 4 and the restart leave 114. The fixed number keeps an
    // empty or shortened list from passing unnoticed, and it has to be changed whenever a grant is
    // added or removed.
    EXPECT_EQ(checked, 119u - 4u - 1u);
}

}  // namespace
