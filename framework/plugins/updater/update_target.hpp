#pragma once
// Which build this is, as the update feed names builds: the target keys under which a feed lists
// packages, the values of the endpoint variables, and the choice of a manifest's entry.
// Thread: pure functions; any thread.

#include "framework/core/result.hpp"
#include "framework/plugins/updater/update_manifest.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace framework::updater {

// The package kind a build is shipped as.
enum class BundleKind { deb, rpm, appimage, msi, nsis, unknown };

std::string_view bundle_kind_name(BundleKind kind);  // "deb", ..., "unknown"
BundleKind bundle_kind_from_name(std::string_view name);

struct UpdateTarget {
    std::string os;    // "windows", "linux"
    std::string arch;  // "x86_64", "aarch64", ...
    BundleKind kind = BundleKind::unknown;
};

// The Windows build: an NSIS-installed x86_64 program.
UpdateTarget windows_update_target();
// The Linux build: this processor and the package kind the build was configured for.
UpdateTarget linux_update_target();
// The target of the platform this program was built for.
UpdateTarget this_build_update_target();

// The keys tried in order: "<os>-<arch>-<kind>" when the kind is known, then "<os>-<arch>".
std::vector<std::string> candidate_target_keys(const UpdateTarget& target);

// Replaces the endpoint variables, the percent-encoded forms first, then the plain ones, each
// everywhere: {{current_version}} (with control characters, "+", DEL and non-ASCII bytes
// percent-encoded), {{target}}, {{arch}} and {{bundle_type}}.
std::string expand_endpoint(std::string_view endpoint, std::string_view current_version, std::string_view target,
                            std::string_view arch, std::string_view bundle_type);

// The entry that applies to this build: the flat form's url and signature; otherwise the entry
// under the caller's target key, or under the first candidate key that the manifest lists.
Result<UpdatePlatformEntry> select_update_entry(const UpdateManifest& manifest, const UpdateTarget& target,
                                                const std::optional<std::string>& caller_target);

}  // namespace framework::updater
