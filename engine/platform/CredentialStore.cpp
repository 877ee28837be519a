/*
 * Keeps secrets in a mutex-guarded map and holds the one store the program shares. The awaitable
 * operations do their work at once through the synchronous ones and return an already finished
 * Pending.
 */
#include "engine/platform/CredentialStore.hpp"

namespace engine {

CredentialResult MemoryCredentialStore::LoadNow(const std::string& key) {
    std::lock_guard lock(_mutex);
    CredentialResult r;
    r.ok = true;
    // A missing key is still ok, with an empty value.
    if (auto it = _entries.find(key); it != _entries.end()) r.value = it->second;
    return r;
}

CredentialResult MemoryCredentialStore::SaveNow(const std::string& key, std::string value) {
    // Must come before the lock: DeleteNow takes the same mutex, which one thread cannot lock
    // twice.
    if (value.empty()) return DeleteNow(key);
    std::lock_guard lock(_mutex);
    _entries[key] = std::move(value);
    CredentialResult r;
    r.ok = true;
    return r;
}

CredentialResult MemoryCredentialStore::DeleteNow(const std::string& key) {
    std::lock_guard lock(_mutex);
    _entries.erase(key);
    CredentialResult r;
    r.ok = true;
    return r;
}

Pending<CredentialResult> MemoryCredentialStore::Load(std::string key) {
    return Pending<CredentialResult>::Ready(LoadNow(key));
}

Pending<CredentialResult> MemoryCredentialStore::Save(std::string key, std::string value) {
    return Pending<CredentialResult>::Ready(SaveNow(key, std::move(value)));
}

Pending<CredentialResult> MemoryCredentialStore::Delete(std::string key) {
    return Pending<CredentialResult>::Ready(DeleteNow(key));
}

namespace Credentials {
namespace {
std::unique_ptr<CredentialStore>& Installed() {
    static std::unique_ptr<CredentialStore> store;
    return store;
}
}  // namespace

CredentialStore& Store() {
    auto& s = Installed();
    if (!s) s = std::make_unique<MemoryCredentialStore>();
    return *s;
}

void SetStore(std::unique_ptr<CredentialStore> store) {
    // The old store is destroyed last, when the new one is already in place. References obtained
    // from Store() earlier dangle afterwards; after a null store, the next Store() creates a
    // memory one.
    std::unique_ptr<CredentialStore> old = std::move(Installed());
    Installed() = std::move(store);
    old.reset();
}
}  // namespace Credentials

}  // namespace engine
