// The platform's protected store for secrets (the account token): get, set and delete of one string per
// key. Operations run in the background and a routine awaits them:
//
//   engine::CredentialResult r = co_await engine::Credentials::Store().Load("Token");
//   if (r.value.empty()) ...  // none stored
//
// On Linux the store is the Secret Service (GNOME Keyring, KWallet) through libsecret: entries are
// encrypted at rest and belong to one data folder ("profile"). When no Secret Service answers (no session
// bus, no keyring, a locked keyring waiting for a prompt), the store keeps the entries in memory for this run
// instead and says so once in the log; nothing is ever written to a plain file. Android would put the same
// three operations on the Android Keystore (see docs/online.md).
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "engine/core/Pending.hpp"

namespace engine {

struct CredentialResult {
    bool ok = false;          // the operation was carried out
    bool persistent = false;  // by a store that survives a restart (false: held in memory for this run only)
    std::string value;        // Load: the secret, "" when none is stored
};

class CredentialStore {
public:
    virtual ~CredentialStore() = default;
    virtual Pending<CredentialResult> Load(std::string key) = 0;
    // An empty value deletes the entry: an empty token and no token mean the same everywhere.
    virtual Pending<CredentialResult> Save(std::string key, std::string value) = 0;
    // ok also when there was nothing to delete; not ok when the store refused (the caller may retry later).
    virtual Pending<CredentialResult> Delete(std::string key) = 0;
    // False once the store has fallen back to memory (or never had more).
    virtual bool persistent() const = 0;
};

// Entries in memory, answered at once (on the next frame for an awaiting routine). The fallback of the
// Secret Service store, and the store of tests and runs that install none.
class MemoryCredentialStore final : public CredentialStore {
public:
    Pending<CredentialResult> Load(std::string key) override;
    Pending<CredentialResult> Save(std::string key, std::string value) override;
    Pending<CredentialResult> Delete(std::string key) override;
    bool persistent() const override { return false; }

    // The same operations, synchronously (the Secret Service store's fallback calls these on its worker).
    CredentialResult LoadNow(const std::string& key);
    CredentialResult SaveNow(const std::string& key, std::string value);
    CredentialResult DeleteNow(const std::string& key);

private:
    std::mutex _mutex;
    std::map<std::string, std::string, std::less<>> _entries;
};

// The Secret Service store for one profile (the absolute path of the data folder). Each operation is one of
// libsecret's synchronous calls, made on the store's own worker thread and cancelled after `timeoutMs`; a
// timeout or an error counts as no Secret Service, and from then on the run uses memory.
std::unique_ptr<CredentialStore> MakeSecretServiceStore(std::string profile, int timeoutMs = 5000);

namespace Credentials {
// The installed store, or a memory store.
CredentialStore& Store();
void SetStore(std::unique_ptr<CredentialStore> store);
}  // namespace Credentials

}  // namespace engine
