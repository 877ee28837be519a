// The credential store on the Secret Service, through libsecret.
//
// libsecret's asynchronous calls finish in a GLib main loop, which the game does not run; its synchronous
// calls run a private loop of their own until the answer comes. So each operation is a synchronous call on
// this store's worker thread, never on the main thread, and a watchdog thread cancels it after the timeout:
// a keyring that is locked and waiting for the player to type a password into a prompt (or a bus that
// never answers) would otherwise keep the operation open for good.
//
// Entries: schema "org.lastline.LastLine.Token", attributes application = "lastline", key = the entry's
// name ("Token"), profile = the data folder's absolute path, so a second data folder, a test or a reinstall
// never sees another profile's token. `secret-tool lookup application lastline key Token profile DIR` finds
// it.
#include <libsecret/secret.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "engine/platform/CredentialStore.hpp"
#include "engine/platform/Log.hpp"

namespace engine {

namespace {

const SecretSchema& TokenSchema() {
    static const SecretSchema schema = [] {
        SecretSchema s{};
        s.name = "org.lastline.LastLine.Token";
        s.flags = SECRET_SCHEMA_NONE;
        s.attributes[0] = {"application", SECRET_SCHEMA_ATTRIBUTE_STRING};
        s.attributes[1] = {"key", SECRET_SCHEMA_ATTRIBUTE_STRING};
        s.attributes[2] = {"profile", SECRET_SCHEMA_ATTRIBUTE_STRING};
        s.attributes[3] = {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING};
        return s;
    }();
    return schema;
}

constexpr const char* kApplication = "lastline";

class SecretServiceStore final : public CredentialStore {
public:
    SecretServiceStore(std::string profile, int timeoutMs) : _profile(std::move(profile)), _timeoutMs(timeoutMs) {
        _worker = std::thread([this] { RunWorker(); });
        _watchdog = std::thread([this] { RunWatchdog(); });
    }

    // Finishes the writes still queued (a token saved just before quitting must not be lost), each still bounded
    // by the timeout; reads still queued are answered empty.
    ~SecretServiceStore() override {
        {
            std::lock_guard lock(_mutex);
            _closing = true;
        }
        _wake.notify_all();
        _worker.join();
        {
            std::lock_guard lock(_mutex);
            _stopping = true;
        }
        _wake.notify_all();
        _watchdog.join();
    }

    Pending<CredentialResult> Load(std::string key) override { return Queue(Op::Load, std::move(key), {}); }
    Pending<CredentialResult> Save(std::string key, std::string value) override {
        const Op op = value.empty() ? Op::Delete : Op::Save;
        return Queue(op, std::move(key), std::move(value));
    }
    Pending<CredentialResult> Delete(std::string key) override { return Queue(Op::Delete, std::move(key), {}); }
    bool persistent() const override { return !_fellBack.load(std::memory_order_acquire); }

private:
    enum class Op { Load, Save, Delete };
    struct Job {
        Op op = Op::Load;
        std::string key, value;
        Completer<CredentialResult> done;
    };

    Pending<CredentialResult> Queue(Op op, std::string key, std::string value) {
        Job job{op, std::move(key), std::move(value), {}};
        Pending<CredentialResult> p = Pending<CredentialResult>::Make(job.done);
        {
            std::lock_guard lock(_mutex);
            if (_closing) {
                job.done.Complete({});
                return p;
            }
            _jobs.push_back(std::move(job));
        }
        _wake.notify_all();
        return p;
    }

    void RunWorker() {
        for (;;) {
            Job job;
            bool closing = false;
            {
                std::unique_lock lock(_mutex);
                _wake.wait(lock, [&] { return _closing || !_jobs.empty(); });
                if (_jobs.empty()) break;
                job = std::move(_jobs.front());
                _jobs.pop_front();
                closing = _closing;
            }
            job.done.Complete(closing && job.op == Op::Load ? CredentialResult{} : Run(job));
        }
    }

    // Cancels the call in progress once its deadline passes.
    void RunWatchdog() {
        std::unique_lock lock(_mutex);
        while (!_stopping) {
            if (!_current) {
                _wake.wait(lock);
                continue;
            }
            GCancellable* watched = _current;
            if (_wake.wait_until(lock, _deadline, [&] { return _stopping || _current != watched; })) continue;
            g_cancellable_cancel(watched);
        }
    }

    CredentialResult Run(const Job& job) {
        if (_fellBack.load(std::memory_order_acquire)) return InMemory(job, /*storeReached=*/false);

        GCancellable* cancellable = g_cancellable_new();
        {
            std::lock_guard lock(_mutex);
            _current = cancellable;
            _deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(_timeoutMs);
        }
        _wake.notify_all();

        GError* error = nullptr;
        CredentialResult r;
        const char* key = job.key.c_str();
        const char* profile = _profile.c_str();
        switch (job.op) {
            case Op::Load: {
                gchar* secret = secret_password_lookup_sync(&TokenSchema(), cancellable, &error, "application",
                                                            kApplication, "key", key, "profile", profile, nullptr);
                if (secret) {
                    r.value = secret;
                    secret_password_free(secret);
                }
                break;
            }
            case Op::Save: {
                const std::string label = "Last Line account " + job.key;
                secret_password_store_sync(&TokenSchema(), SECRET_COLLECTION_DEFAULT, label.c_str(), job.value.c_str(),
                                           cancellable, &error, "application", kApplication, "key", key, "profile",
                                           profile, nullptr);
                break;
            }
            case Op::Delete:
                // False with no error means there was nothing to delete, which is success here.
                secret_password_clear_sync(&TokenSchema(), cancellable, &error, "application", kApplication, "key", key,
                                           "profile", profile, nullptr);
                break;
        }

        bool timedOut = false;
        {
            std::lock_guard lock(_mutex);
            _current = nullptr;
            timedOut = g_cancellable_is_cancelled(cancellable);
        }
        g_object_unref(cancellable);

        if (!error) {
            r.ok = true;
            r.persistent = true;
            return r;
        }
        std::string why = timedOut ? "no answer within " + std::to_string(_timeoutMs) + " ms" : error->message;
        g_error_free(error);
        FallBack(why);
        return InMemory(job, /*storeReached=*/false);
    }

    // The operation on the memory entries. A delete that could not reach the protected store is reported as
    // failed: the token may still sit there, and the caller retries at the next start.
    CredentialResult InMemory(const Job& job, bool storeReached) {
        switch (job.op) {
            case Op::Load:
                return _memory.LoadNow(job.key);
            case Op::Save:
                return _memory.SaveNow(job.key, job.value);
            case Op::Delete: {
                CredentialResult r = _memory.DeleteNow(job.key);
                r.ok = storeReached;
                return r;
            }
        }
        return {};
    }

    void FallBack(const std::string& why) {
        if (_fellBack.exchange(true, std::memory_order_acq_rel)) return;
        Log("Credentials")
            .warn(
                "no protected credential store ({}): an account link is kept in memory and will not survive a "
                "restart",
                why);
    }

    const std::string _profile;
    const int _timeoutMs;
    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<Job> _jobs;
    bool _closing = false;   // no new operations; the worker finishes the queued writes
    bool _stopping = false;  // the watchdog ends
    GCancellable* _current = nullptr;
    std::chrono::steady_clock::time_point _deadline;
    std::atomic<bool> _fellBack{false};
    MemoryCredentialStore _memory;
    std::thread _worker;
    std::thread _watchdog;
};

}  // namespace

std::unique_ptr<CredentialStore> MakeSecretServiceStore(std::string profile, int timeoutMs) {
    return std::make_unique<SecretServiceStore>(std::move(profile), timeoutMs);
}

}  // namespace engine
