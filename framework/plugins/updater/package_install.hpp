#pragma once
// Installing a verified update package. Windows: the package is an installer program, a Windows
// Installer package, or a ZIP archive holding one; the installer is started with the command line
// built here and the program then ends. Linux: the package is the build's own package kind, handed
// to the system's package tool (or, for an AppImage, put in place of the running file).
// Thread: any thread; the install functions write files and wait for a child program, so they run on
// a blocking worker.

#include "framework/core/result.hpp"
#include "framework/plugins/updater/update_settings.hpp"
#include "framework/plugins/updater/update_target.hpp"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace framework::updater {

inline constexpr std::string_view invalid_package_text = "invalid updater binary format";
inline constexpr std::string_view no_installer_in_archive_text = "binary for the current target not found in the archive";

// ---- Windows ---------------------------------------------------------------------------------------

enum class WindowsPackageKind { zip, installer_program, windows_installer };
enum class WindowsInstallerRoute { installer_program, windows_installer };

// By the leading bytes: ZIP ("PK" then 3 4, 5 6 or 7 8, or "PK00PK" then 3 4), an installer program
// ("MZ"), a Windows Installer package (D0 CF 11 E0 A1 B1 1A E1); anything else is refused.
Result<WindowsPackageKind> classify_windows_package(std::span<const std::uint8_t> bytes);

// The installer program's parameters: "/S" (quiet) or "/P" (passive) or nothing (basic UI);
// "/UPDATE"; with relaunch "/R" (not in basic UI), "/ARGS" and the program's arguments; then the
// configured installer arguments.
std::vector<std::string> installer_program_parameters(InstallMode mode, bool relaunch,
                                                      std::span<const std::string> program_arguments,
                                                      std::span<const std::string> installer_args);

// msiexec.exe under the system root, or the bare name when SYSTEMROOT is not set.
std::string windows_installer_program(const std::optional<std::string>& system_root);

// The Windows Installer's parameters: "/i", the package, the mode's switch, "/promptrestart", the
// configured installer arguments; with relaunch AUTOLAUNCHAPP=True and LAUNCHAPPARGS="<args>".
std::vector<std::string> windows_installer_parameters(const std::string& package_path, InstallMode mode,
                                                      std::span<const std::string> installer_args, bool relaunch,
                                                      std::span<const std::string> program_arguments);

// The program's arguments as the value of LAUNCHAPPARGS: joined by spaces; an argument that is empty
// or holds a space or a double quote has each double quote written four times and is enclosed in
// two double quotes on each side (for "-name=value", only the value).
std::string launch_app_arguments(std::span<const std::string> program_arguments);

// Parameters joined by single spaces, without added quotes.
std::string join_parameters(std::span<const std::string> parameters);

// What a ZIP archive may unpack to: its entries and the bytes of all its files together. The
// package is verified before it is unpacked, so these only keep a faulty archive from filling the
// disk.
struct ZipLimits {
    std::uint64_t total_bytes = std::uint64_t{4} << 30;  // 4 GiB
    std::size_t entries = 10'000;
};

// Extracts the files and folders of a ZIP archive held in memory into `folder`. Entries that would
// land outside the folder are refused, and links are not made; an archive beyond the limits is
// refused as soon as it passes them.
Result<void> extract_zip(std::span<const std::uint8_t> bytes, const std::filesystem::path& folder, ZipLimits limits = {});

struct WindowsInstaller {
    WindowsInstallerRoute route;
    std::filesystem::path path;
};

// Writes the package into a new folder under `temporary_root` (extracting a ZIP archive there) and
// names the installer to start: for an archive, the first of the folder's files, in name order,
// whose extension is "exe" or "msi".
Result<WindowsInstaller> prepare_windows_installer(std::span<const std::uint8_t> bytes,
                                                   const std::filesystem::path& temporary_root);

// ---- Linux -----------------------------------------------------------------------------------------

// Whether the bytes are a package of the kind: a Debian archive, an RPM package or an AppImage (an
// ELF program with the AppImage mark). Anything else: invalid_package_text.
Result<void> check_linux_package(std::span<const std::uint8_t> bytes, BundleKind kind);

// The command that installs the package file with the system's package tool, through the desktop's
// administrator prompt.
std::vector<std::string> linux_install_command(BundleKind kind, const std::filesystem::path& package);

// Runs a program (found on the PATH) and waits; fails with a text when it cannot start or ends other
// than with status 0.
using CommandRunner = std::function<Result<void>(const std::vector<std::string>& argv)>;
Result<void> run_and_wait(const std::vector<std::string>& argv);

struct LinuxInstallEnvironment {
    BundleKind kind = BundleKind::unknown;
    std::filesystem::path temporary_root;          // where the package file is written
    std::optional<std::filesystem::path> appimage;  // the running AppImage file, when it is one
    CommandRunner run = run_and_wait;
};

// Installs the package as the build's kind. A deb or rpm is written to a private temporary folder,
// installed, and removed again; an AppImage replaces the running file in one rename.
Result<void> install_linux_package(std::span<const std::uint8_t> bytes, const LinuxInstallEnvironment& environment);

}  // namespace framework::updater
