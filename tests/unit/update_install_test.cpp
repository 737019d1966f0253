// Installing a verified package: how a package is classified, the Windows installers' command lines
// (what a Windows build starts), the installer taken from an archive, and the Linux routes with the
// package tool replaced by a recorder.

#include "framework/plugins/updater/package_install.hpp"
#include "tests/unit/update_test_support.hpp"

#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace framework::updater;

std::vector<std::uint8_t> bytes_of(const std::string& text) { return {text.begin(), text.end()}; }

// Binary mode keeps the bytes unchanged for comparison. A file that cannot be opened gives an
// empty string and no error, so tests should compare against content that is not empty.
std::string read_file(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Entries are written in the order given and under the exact names given, `../` included, which
// the tests on name order and on escaping paths rely on. The whole archive has to fit in the 1 MiB
// buffer.
std::string zip_of(const std::vector<std::pair<std::string, std::string>>& files) {
    std::vector<char> buffer(1 << 20);
    size_t used = 0;
    archive* writer = archive_write_new();
    archive_write_set_format_zip(writer);
    archive_write_open_memory(writer, buffer.data(), buffer.size(), &used);
    for (const auto& [name, content] : files) {
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, name.c_str());
        archive_entry_set_filetype(entry, AE_IFREG);
        archive_entry_set_perm(entry, 0644);
        // The size belongs to the entry's header data, so it has to be set before the header is
        // written.
        archive_entry_set_size(entry, static_cast<la_int64_t>(content.size()));
        archive_write_header(writer, entry);
        archive_write_data(writer, content.data(), content.size());
        archive_entry_free(entry);
    }
    // Closing writes the archive's central directory into the buffer, so `used` has its final
    // value only after this call.
    archive_write_close(writer);
    archive_write_free(writer);
    return std::string(buffer.data(), used);
}

// All eight bytes have to match: the classification test accepts them alone and refuses the first
// seven.
const std::string msi_header("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);

// ---- Windows ---------------------------------------------------------------------------------------

TEST(WindowsPackage, ClassifiedByItsLeadingBytes) {
    struct Case {
        const char* name;
        std::string bytes;
        std::optional<WindowsPackageKind> kind;  // none: refused
    };
    // A zip needs PK followed by 3 4, 5 6 or 7 8, and PK00 may stand in front of that. PK with
    // another pair, or cut after three bytes, is refused. The ELF literal is written in two parts
    // because a hex escape takes in all hex digits that follow it, so the E would otherwise become
    // part of \x7F.
    const Case cases[] = {
        {"zip", std::string("PK\x03\x04rest", 8), WindowsPackageKind::zip},
        {"empty zip", std::string("PK\x05\x06rest", 8), WindowsPackageKind::zip},
        {"spanned zip", std::string("PK\x07\x08rest", 8), WindowsPackageKind::zip},
        {"zip behind PK00", std::string("PK00PK\x03\x04rest", 12), WindowsPackageKind::zip},
        {"installer program", "MZ\x90", WindowsPackageKind::installer_program},
        {"Windows Installer", msi_header + "body", WindowsPackageKind::windows_installer},
        {"Windows Installer header alone", msi_header, WindowsPackageKind::windows_installer},
        {"seven bytes of the header", msi_header.substr(0, 7), std::nullopt},
        {"PK and another pair", std::string("PK\x03\x05", 4), std::nullopt},
        {"PK cut short", std::string("PK\x03", 3), std::nullopt},
        {"an ELF program", "\x7F" "ELF", std::nullopt},
        {"nothing", "", std::nullopt},
    };
    for (const auto& c : cases) {
        auto kind = classify_windows_package(bytes_of(c.bytes));
        if (c.kind) {
            ASSERT_TRUE(kind) << c.name;
            EXPECT_EQ(*kind, *c.kind) << c.name;
        } else {
            ASSERT_FALSE(kind) << c.name;
            // One text covers all the refused cases, whether the input is empty, too short or of
            // another format.
            EXPECT_EQ(kind.error(), "invalid updater binary format") << c.name;
        }
    }
}

TEST(WindowsInstallerCommandLine, InstallerProgram) {
    const std::vector<std::string> none;
    const std::vector<std::string> program_args = {"--minimized", "a b"};
    const std::vector<std::string> installer_args = {"/D=C:\\Quarlent"};
    struct Case {
        InstallMode mode;
        bool relaunch;
        // The argument lists are held by reference, so they have to live as long as the table
        // does.
        const std::vector<std::string>& program_args;
        const std::vector<std::string>& installer_args;
        const char* expected;
    };
    // The mode picks /P, /S or, for basic_ui, no switch, and /UPDATE is present in all rows. A
    // relaunch adds /ARGS and the program's arguments, with /R before them except in basic_ui.
    // Without a relaunch the program's arguments are dropped, as the last row shows. Installer
    // arguments come last, which suits NSIS, where /D= has to be the final parameter.
    // join_parameters puts single spaces between the parts and adds no quotes, so "a b" appears as
    // a b.
    const Case cases[] = {
        {InstallMode::passive, true, none, none, "/P /UPDATE /R /ARGS"},  // the page's download_and_install
        {InstallMode::passive, false, none, none, "/P /UPDATE"},        // restartAfterInstall false
        {InstallMode::quiet, true, none, none, "/S /UPDATE /R /ARGS"},
        {InstallMode::basic_ui, true, none, none, "/UPDATE /ARGS"},
        {InstallMode::basic_ui, false, none, none, "/UPDATE"},
        {InstallMode::passive, true, program_args, installer_args, "/P /UPDATE /R /ARGS --minimized a b /D=C:\\Quarlent"},
        {InstallMode::passive, false, program_args, installer_args, "/P /UPDATE /D=C:\\Quarlent"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(join_parameters(installer_program_parameters(c.mode, c.relaunch, c.program_args, c.installer_args)),
                  c.expected);
    }
}

TEST(WindowsInstallerCommandLine, WindowsInstaller) {
    // With a Windows folder the full path to msiexec is built, so the search path plays no part;
    // without one the bare name is left for the system to find.
    EXPECT_EQ(windows_installer_program(std::string("C:\\Windows")), "C:\\Windows\\System32\\msiexec.exe");
    EXPECT_EQ(windows_installer_program(std::nullopt), "msiexec.exe");

    const std::vector<std::string> none;
    const std::vector<std::string> installer_args = {"INSTALLDIR=C:\\Q"};
    const std::vector<std::string> program_args = {"--minimized"};
    const std::string package = "C:\\Temp\\quarlent-update-x\\update-installer.msi";
    // When a relaunch is wanted, LAUNCHAPPARGS is written even if there are no arguments, as an
    // empty pair of quotes.
    EXPECT_EQ(join_parameters(windows_installer_parameters(package, InstallMode::passive, none, true, none)),
              "/i " + package + " /passive /promptrestart AUTOLAUNCHAPP=True LAUNCHAPPARGS=\"\"");
    // Installer arguments go after /promptrestart and before the two relaunch properties.
    EXPECT_EQ(join_parameters(windows_installer_parameters(package, InstallMode::quiet, installer_args, true, program_args)),
              "/i " + package + " /quiet /promptrestart INSTALLDIR=C:\\Q AUTOLAUNCHAPP=True LAUNCHAPPARGS=\"--minimized\"");
    // Program arguments are passed but do not appear: without a relaunch neither AUTOLAUNCHAPP nor
    // LAUNCHAPPARGS is written.
    EXPECT_EQ(join_parameters(windows_installer_parameters(package, InstallMode::basic_ui, none, false, program_args)),
              "/i " + package + " /qb+ /promptrestart");
}

TEST(WindowsInstallerCommandLine, LaunchAppArgumentsQuoting) {
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        const char* expected;
    };
    // The result is placed between the quotes of LAUNCHAPPARGS="...", so a quote that encloses an
    // argument is written twice and a quote inside an argument four times. For x"y that gives two
    // quotes, x, four quotes, y, two quotes. An argument is enclosed when it is empty or holds a
    // space or a quote. With -name=value the enclosing starts after the equals sign, so --path=
    // stays bare; without the leading dash the whole argument is enclosed, as in plain=a b.
    const Case cases[] = {
        {"none", {}, ""},
        {"plain ones are joined", {"--minimized", "file.txt"}, "--minimized file.txt"},
        {"a space", {"a b"}, R"(""a b"")"},
        {"empty", {""}, R"("""")"},
        {"a double quote", {R"(say "hi")"}, R"(""say """"hi"""""")"},
        {"a quote without a space", {R"(x"y)"}, R"(""x""""y"")"},
        {"-name=value quotes the value only", {R"(--path=C:\My Files)"}, R"(--path=""C:\My Files"")"},
        {"-name=value with quotes", {R"(-x="q")"}, R"(-x=""""""q"""""")"},
        {"name=value without a dash", {"plain=a b"}, R"(""plain=a b"")"},
        {"mixed", {"-a", "b c", "-d=e f"}, R"(-a ""b c"" -d=""e f"")"},
    };
    for (const auto& c : cases) EXPECT_EQ(launch_app_arguments(c.arguments), c.expected) << c.name;
}

TEST(WindowsInstallerPackage, WrittenOrTakenFromTheArchive) {
    update_testing::TemporaryFolder temporary;
    struct Case {
        const char* name;
        std::string package;
        WindowsInstallerRoute route;
        const char* file;  // the installer's file name
        std::string content;
    };
    // A bare package is written under a fixed name, with .exe or .msi chosen by its leading bytes.
    // In an archive the entry's extension decides, since the contents here are just "msi" or "exe"
    // and no real installers. b-setup.exe is stored first, yet a-setup.MSI is taken: the choice
    // goes by name order, and the extension matches in upper case too.
    const Case cases[] = {
        {"installer program", "MZ program", WindowsInstallerRoute::installer_program, "update-installer.exe", "MZ program"},
        {"Windows Installer package", msi_header + "db", WindowsInstallerRoute::windows_installer, "update-installer.msi",
         msi_header + "db"},
        {"archive with a Windows Installer package", zip_of({{"readme.txt", "r"}, {"Quarlent_0.2.0_x64.msi", "msi"}}),
         WindowsInstallerRoute::windows_installer, "Quarlent_0.2.0_x64.msi", "msi"},
        {"archive: first installer by name", zip_of({{"b-setup.exe", "exe"}, {"a-setup.MSI", "msi"}}),
         WindowsInstallerRoute::windows_installer, "a-setup.MSI", "msi"},
        {"archive with an installer program", zip_of({{"Quarlent_0.2.0_x64-setup.exe", "exe"}}),
         WindowsInstallerRoute::installer_program, "Quarlent_0.2.0_x64-setup.exe", "exe"},
    };
    for (const auto& c : cases) {
        // The cases share one temporary root and leave their files there, so the calls must not
        // get in each other's way.
        auto installer = prepare_windows_installer(bytes_of(c.package), temporary.path());
        ASSERT_TRUE(installer) << c.name << ": " << installer.error();
        EXPECT_EQ(installer->route, c.route) << c.name;
        EXPECT_EQ(installer->path.filename(), c.file) << c.name;
        // Two steps up from the installer is the shared root, so the file lies directly in a
        // subfolder and not in the root itself.
        EXPECT_EQ(installer->path.parent_path().parent_path(), temporary.path()) << c.name << ": a folder of its own";
        EXPECT_EQ(read_file(installer->path), c.content) << c.name;
    }

    // The archive is readable but has neither an .exe nor an .msi entry, which is a failure of its
    // own and not a read error.
    auto without = prepare_windows_installer(bytes_of(zip_of({{"readme.txt", "r"}, {"app.dll", "d"}})), temporary.path());
    ASSERT_FALSE(without);
    EXPECT_EQ(without.error(), "binary for the current target not found in the archive");
}

TEST(WindowsInstallerPackage, AnArchiveEntryCannotLandOutsideItsFolder) {
    update_testing::TemporaryFolder temporary;
    // From a subfolder of the temporary root, ../escaped.exe would land in the root itself, which
    // is where the last check looks. Such an entry fails the whole archive and is not merely
    // skipped.
    auto installer = prepare_windows_installer(bytes_of(zip_of({{"../escaped.exe", "exe"}})), temporary.path());
    ASSERT_FALSE(installer);
    EXPECT_EQ(installer.error(), "the update archive holds an entry outside its folder: ../escaped.exe");
    EXPECT_FALSE(std::filesystem::exists(temporary.path() / "escaped.exe"));
}

TEST(WindowsInstallerPackage, ADamagedArchiveGivesAFailureText) {
    update_testing::TemporaryFolder temporary;
    const std::string whole = zip_of({{"Quarlent-setup.exe", std::string(4096, 'x')}});
    std::string flipped = whole;
    // Starting at byte 40 leaves the leading PK signature alone, so the package still counts as a
    // zip and the damage is met while unpacking. XOR with a value other than zero changes each of
    // the 40 bytes.
    for (std::size_t at = 40; at < 80; ++at) flipped[at] = static_cast<char>(flipped[at] ^ 0x5A);
    // The cut at 40 bytes ends inside the entry's name: a local header has 30 fixed bytes and
    // Quarlent-setup.exe adds 18. The last case is a complete end record of 4 + 18 = 22 bytes with
    // zero counts, in other words a valid archive without entries, which can fail for lack of an
    // installer and not for damage.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"cut after the first header", whole.substr(0, 40)},
        {"cut in the middle", whole.substr(0, whole.size() / 2)},
        {"a header and nothing else", std::string("PK\x03\x04", 4)},
        {"damaged data", flipped},
        {"an end record alone", std::string("PK\x05\x06", 4) + std::string(18, '\0')},
    };
    for (const auto& [name, package] : cases) {
        auto installer = prepare_windows_installer(bytes_of(package), temporary.path());
        ASSERT_FALSE(installer) << name;
        // Two texts are accepted because how much can still be read differs from case to case.
        // What counts is that damage ends in an error result and not in an installer or a crash.
        EXPECT_TRUE(installer.error().starts_with("the update archive could not be read: ") ||
                    installer.error() == "binary for the current target not found in the archive")
            << name << ": " << installer.error();
    }
}

TEST(WindowsInstallerPackage, AnArchiveIsUnpackedOnlyWithinItsLimits) {
    update_testing::TemporaryFolder temporary;
    // The first number limits the unpacked bytes and the second the entries, as the error texts
    // below show. This archive has 501 bytes in 2 entries and stays within both.
    const framework::updater::ZipLimits small{1000, 3};
    auto within = framework::updater::extract_zip(bytes_of(zip_of({{"a", std::string(500, 'a')}, {"b", "b"}})),
                                                  temporary.path(), small);
    EXPECT_TRUE(within) << within.error();

    // A folder per archive keeps the files apart, as the entry names a and b occur again further
    // down.
    std::filesystem::create_directory(temporary.path() / "many");
    // Four entries of one byte each break the entry limit while staying far below 1000 bytes.
    auto many = framework::updater::extract_zip(bytes_of(zip_of({{"1", "1"}, {"2", "2"}, {"3", "3"}, {"4", "4"}})),
                                                temporary.path() / "many", small);
    ASSERT_FALSE(many);
    EXPECT_EQ(many.error(), "the update archive holds more than 3 entries");

    std::filesystem::create_directory(temporary.path() / "large");
    // Each entry alone would fit; 600 + 600 = 1200 shows that the byte limit applies to the sum
    // over the archive.
    auto large = framework::updater::extract_zip(
        bytes_of(zip_of({{"a", std::string(600, 'a')}, {"b", std::string(600, 'b')}})), temporary.path() / "large", small);
    ASSERT_FALSE(large);
    EXPECT_EQ(large.error(), "the update archive unpacks to more than 1000 bytes");
}

// ---- Linux -----------------------------------------------------------------------------------------

const std::string deb_package = std::string("!<arch>\ndebian-binary   1700000000  0     0     100644  4         `\n2.0\n");
// The length is given because the literal holds a zero byte, at which a string built from a plain
// C string would end.
const std::string rpm_package = std::string("\xED\xAB\xEE\xDB\x03\x00", 6) + "rpm body";
// The 11 bytes are 1 + 3 + 4 + 3 from the literal's parts. It is split after \x7F and \x00 because
// the letters that follow, E and A, are hex digits and would be drawn into the escape.
const std::string appimage_package = std::string("\x7F" "ELF\x02\x01\x01\x00" "AI\x02", 11) + "squashfs";

TEST(LinuxPackage, MustBeOfTheBuildsKind) {
    EXPECT_TRUE(check_linux_package(bytes_of(deb_package), BundleKind::deb));
    EXPECT_TRUE(check_linux_package(bytes_of(rpm_package), BundleKind::rpm));
    EXPECT_TRUE(check_linux_package(bytes_of(appimage_package), BundleKind::appimage));
    // The pairs include near misses: an ar archive whose first member is not debian-binary, and an
    // ELF program without the AI bytes that mark an AppImage. The last pair asks for a kind that
    // is not a Linux one, which gives the same error.
    for (auto [bytes, kind] : std::vector<std::pair<std::string, BundleKind>>{
             {rpm_package, BundleKind::deb},
             {"!<arch>\nother", BundleKind::deb},
             {deb_package, BundleKind::rpm},
             {std::string("\x7F" "ELF\x02\x01\x01\x00", 8) + "plain", BundleKind::appimage},
             {"MZ", BundleKind::nsis},
         }) {
        auto checked = check_linux_package(bytes_of(bytes), kind);
        ASSERT_FALSE(checked) << bundle_kind_name(kind);
        EXPECT_EQ(checked.error(), "invalid updater binary format");
    }
    // The command is a list of separate arguments with the package path last; the recorder in the
    // next test relies on that position when it opens argv.back().
    EXPECT_EQ(linux_install_command(BundleKind::deb, "/tmp/x/update.deb"),
              (std::vector<std::string>{"pkexec", "apt-get", "install", "--yes", "--allow-downgrades", "/tmp/x/update.deb"}));
    EXPECT_EQ(linux_install_command(BundleKind::rpm, "/tmp/x/update.rpm"),
              (std::vector<std::string>{"pkexec", "rpm", "--upgrade", "--oldpackage", "/tmp/x/update.rpm"}));
}

TEST(LinuxPackage, ADebIsHandedToThePackageToolAndRemovedAfterwards) {
    update_testing::TemporaryFolder temporary;
    std::vector<std::string> ran;
    std::string seen;
    LinuxInstallEnvironment environment;
    environment.kind = BundleKind::deb;
    environment.temporary_root = temporary.path();
    // The recorder looks at the package while it runs, because the file is gone once
    // install_linux_package returns. The variables it fills are captured by reference and read
    // after the call.
    environment.run = [&](const std::vector<std::string>& argv) -> framework::Result<void> {
        ran = argv;
        seen = read_file(argv.back());
        // The struct starts zeroed, so if stat fails the mode reads as 0 and the comparison with
        // 0700 fails too.
        struct stat status{};
        stat(std::filesystem::path(argv.back()).parent_path().c_str(), &status);
        EXPECT_EQ(status.st_mode & 0777, 0700u) << "the package waits in a folder only this user can open";
        return {};
    };
    ASSERT_TRUE(install_linux_package(bytes_of(deb_package), environment));
    // Six parts: pkexec, apt-get, install, --yes, --allow-downgrades and the path.
    ASSERT_EQ(ran.size(), 6u);
    EXPECT_EQ(ran[0], "pkexec");
    EXPECT_EQ(seen, deb_package);
    EXPECT_TRUE(std::filesystem::is_empty(temporary.path())) << "the package file is removed after the install";

    // A tool that fails must not change the clean-up: its error comes back word for word, and the
    // folder is empty again as after a success.
    environment.run = [](const std::vector<std::string>&) -> framework::Result<void> {
        return framework::fail("installing the update failed: `pkexec ...`: Child process exited with code 126");
    };
    auto refused = install_linux_package(bytes_of(deb_package), environment);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), "installing the update failed: `pkexec ...`: Child process exited with code 126");
    EXPECT_TRUE(std::filesystem::is_empty(temporary.path()));

    bool called = false;
    // From here on the runner just notes that it was called. Both remaining cases have to be
    // turned down before a command starts, so `called` stays false to the end.
    environment.run = [&](const std::vector<std::string>&) -> framework::Result<void> {
        called = true;
        return {};
    };
    auto wrong_kind = install_linux_package(bytes_of(rpm_package), environment);
    ASSERT_FALSE(wrong_kind);
    EXPECT_EQ(wrong_kind.error(), "invalid updater binary format");
    EXPECT_FALSE(called);

    // The bytes are a proper deb this time, so the error comes from the build's kind and has its
    // own text, different from that of a wrong format.
    environment.kind = BundleKind::unknown;
    auto unknown = install_linux_package(bytes_of(deb_package), environment);
    ASSERT_FALSE(unknown);
    EXPECT_EQ(unknown.error(), "this build has no Linux package kind to install updates as");
    EXPECT_FALSE(called);
}

TEST(LinuxPackage, TheRunnerReportsAFailingProgram) {
    // A program that starts and exits with a failure code gets a different text from one that
    // cannot be started at all. Just the beginnings are compared, since the rest is the system's
    // description.
    auto failed = run_and_wait({"false"});
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().rfind("installing the update failed: `false`: ", 0), 0u) << failed.error();
    auto missing = run_and_wait({"quarlent-no-such-program"});
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().rfind("could not start `quarlent-no-such-program`: ", 0), 0u) << missing.error();
    EXPECT_TRUE(run_and_wait({"true"}));
}

TEST(LinuxPackage, AnAppImageReplacesTheRunningFile) {
    update_testing::TemporaryFolder temporary;
    auto running = temporary.path() / "Quarlent.AppImage";
    // The stream is a temporary, so it is closed at the end of this statement and "old" is on disk
    // before the install begins.
    std::ofstream(running) << "old";
    LinuxInstallEnvironment environment;
    environment.kind = BundleKind::appimage;
    // The staging root is also the folder of the running file, so a single count at the end finds
    // leftovers in either place.
    environment.temporary_root = temporary.path();
    environment.appimage = running;
    ASSERT_TRUE(install_linux_package(bytes_of(appimage_package), environment));
    EXPECT_EQ(read_file(running), appimage_package);
    // A file made through ofstream has no execute bit, so finding one here shows that the install
    // sets it on the new file. Without it the replaced AppImage could not be started.
    EXPECT_EQ(std::filesystem::status(running).permissions() & std::filesystem::perms::owner_exec,
              std::filesystem::perms::owner_exec);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temporary.path()), {}), 1) << "no staging file is left";

    // An empty path means that the program does not run from an AppImage file. The package itself
    // is valid, but with nothing to replace the install ends in an error.
    environment.appimage.reset();
    auto not_appimage = install_linux_package(bytes_of(appimage_package), environment);
    ASSERT_FALSE(not_appimage);
    EXPECT_EQ(not_appimage.error(), "the running program is not an AppImage file, so the update cannot replace it");
}

}  // namespace
