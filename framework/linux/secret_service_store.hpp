#pragma once
// The credential store on Linux: the freedesktop Secret Service (gnome-keyring and others) through
// libsecret. A credential is one item carrying the attributes "service" and "account" under the
// schema below, labelled with the program's name, its secret the text in UTF-8.
//
// It never asks the user to unlock a keyring: the session commands run on the main thread, where an
// unlock dialog would hold the window until it is answered. A locked item or collection is a
// failure, and nothing is written or removed.
// Thread: any thread; each call has finished with the service when it returns.

#include "framework/core/credential_store.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace framework {

class SecretServiceStore final : public CredentialStore {
public:
    // The schema name recorded with every item ("xdg:schema").
    static constexpr std::string_view schema_name = "com.quarlent.Credential";

    // Writes go to the collection behind the alias "default", or to the collection at this D-Bus
    // object path.
    explicit SecretServiceStore(std::optional<std::string> collection_path = std::nullopt);

    Result<std::optional<std::string>> read(const CredentialEntry& entry) override;
    Result<void> write(const CredentialEntry& entry, std::string_view secret) override;
    Result<CredentialRemoval> remove(const CredentialEntry& entry) override;

private:
    std::optional<std::string> collection_path_;
};

}  // namespace framework
