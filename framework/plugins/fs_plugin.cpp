// The file-system facility: read a file, read its status, write a text. It reaches only the paths
// that the user picked in a file dialog during this run; every other path is refused with
// "forbidden path: " and the path. Disk work runs on a blocking worker of the runtime.
// Thread: commands arrive on the main thread; their work and answers happen on a blocking worker.

#include "framework/application/application.hpp"
#include "framework/core/url.hpp"
#include "framework/plugins/admitted_paths.hpp"
#include "framework/plugins/base_directories.hpp"
#include "framework/plugins/plugin_arguments.hpp"
#include "framework/plugins/stock_plugins.hpp"
#include "framework/runtime/runtime.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace framework {

namespace {

namespace fs = std::filesystem;
namespace args = plugin_arguments;

// The path a command names: a path or a file URL, relative to options.baseDir when that is given.
Result<fs::path> resolve_path(const std::string& given, const Json& options, std::string_view command,
                              std::string_view app_identifier) {
    // The system cuts a path at its first NUL, after the admitted-path check has looked at all of it.
    if (given.find('\0') != std::string::npos) return fail(args::invalid_args(command, "path", "the path holds a NUL character"));
    fs::path path;
    if (given.rfind("file://", 0) == 0) {
        auto local = file_url_path(given);
        if (!local) return fail(args::invalid_args(command, "path", "not a local file URL"));
        path = *local;
    } else {
        path = given;
    }
    // Without baseDir the path stays as given. With it, the number is turned into a folder first,
    // and an unknown number ends the command with that lookup's error.
    if (const Json* base = args::member_of(options, "baseDir")) {
        if (!base->is_number_integer()) {
            return fail(args::invalid_args(command, "options.baseDir", "expected a base directory number"));
        }
        auto folder = base_directory(base->get<std::int64_t>(), app_identifier);
        if (!folder) return fail(folder.error());
        // The / operator drops the folder when the path is absolute: "/home/u/docs" with "a.txt"
        // gives "/home/u/docs/a.txt", but with "/etc/x" it gives "/etc/x". The base is therefore a
        // convenience and no confinement; the admission check in the callers decides on the joined
        // result.
        path = *folder / path;
    }
    return path;
}

// The error number is passed in rather than read here, so a caller can save errno before a close()
// overwrites it.
std::string system_error_text(std::string_view what, const fs::path& path, int error) {
    return std::string(what) + " " + path.string() + ": " + std::strerror(error);
}

// Gives milliseconds since the epoch, or null when the file system did not supply the time. The
// nanoseconds are cut, not rounded: 1700000000 s and 123456789 ns give 1700000000123.
Json milliseconds(const struct statx_timestamp& time, bool known) {
    if (!known) return nullptr;
    return static_cast<std::int64_t>(time.tv_sec) * 1000 + time.tv_nsec / 1000000;
}

Result<Json> file_status(const fs::path& path) {
    struct statx status {};
    // Flags of 0 make statx follow links, so the fields describe the link's target and a link to
    // nothing fails here. The birth time is asked for separately because it is not among the basic
    // fields, and stx_mask tells afterwards which fields were really filled.
    if (statx(AT_FDCWD, path.c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &status) != 0) {
        return fail(system_error_text("failed to read the status of", path, errno));
    }
    struct stat link {};
    // statx has already followed the link, so a second call that does not follow is needed to see
    // it. A link to a folder thus reports both isDirectory and isSymlink as true. If lstat fails,
    // the answer is simply false.
    bool is_link = lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode);
    Json info = Json::object();
    info["isFile"] = S_ISREG(status.stx_mode);
    info["isDirectory"] = S_ISDIR(status.stx_mode);
    info["isSymlink"] = is_link;
    info["size"] = status.stx_size;
    info["mtime"] = milliseconds(status.stx_mtime, status.stx_mask & STATX_MTIME);
    info["atime"] = milliseconds(status.stx_atime, status.stx_mask & STATX_ATIME);
    info["birthtime"] = milliseconds(status.stx_btime, status.stx_mask & STATX_BTIME);
    // True when none of the owner, group and other write bits is set: 0444 is read-only, 0644 is
    // not. It does not tell whether this process may write.
    info["readonly"] = (status.stx_mode & 0222) == 0;
    info["fileAttributes"] = nullptr;
    info["dev"] = makedev(status.stx_dev_major, status.stx_dev_minor);
    info["ino"] = status.stx_ino;
    // The whole mode goes out, file type bits included: a regular file with 0644 gives 0100644,
    // which is 33188 in the JSON.
    info["mode"] = status.stx_mode;
    info["nlink"] = status.stx_nlink;
    info["uid"] = status.stx_uid;
    info["gid"] = status.stx_gid;
    info["rdev"] = makedev(status.stx_rdev_major, status.stx_rdev_minor);
    info["blksize"] = status.stx_blksize;
    info["blocks"] = status.stx_blocks;
    return info;
}

// Reads until the system reports the end instead of trusting a size asked beforehand, so files
// that report size 0 but have content, as under /proc, are read too. A folder can be opened this
// way, but its first read fails and gives the "failed to read" text.
Result<Bytes> read_whole_file(const fs::path& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return fail(system_error_text("failed to open", path, errno));
    Bytes bytes;
    std::uint8_t buffer[64 * 1024];
    for (;;) {
        ssize_t count = ::read(fd, buffer, sizeof buffer);
        // A signal arrived before any data was read; nothing is lost, so the same read is tried
        // again.
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) {
            // Saved first, because close() may change errno before the text is made.
            int error = errno;
            ::close(fd);
            return fail(system_error_text("failed to read", path, error));
        }
        // Zero means the end of the file; a count below the buffer size does not, so the loop goes
        // on after short reads.
        if (count == 0) break;
        bytes.insert(bytes.end(), buffer, buffer + count);
    }
    ::close(fd);
    return bytes;
}

// The defaults replace the content of an existing file and create a missing one. The mode matters
// only when the file is created, and the process's umask is taken off it: 0666 under umask 022
// becomes 0644.
struct WriteOptions {
    bool append = false;
    bool create = true;
    bool create_new = false;
    mode_t mode = 0666;
};

// Opens an admitted path for writing. The folder is resolved first and the file is then opened
// inside it without following a link: a link whose target does not exist yet would otherwise make
// the system create that target, wherever it points, after the admission check had seen only the
// link's own name. An existing file reached through admitted links is written where they lead.
Result<int> open_for_writing(const fs::path& path, int flags, mode_t mode) {
    // lexically_normal works on the text alone: "/a/link/../b" becomes "/a/b" without looking at
    // what link is. It runs before the links are resolved.
    fs::path target = resolve_existing_links(path.lexically_normal());
    // O_PATH gives a descriptor that serves only as a place for openat, so the folder needs no
    // read permission. Holding it ties the next open to this very folder, even if the path to it
    // is renamed in between.
    int folder = ::open(target.parent_path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return fail(system_error_text("failed to open", path, errno));
    // O_NOFOLLOW concerns the last name only, which is why the folder had to be resolved and
    // opened on its own before.
    int fd = ::openat(folder, target.filename().c_str(), flags | O_NOFOLLOW, mode);
    int error = errno;
    ::close(folder);
    // ELOOP is how O_NOFOLLOW reports a link in the last place, so it is answered as a forbidden
    // path and not as a disk error. The saved number means something only when fd is negative, so
    // that is tested first.
    if (fd < 0 && error == ELOOP) return fail(std::string(forbidden_path_prefix) + path.string());
    if (fd < 0) return fail(system_error_text("failed to open", path, error));
    return fd;
}

// Owns the descriptor from open_for_writing and closes it on each way out. Without append, the old
// content is dropped by the open itself, before the first byte is written.
Result<void> write_whole_file(const fs::path& path, const Bytes& bytes, const WriteOptions& options) {
    int flags = O_WRONLY | O_CLOEXEC | (options.append ? O_APPEND : O_TRUNC);
    // O_EXCL is defined only together with O_CREAT, so create_new asks for creation even when
    // create is false. With it the open fails if the file exists; with both false a missing file
    // is an error.
    if (options.create || options.create_new) flags |= O_CREAT;
    if (options.create_new) flags |= O_EXCL;
    auto opened = open_for_writing(path, flags, options.mode);
    if (!opened) return fail(opened.error());
    int fd = *opened;
    // One write may take fewer bytes than offered, so the rest is offered again: if 6 of 10 bytes
    // go out, the next call starts at offset 6 with 4 bytes. An empty text skips the loop, yet the
    // open has already created or emptied the file.
    for (std::size_t written = 0; written < bytes.size();) {
        ssize_t count = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) {
            int error = errno;
            ::close(fd);
            return fail(system_error_text("failed to write", path, error));
        }
        written += static_cast<std::size_t>(count);
    }
    // Some file systems report a failed write only at close, so its result counts as part of the
    // write. The close is not tried again, since Linux releases the descriptor even when it
    // reports an error.
    if (::close(fd) != 0) return fail(system_error_text("failed to write", path, errno));
    return {};
}

Result<WriteOptions> read_write_options(const Json& options) {
    constexpr std::string_view command = "write_text_file";
    WriteOptions write;
    auto append = args::flag_in(options, command, "options", "append", false);
    auto create = args::flag_in(options, command, "options", "create", true);
    auto create_new = args::flag_in(options, command, "options", "createNew", false);
    // The three flags are dereferenced below, so the first bad one must end the call here.
    if (auto* error = args::first_error(append, create, create_new)) return fail(*error);
    write.append = *append;
    write.create = *create;
    write.create_new = *create_new;
    if (const Json* mode = args::member_of(options, "mode")) {
        // Allows the permission bits plus set-user-ID, set-group-ID and sticky, 0 to 4095. JSON
        // has no octal numbers, so a page sends 0644 as 420.
        if (!mode->is_number_integer() || mode->get<std::int64_t>() < 0 || mode->get<std::int64_t>() > 07777) {
            return fail(args::invalid_args(command, "options.mode", "expected a file mode"));
        }
        write.mode = static_cast<mode_t>(mode->get<std::int64_t>());
    }
    return write;
}

// Arguments are checked while handle runs, and bad ones are answered at once. Good ones go to a
// worker task, which asks admitted_ and then touches the disk, so each accepted command is
// answered from that task.
class FsPlugin final : public Plugin {
public:
    explicit FsPlugin(std::shared_ptr<AdmittedPaths> admitted) : admitted_(std::move(admitted)) {}

    std::string_view name() const override { return "fs"; }

    // False means the command is not one of this plug-in's and nothing was answered. True means it
    // was taken on, though the answer may still be on its way from the worker.
    bool handle(Invoke& invoke, std::string_view command) override {
        if (command == "read_file" || command == "stat") {
            read(invoke, command);
        } else if (command == "write_text_file") {
            write_text(invoke);
        } else {
            return false;
        }
        return true;
    }

private:
    // Empty when the call carries no application; base_directory then gets an empty identifier.
    std::string identifier(const Invoke& invoke) const {
        return invoke.app ? invoke.app->context().config.identifier : std::string();
    }

    void read(Invoke& invoke, std::string_view command) {
        auto given = args::text(invoke, command, "path");
        auto options = args::optional_object(invoke, command, "options");
        if (auto* error = args::first_error(given, options)) {
            return invoke.responder->respond(InvokeResponse::failure(*error));
        }
        auto path = resolve_path(*given, *options, command, identifier(invoke));
        if (!path) return invoke.responder->respond(InvokeResponse::failure(path.error()));
        // Kept as a flag because the task may run after handle has returned, when the text behind
        // the command view may be gone.
        bool status = command == "stat";
        // The task captures neither this nor invoke: it shares the admitted paths and the
        // responder and owns its path, so it can outlive both the call and the plug-in.
        Runtime::instance().spawn_blocking([admitted = admitted_, path = std::move(*path), status,
                                            responder = invoke.responder] {
            // The check looks at the same resolved path that is opened next, so baseDir and file
            // URLs cannot lead around it. The refusal names that path, not the text the page sent.
            if (!admitted->admits(path)) {
                return responder->respond(InvokeResponse::failure(std::string(forbidden_path_prefix) + path.string()));
            }
            if (status) {
                auto info = file_status(path);
                responder->respond(info ? InvokeResponse::success(std::move(*info)) : InvokeResponse::failure(info.error()));
            } else {
                auto bytes = read_whole_file(path);
                responder->respond(bytes ? InvokeResponse::success_bytes(std::move(*bytes))
                                         : InvokeResponse::failure(bytes.error()));
            }
        });
    }

    // The text arrives as the raw body; the path (percent-encoded) and the options (JSON) as headers.
    void write_text(Invoke& invoke) {
        constexpr std::string_view command = "write_text_file";
        auto* bytes = std::get_if<Bytes>(&invoke.body);
        if (!bytes) {
            return invoke.responder->respond(
                InvokeResponse::failure(args::invalid_args(command, "data", "the text must be sent as the raw request body")));
        }
        auto path_header = invoke.headers.find("path");
        if (path_header == invoke.headers.end()) {
            return invoke.responder->respond(
                InvokeResponse::failure(args::invalid_args(command, "path", "missing the path header")));
        }
        auto given = percent_decode(path_header->second);
        if (!given) {
            return invoke.responder->respond(
                InvokeResponse::failure(args::invalid_args(command, "path", "the path header is not percent-encoded text")));
        }
        // Stands for a missing header, so that the defaults of WriteOptions apply. A header
        // holding JSON null is treated the same way below.
        Json options = Json::object();
        if (auto header = invoke.headers.find("options"); header != invoke.headers.end()) {
            BoundedJson parsed = parse_json_within(header->second);
            // Nesting beyond the parser's limit is told apart from other bad input, so that the
            // page learns the real reason.
            if (parsed.too_deep) {
                return invoke.responder->respond(InvokeResponse::failure(
                    args::invalid_args(command, "options", "the options header is " + too_deep_text())));
            }
            options = std::move(parsed.value);
            if (options.is_null()) options = Json::object();
            if (!options.is_object()) {
                return invoke.responder->respond(
                    InvokeResponse::failure(args::invalid_args(command, "options", "the options header is not a JSON object")));
            }
        }
        auto write_options = read_write_options(options);
        if (!write_options) return invoke.responder->respond(InvokeResponse::failure(write_options.error()));
        auto path = resolve_path(*given, options, command, identifier(invoke));
        if (!path) return invoke.responder->respond(InvokeResponse::failure(path.error()));

        // The text is moved out of invoke.body to spare a copy; the body must not be used after
        // this line.
        Runtime::instance().spawn_blocking([admitted = admitted_, path = std::move(*path), text = std::move(*bytes),
                                            write = *write_options, responder = invoke.responder] {
            if (!admitted->admits(path)) {
                return responder->respond(InvokeResponse::failure(std::string(forbidden_path_prefix) + path.string()));
            }
            auto written = write_whole_file(path, text, write);
            responder->respond(written ? InvokeResponse::success(nullptr) : InvokeResponse::failure(written.error()));
        });
    }

    std::shared_ptr<AdmittedPaths> admitted_;
};

}  // namespace

std::unique_ptr<Plugin> make_fs_plugin(std::shared_ptr<AdmittedPaths> admitted) {
    return std::make_unique<FsPlugin>(std::move(admitted));
}

// Uses the process-wide set, the same one make_image_plugin takes, so a path admitted there counts
// for both plug-ins.
std::unique_ptr<Plugin> make_fs_plugin() { return make_fs_plugin(shared_admitted_paths()); }

}  // namespace framework
