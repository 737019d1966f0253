/*
 * Gets the bytes of an update package installed, or ready to install. For Windows it tells the
 * package's kind from its leading bytes, puts the installer into a new private folder and returns
 * its path and route; separate functions build the parameters for either kind of installer, and
 * nothing is started. For Linux install_linux_package does the whole job: it checks the bytes
 * against the expected kind, then either replaces the AppImage file or passes an install command
 * to the environment's run function. The byte checks tell only the kind, not whether the rest is
 * intact.
 */
#include "framework/plugins/updater/package_install.hpp"

#include "framework/core/ascii.hpp"
#include "framework/core/child_process.hpp"
#include "framework/core/random_bytes.hpp"
#include "framework/plugins/updater/transport/update_transport.hpp"

#include <sodium.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace framework::updater {

namespace {

bool starts_with_bytes(std::span<const std::uint8_t> bytes, std::initializer_list<std::uint8_t> prefix) {
    // The size is tested first, so input shorter than the prefix is a plain mismatch and is not
    // read past its end.
    return bytes.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin());
}

// A new folder that only this user can open, under `root`.
Result<std::filesystem::path> make_private_folder(const std::filesystem::path& root) {
#ifdef _WIN32
    for (int attempt = 0; attempt < 16; ++attempt) {
        Bytes random = random_bytes(8);
        static constexpr char hex[] = "0123456789abcdef";
        std::string name = "quarlent-update-";
        for (unsigned char byte : random) name += {hex[byte >> 4], hex[byte & 0xF]};
        std::error_code error;
        // For a folder that already exists create_directory returns false without an error, so a
        // name clash leads to another attempt with new random bytes. A real error ends the loop at
        // once.
        if (std::filesystem::create_directory(root / name, error)) return root / name;
        if (error) return fail("could not create a temporary folder: " + error.message());
    }
    return fail("could not create a temporary folder");
#else
    // mkdtemp writes the chosen name over the six X's in place, so afterwards pattern holds the
    // real path. It creates the folder with mode 0700.
    std::string pattern = (root / "quarlent-update-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return fail("could not create a temporary folder: " + std::string(std::strerror(errno)));
    return std::filesystem::path(pattern);
#endif
}

Result<void> write_file(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is still buffered, so the stream is tested only afterwards. That one
    // test covers a failed open, write or flush.
    file.close();
    if (!file) return fail("could not write " + path.string());
    return {};
}

std::string_view mode_switch(InstallMode mode, bool windows_installer) {
    switch (mode) {
        // The installer program has no switch for this mode. The empty result must be left out by
        // the caller, since passing it on would add an empty parameter.
        case InstallMode::basic_ui: return windows_installer ? "/qb+" : "";
        case InstallMode::quiet: return windows_installer ? "/quiet" : "/S";
        case InstallMode::passive: return windows_installer ? "/passive" : "/P";
    }
    return "";
}

// The result goes inside LAUNCHAPPARGS="...", where a doubled quote stands for one. Four quotes
// thus come out as two, which inside a quoted argument stand for one literal quote: a"b becomes
// a""""b.
std::string quadruple_quotes(std::string_view text) {
    std::string result;
    for (char c : text) {
        if (c == '"') {
            result += "\"\"\"\"";
        } else {
            result += c;
        }
    }
    return result;
}

}  // namespace

// ---- Windows ---------------------------------------------------------------------------------------

Result<void> extract_zip(std::span<const std::uint8_t> bytes, const std::filesystem::path& folder, ZipLimits limits) {
    auto transport = update_transport();
    if (!transport) return fail(transport.error());
    return (*transport)->extract_zip(bytes, folder, limits);
}

Result<WindowsPackageKind> classify_windows_package(std::span<const std::uint8_t> bytes) {
    // A ZIP file normally begins with a file entry (3, 4). One without entries begins with its end
    // record (5, 6), and the other two marks belong to split archives.
    if (starts_with_bytes(bytes, {'P', 'K', 3, 4}) || starts_with_bytes(bytes, {'P', 'K', 5, 6}) ||
        starts_with_bytes(bytes, {'P', 'K', 7, 8}) || starts_with_bytes(bytes, {'P', 'K', '0', '0', 'P', 'K', 3, 4})) {
        return WindowsPackageKind::zip;
    }
    if (starts_with_bytes(bytes, {'M', 'Z'})) return WindowsPackageKind::installer_program;
    // This is the header of the compound file format that .msi packages use. Other documents in
    // that format match as well, so it does not prove that the file is an installer.
    if (starts_with_bytes(bytes, {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1})) {
        return WindowsPackageKind::windows_installer;
    }
    return fail(std::string(invalid_package_text));
}

std::vector<std::string> installer_program_parameters(InstallMode mode, bool relaunch,
                                                      std::span<const std::string> program_arguments,
                                                      std::span<const std::string> installer_args) {
    // The order matters: what follows /ARGS is meant for the program, and the installer's extra
    // arguments come last. Quiet mode with relaunch, program argument --tray and installer
    // argument /X gives /S /UPDATE /R /ARGS --tray /X. In basic_ui mode both /S and /R are absent.
    std::vector<std::string> parameters;
    if (auto flag = mode_switch(mode, false); !flag.empty()) parameters.emplace_back(flag);
    parameters.emplace_back("/UPDATE");
    if (relaunch) {
        if (mode != InstallMode::basic_ui) parameters.emplace_back("/R");
        parameters.emplace_back("/ARGS");
        parameters.insert(parameters.end(), program_arguments.begin(), program_arguments.end());
    }
    parameters.insert(parameters.end(), installer_args.begin(), installer_args.end());
    return parameters;
}

std::string windows_installer_program(const std::optional<std::string>& system_root) {
    // Without a system root only the bare name is returned, and finding the program is left to
    // whoever starts it.
    if (!system_root) return "msiexec.exe";
    return *system_root + "\\System32\\msiexec.exe";
}

std::string launch_app_arguments(std::span<const std::string> program_arguments) {
    std::string joined;
    for (std::size_t i = 0; i < program_arguments.size(); ++i) {
        const std::string& argument = program_arguments[i];
        if (i > 0) joined += ' ';
        // An empty argument needs quotes too; without them it would vanish from the joined text
        // and shift the arguments after it.
        bool needs_quotes = argument.empty() || argument.find_first_of(" \"") != std::string::npos;
        if (!needs_quotes) {
            joined += argument;
            continue;
        }
        auto equals = argument.find('=');
        // For an option with a value only the part after the first '=' is quoted: --title=My App
        // becomes --title=""My App"".
        if (argument.starts_with('-') && equals != std::string::npos) {
            joined += argument.substr(0, equals + 1) + "\"\"" + quadruple_quotes(argument.substr(equals + 1)) + "\"\"";
        } else {
            joined += "\"\"" + quadruple_quotes(argument) + "\"\"";
        }
    }
    return joined;
}

std::vector<std::string> windows_installer_parameters(const std::string& package_path, InstallMode mode,
                                                      std::span<const std::string> installer_args, bool relaunch,
                                                      std::span<const std::string> program_arguments) {
    std::vector<std::string> parameters = {"/i", package_path, std::string(mode_switch(mode, true)), "/promptrestart"};
    parameters.insert(parameters.end(), installer_args.begin(), installer_args.end());
    if (relaunch) {
        parameters.emplace_back("AUTOLAUNCHAPP=True");
        // The outer quotes make the whole list one property value, which is why
        // launch_app_arguments doubles its own: LAUNCHAPPARGS="--title=""My App""".
        parameters.push_back("LAUNCHAPPARGS=\"" + launch_app_arguments(program_arguments) + "\"");
    }
    return parameters;
}

std::string join_parameters(std::span<const std::string> parameters) {
    std::string joined;
    // No quoting is added, so a parameter that contains spaces must already carry its quotes if
    // the joined text is to be split again correctly.
    for (std::size_t i = 0; i < parameters.size(); ++i) joined += (i ? " " : "") + parameters[i];
    return joined;
}

Result<WindowsInstaller> prepare_windows_installer(std::span<const std::uint8_t> bytes,
                                                   const std::filesystem::path& temporary_root) {
    // The kind is settled before the folder is made, so unrecognised bytes leave nothing on disk.
    auto kind = classify_windows_package(bytes);
    if (!kind) return fail(kind.error());
    // The folder is not removed on success, because the returned path points into it and the
    // installer has yet to be started.
    auto folder = make_private_folder(temporary_root);
    if (!folder) return fail(folder.error());

    if (*kind == WindowsPackageKind::zip) {
        if (auto extracted = extract_zip(bytes, *folder); !extracted) return fail(extracted.error());
        // Name order: the order in which a Windows folder lists its files.
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(*folder)) {
            // Only files at the top level of the archive count; an installer in a subfolder is not
            // found.
            if (entry.is_regular_file()) files.push_back(entry.path());
        }
        std::sort(files.begin(), files.end());
        for (const auto& file : files) {
            // The first match in name order wins, whichever type it is: with a.msi and b.exe the
            // route is windows_installer. Lowercasing lets Setup.EXE match too.
            std::string extension = ascii_lowercase(file.extension().string());
            if (extension == ".exe") return WindowsInstaller{WindowsInstallerRoute::installer_program, file};
            if (extension == ".msi") return WindowsInstaller{WindowsInstallerRoute::windows_installer, file};
        }
        return fail(std::string(no_installer_in_archive_text));
    }

    bool program = *kind == WindowsPackageKind::installer_program;
    auto file = *folder / (program ? "update-installer.exe" : "update-installer.msi");
    if (auto written = write_file(file, bytes); !written) return fail(written.error());
    return WindowsInstaller{program ? WindowsInstallerRoute::installer_program : WindowsInstallerRoute::windows_installer,
                            file};
}

// ---- Linux -----------------------------------------------------------------------------------------

Result<void> check_linux_package(std::span<const std::uint8_t> bytes, BundleKind kind) {
    bool matches = false;
    switch (kind) {
        case BundleKind::deb: {
            // A .deb is an ar archive whose first member is debian-binary. The mark is 21
            // characters long, the line end included.
            constexpr std::string_view mark = "!<arch>\ndebian-binary";
            matches = bytes.size() >= mark.size() && std::equal(mark.begin(), mark.end(), bytes.begin());
            break;
        }
        case BundleKind::rpm:
            matches = starts_with_bytes(bytes, {0xED, 0xAB, 0xEE, 0xDB});
            break;
        case BundleKind::appimage:
            // An AppImage is an ELF program with 'A', 'I' and its type, 1 or 2, at offsets 8 to
            // 10. The size test must stay ahead of the indexing, as the ELF mark guarantees only
            // four bytes.
            matches = starts_with_bytes(bytes, {0x7F, 'E', 'L', 'F'}) && bytes.size() > 10 && bytes[8] == 'A' &&
                      bytes[9] == 'I' && (bytes[10] == 1 || bytes[10] == 2);
            break;
        // These kinds leave matches false, so asking for one of them fails as an invalid package
        // whatever the bytes are.
        case BundleKind::msi:
        case BundleKind::nsis:
        case BundleKind::unknown:
            break;
    }
    if (!matches) return fail(std::string(invalid_package_text));
    return {};
}

std::vector<std::string> linux_install_command(BundleKind kind, const std::filesystem::path& package) {
    // The package tools resolve dependencies (apt) or check them (rpm), so a package that needs
    // something missing is refused whole rather than left half-configured. A downgrade is allowed
    // because the check offers one only when asked to.
    if (kind == BundleKind::rpm) return {"pkexec", "rpm", "--upgrade", "--oldpackage", package.string()};
    // apt-get takes an argument as a local file only when it contains a slash; a bare file name
    // would be looked up as a package name.
    return {"pkexec", "apt-get", "install", "--yes", "--allow-downgrades", package.string()};
}

Result<void> run_and_wait(const std::vector<std::string>& argv) {
    const std::string command = join_parameters(argv);
    // This must come before argv.front() and argv.begin() + 1, neither of which is valid on an
    // empty list.
    if (argv.empty()) return fail("could not start an empty command");
    auto exit_code = run_child_process(argv.front(), std::vector<std::string>(argv.begin() + 1, argv.end()));
    if (!exit_code) return fail("could not start `" + command + "`: " + exit_code.error());
    // A non-zero code can also come from pkexec itself: it ends with 126 when the user dismisses
    // the authorisation dialog, and that is reported here like a failed installation.
    if (*exit_code != 0) {
        return fail("installing the update failed: `" + command + "`: the program ended with " +
                    std::to_string(*exit_code));
    }
    return {};
}

Result<void> install_linux_package(std::span<const std::uint8_t> bytes, const LinuxInstallEnvironment& environment) {
    if (environment.kind != BundleKind::deb && environment.kind != BundleKind::rpm &&
        environment.kind != BundleKind::appimage) {
        return fail("this build has no Linux package kind to install updates as");
    }
    // The bytes are checked before anything is written, so a package of the wrong kind leaves the
    // installed program untouched.
    if (auto checked = check_linux_package(bytes, environment.kind); !checked) return fail(checked.error());

    if (environment.kind == BundleKind::appimage) {
#ifdef _WIN32
        return fail("an AppImage cannot be installed on this system");
#else
        if (!environment.appimage) return fail("the running program is not an AppImage file, so the update cannot replace it");
        const std::filesystem::path& target = *environment.appimage;
        // The new file is staged in the target's own folder because rename cannot cross file
        // systems. For /opt/App the pattern is /opt/.App.update-XXXXXX, and mkstemp fills in the
        // X's.
        std::string staging = (target.parent_path() / ("." + target.filename().string() + ".update-XXXXXX")).string();
        int fd = mkstemp(staging.data());
        if (fd < 0) return fail("could not write the update next to " + target.string() + ": " + std::strerror(errno));
        bool written = true;
        for (std::size_t at = 0; at < bytes.size() && written;) {
            // write may take fewer bytes than offered, so the loop goes on from at. An interrupted
            // call is retried before its result is judged; any other error, or a count of 0, ends
            // the loop as a failure.
            ssize_t count = write(fd, bytes.data() + at, bytes.size() - at);
            if (count < 0 && errno == EINTR) continue;
            written = count > 0;
            if (written) at += static_cast<std::size_t>(count);
        }
        // mkstemp creates the file with mode 0600, so it has to be made executable. fsync comes
        // before the rename so that after a crash the target's name does not lead to a
        // half-written file.
        written = written && fchmod(fd, 0755) == 0 && fsync(fd) == 0;
        // close and unlink may overwrite errno, so the cause is saved first.
        int saved_errno = errno;
        close(fd);
        // rename swaps the file in one step: the target's name leads to either the old program or
        // the complete new one, and a running copy keeps its old file. It is skipped after a
        // failed write.
        if (!written || rename(staging.c_str(), target.c_str()) != 0) {
            // When the write succeeded, the failure is that of rename, whose errno is newer than
            // the saved one.
            if (written) saved_errno = errno;
            unlink(staging.c_str());
            return fail("could not replace " + target.string() + ": " + std::strerror(saved_errno));
        }
        return {};
#endif
    }

    auto folder = make_private_folder(environment.temporary_root);
    if (!folder) return fail(folder.error());
    auto package = *folder / (environment.kind == BundleKind::deb ? "update.deb" : "update.rpm");
    Result<void> installed = write_file(package, bytes);
    // The command runs only if the package was written, and installed keeps the first failure. run
    // must not return before the installation has ended, because the folder with the package is
    // deleted next.
    if (installed) installed = environment.run(linux_install_command(environment.kind, package));
    // A failed clean-up is ignored on purpose, so that it cannot turn a finished installation into
    // a failure.
    std::error_code ignored;
    std::filesystem::remove_all(*folder, ignored);
    return installed;
}

}  // namespace framework::updater
