// Sections: the transfer · the worker · the client
#include "engine/net/CurlHttpClient.hpp"

#include <curl/curl.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string_view>
#include <vector>

#include "engine/platform/Log.hpp"

namespace engine {

namespace {

spdlog::logger& HttpLog() {
    return Log("Http");
}

// ---------------------------------------------------------------------------
// the transfer

struct Transfer {
    HttpRequest request;
    Completer<HttpResponse> completer;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string answer;
    std::size_t cap = 0;
    bool tooLarge = false;
    char errorText[CURL_ERROR_SIZE] = {};
    std::chrono::steady_clock::time_point started;

    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        curl_slist_free_all(headers);
    }
};

size_t OnAnswerData(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    if (t->answer.size() + n > t->cap) {
        // Returning less than was given ends the transfer with a write error.
        t->tooLarge = true;
        return 0;
    }
    t->answer.append(data, n);
    return n;
}

// Only libcurl's own remarks ("Connected to ...", "SSL certificate verify ok") are logged. Headers and
// bodies arrive here as other kinds and are dropped unread: the account token travels in the Authorization
// header and in the link answer's body.
int OnCurlDebug(CURL*, curl_infotype type, char* data, size_t size, void*) {
    if (type != CURLINFO_TEXT) return 0;
    std::string_view text(data, size);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.remove_suffix(1);
    if (!text.empty()) HttpLog().debug("curl: {}", text);
    return 0;
}

bool HasLineBreak(std::string_view s) {
    return s.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

// Why a request cannot even be started, or "" when it can.
std::string RefusalOf(const HttpRequest& r) {
    if (r.method != "GET" && r.method != "POST") return "unsupported method '" + r.method + "'";
    if (r.url.empty()) return "no address";
    for (const auto& [name, value] : r.headers)
        if (name.empty() || HasLineBreak(name) || HasLineBreak(value) || name.find(':') != std::string::npos)
            return "a request header holds a line break or a bad name";
    return {};
}

std::string Describe(CURLcode code, const Transfer& t) {
    if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED)
        return "the answer is larger than " + std::to_string(t.cap / 1024) + " KiB";
    std::string why = curl_easy_strerror(code);
    if (t.errorText[0]) why += std::string(": ") + t.errorText;
    return why;
}

}  // namespace

// ---------------------------------------------------------------------------
// the worker

struct CurlHttpClient::Shared {
    CurlHttpSettings settings;
    std::string caBlob;  // the system's bundle and the extra one, when an extra one was given

    std::mutex mutex;
    CURLM* multi = nullptr;                        // guarded by mutex for the wake-up calls
    std::vector<std::unique_ptr<Transfer>> queue;  // sent, not yet picked up by the worker
    bool stopping = false;
    std::atomic<std::size_t> inFlight{0};

    void Wake() {
        std::lock_guard lock(mutex);
        if (multi) curl_multi_wakeup(multi);
    }

    void Finish(Transfer& t, HttpResponse r) {
        const auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t.started);
        // The address and status only: the link code and the token are in the body and headers.
        if (r.ok)
            HttpLog().debug("{} {}: {} in {} ms", t.request.method, t.request.url, r.status, ms.count());
        else
            HttpLog().debug("{} {}: failed after {} ms ({})", t.request.method, t.request.url, ms.count(), r.error);
        t.completer.Complete(std::move(r));
        inFlight.fetch_sub(1, std::memory_order_relaxed);
    }

    void Fail(Transfer& t, std::string why) {
        HttpResponse r;
        r.error = std::move(why);
        Finish(t, std::move(r));
    }

    // Sets up the transfer's handle and adds it to the multi handle; false (and completed) when libcurl
    // refuses.
    bool Begin(Transfer& t) {
        t.easy = curl_easy_init();
        if (!t.easy) {
            Fail(t, "libcurl could not make a handle");
            return false;
        }
        CURL* e = t.easy;
        const CurlHttpSettings& s = settings;
        for (const auto& [name, value] : t.request.headers) {
            std::string line = name;
            line += ": ";
            line += value;
            t.headers = curl_slist_append(t.headers, line.c_str());
        }
        // libcurl would otherwise ask larger POST bodies to wait for "100 Continue".
        t.headers = curl_slist_append(t.headers, "Expect:");

        curl_easy_setopt(e, CURLOPT_URL, t.request.url.c_str());
        curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(e, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
        if (!caBlob.empty()) {
            curl_blob blob{caBlob.data(), caBlob.size(), CURL_BLOB_NOCOPY};
            curl_easy_setopt(e, CURLOPT_CAINFO_BLOB, &blob);
        }
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, s.connectTimeoutMs);
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, s.totalTimeoutMs);
        curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, s.lowSpeedBytesPerSecond);
        curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, s.lowSpeedSeconds);
        curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(s.maxAnswerBytes));
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnAnswerData);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorText);
        curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headers);
        curl_easy_setopt(e, CURLOPT_USERAGENT, "LastLine/" LASTLINE_VERSION);
        curl_easy_setopt(e, CURLOPT_DEBUGFUNCTION, OnCurlDebug);
        curl_easy_setopt(e, CURLOPT_VERBOSE, HttpLog().should_log(spdlog::level::debug) ? 1L : 0L);
        if (t.request.method == "POST") {
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.request.body.size()));
            curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, t.request.body.c_str());
        } else {
            curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
        }
        if (CURLMcode mc = curl_multi_add_handle(multi, e); mc != CURLM_OK) {
            Fail(t, std::string("libcurl refused the transfer: ") + curl_multi_strerror(mc));
            return false;
        }
        return true;
    }

    void Done(Transfer& t, CURLcode code) {
        HttpResponse r;
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &r.status);
        if (code != CURLE_OK) {
            r.error = Describe(code, t);
        } else if (r.status >= 400) {
            r.error = "HTTP " + std::to_string(r.status);
        } else if (r.status <= 0) {
            r.error = "no answer";
        } else {
            r.ok = true;
        }
        r.body = std::move(t.answer);
        Finish(t, std::move(r));
    }

    void Run() {
        std::vector<std::unique_ptr<Transfer>> active;
        auto drop = [&](size_t i) {
            curl_multi_remove_handle(multi, active[i]->easy);
            active.erase(active.begin() + static_cast<std::ptrdiff_t>(i));
        };
        for (;;) {
            std::vector<std::unique_ptr<Transfer>> incoming;
            {
                std::lock_guard lock(mutex);
                if (stopping) break;
                incoming.swap(queue);
            }
            for (auto& t : incoming)
                if (Begin(*t)) active.push_back(std::move(t));

            // Requests whose routine went away are not worth finishing.
            for (size_t i = active.size(); i-- > 0;) {
                if (!active[i]->completer.Abandoned()) continue;
                Fail(*active[i], "abandoned");
                drop(i);
            }

            int running = 0;
            curl_multi_perform(multi, &running);
            int left = 0;
            while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
                if (msg->msg != CURLMSG_DONE) continue;
                auto it = std::find_if(active.begin(), active.end(),
                                       [&](const auto& t) { return t->easy == msg->easy_handle; });
                if (it == active.end()) continue;
                Done(**it, msg->data.result);
                drop(static_cast<size_t>(it - active.begin()));
            }
            // Sleeps until a socket is ready, a timeout of libcurl's is due, or Wake() is called.
            curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }

        // Closing: whatever is still out ends as a failure, so no routine waits for an answer that never
        // comes (they are usually gone already, at quit).
        for (size_t i = active.size(); i-- > 0;) {
            Fail(*active[i], "the game is closing");
            drop(i);
        }
        std::lock_guard lock(mutex);
        for (auto& t : queue)
            Fail(*t, "the game is closing");
        queue.clear();
    }
};

// ---------------------------------------------------------------------------
// the client

namespace {

// The extra CA bundle's text, after checking that it holds at least one certificate OpenSSL can read.
bool ReadCaBundle(const std::string& path, std::string& text, std::string* problem) {
    // A folder opens as a stream on Linux and reads as empty: it would be reported as holding no certificate.
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        if (problem) *problem = "the CA bundle '" + path + "' is a folder; give the PEM file itself";
        return false;
    }
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (problem)
            *problem =
                "cannot read the CA bundle '" + path + "'" + (errno ? std::string(": ") + std::strerror(errno) : "");
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    text = ss.str();
    constexpr std::size_t kMaxBundle = std::size_t{4} * 1024 * 1024;
    if (text.size() > kMaxBundle) {
        if (problem) *problem = "the CA bundle '" + path + "' is larger than 4 MiB";
        return false;
    }
    int certificates = 0;
    BIO* bio = BIO_new_mem_buf(text.data(), static_cast<int>(text.size()));
    while (X509* cert = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr)) {
        ++certificates;
        X509_free(cert);
    }
    BIO_free(bio);
    if (certificates == 0) {
        if (problem) *problem = "the CA bundle '" + path + "' holds no PEM certificate";
        return false;
    }
    return true;
}

// The bundle libcurl trusts by default (Debian: /etc/ssl/certs/ca-certificates.crt), or "".
std::string SystemCaBundlePath() {
    std::string path;
    if (CURL* e = curl_easy_init()) {
        char* p = nullptr;
        if (curl_easy_getinfo(e, CURLINFO_CAINFO, &p) == CURLE_OK && p) path = p;
        curl_easy_cleanup(e);
    }
    return path;
}

}  // namespace

std::unique_ptr<CurlHttpClient> CurlHttpClient::Create(const CurlHttpSettings& settings, std::string* problem) {
    static std::once_flag once;
    static CURLcode initResult = CURLE_OK;
    std::call_once(once, [] { initResult = curl_global_init(CURL_GLOBAL_DEFAULT); });
    if (initResult != CURLE_OK) {
        if (problem) *problem = std::string("libcurl cannot start: ") + curl_easy_strerror(initResult);
        return nullptr;
    }

    auto shared = std::make_shared<Shared>();
    shared->settings = settings;
    if (!settings.extraCaFile.empty()) {
        std::string extra;
        if (!ReadCaBundle(settings.extraCaFile, extra, problem)) return nullptr;
        // libcurl takes one bundle, which replaces the system's: trusting a private CA "as well" means
        // handing it both.
        std::string system;
        if (std::string path = SystemCaBundlePath(); !path.empty()) {
            std::ifstream in(path, std::ios::binary);
            std::ostringstream ss;
            ss << in.rdbuf();
            system = ss.str();
        }
        if (system.empty())
            HttpLog().warn("the system's CA bundle cannot be read; trusting only '{}'", settings.extraCaFile);
        shared->caBlob = system + "\n" + extra;
    }
    shared->multi = curl_multi_init();
    if (!shared->multi) {
        if (problem) *problem = "libcurl could not make a multi handle";
        return nullptr;
    }
    return std::unique_ptr<CurlHttpClient>(new CurlHttpClient(std::move(shared)));
}

CurlHttpClient::CurlHttpClient(std::shared_ptr<Shared> shared) : _shared(std::move(shared)) {
    _worker = std::thread([s = _shared] { s->Run(); });
}

CurlHttpClient::~CurlHttpClient() {
    {
        std::lock_guard lock(_shared->mutex);
        _shared->stopping = true;
        if (_shared->multi) curl_multi_wakeup(_shared->multi);
    }
    if (_worker.joinable()) _worker.join();
    std::lock_guard lock(_shared->mutex);
    curl_multi_cleanup(_shared->multi);
    _shared->multi = nullptr;
}

Pending<HttpResponse> CurlHttpClient::Send(HttpRequest request) {
    if (std::string refusal = RefusalOf(request); !refusal.empty()) {
        HttpLog().warn("{} {}: not sent: {}", request.method, request.url, refusal);
        HttpResponse r;
        r.error = std::move(refusal);
        return Pending<HttpResponse>::Ready(std::move(r));
    }
    auto t = std::make_unique<Transfer>();
    t->request = std::move(request);
    t->cap = _shared->settings.maxAnswerBytes;
    t->started = std::chrono::steady_clock::now();
    std::weak_ptr<Shared> weak = _shared;
    Pending<HttpResponse> pending = Pending<HttpResponse>::Make(t->completer, [weak] {
        if (auto s = weak.lock()) s->Wake();
    });
    _shared->inFlight.fetch_add(1, std::memory_order_relaxed);
    {
        std::lock_guard lock(_shared->mutex);
        if (_shared->stopping) {
            _shared->Fail(*t, "the game is closing");
            return pending;
        }
        _shared->queue.push_back(std::move(t));
        curl_multi_wakeup(_shared->multi);
    }
    return pending;
}

std::size_t CurlHttpClient::InFlight() const {
    return _shared->inFlight.load(std::memory_order_relaxed);
}

}  // namespace engine
