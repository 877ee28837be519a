// The libcurl client against local servers: what goes on the wire, every way an exchange can fail ending in
// a failure rather than a hang, TLS trust, shutdown with transfers in flight, and answers reaching a routine
// on a later frame on the main thread.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <thread>

#include "engine/net/CurlHttpClient.hpp"
#include "engine/net/TestServer.hpp"
#include "engine/platform/Log.hpp"
#include "support/TempDir.hpp"
#include "support/WorldFixture.hpp"

namespace {

using engine::CurlHttpClient;
using engine::CurlHttpSettings;
using engine::HttpRequest;
using engine::HttpResponse;
using net_testing::TestServer;
using net_testing::WaitFor;

// A failed Create() returns null and puts the reason in the string, which the failed expectation
// then prints.
std::unique_ptr<CurlHttpClient> MakeClient(const CurlHttpSettings& s = {}) {
    std::string problem;
    auto c = CurlHttpClient::Create(s, &problem);
    EXPECT_TRUE(c) << problem;
    return c;
}

// Sends one request and blocks until its answer is there. On a timeout the test is marked failed
// and an empty response comes back, so the caller's checks still run instead of reading a value
// that does not exist.
HttpResponse Exchange(engine::HttpClient& client, HttpRequest r) {
    auto p = client.Send(std::move(r));
    EXPECT_TRUE(WaitFor(p)) << "no answer in time";
    return p.ready() ? p.value() : HttpResponse{};
}

HttpRequest Get(const std::string& url) {
    return HttpRequest{"GET", url, {{"Content-Type", "application/json"}}, ""};
}

// Accepts one connection, keeps the request's bytes and answers a fixed "{}", so a test sees exactly what
// the client put on the wire.
class RawCapture {
public:
    // The socket is listening before the constructor returns, so a client may connect at once,
    // even if the thread has not reached accept() yet.
    RawCapture() {
        _fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (::bind(_fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(_fd, 1) != 0 ||
            ::getsockname(_fd, reinterpret_cast<sockaddr*>(&a), &len) != 0)
            ADD_FAILURE() << "cannot listen on the loopback: " << std::strerror(errno);
        _port = ntohs(a.sin_port);
        _thread = std::thread([this] { Serve(); });
    }
    // If no client ever came, the thread still sits in accept(). Shutting the socket down wakes
    // it, so the join can finish.
    ~RawCapture() {
        ::shutdown(_fd, SHUT_RDWR);
        ::close(_fd);
        if (_thread.joinable()) _thread.join();
    }
    int port() const { return _port; }
    // What arrived, once the one exchange is over.
    std::string request() {
        // Joining first means the server thread has finished writing the text before it is read
        // here. The joinable check allows a second call and keeps the destructor from joining
        // again.
        if (_thread.joinable()) _thread.join();
        return _request;
    }

private:
    // Reads until one whole request has arrived, as the bytes may come in several pieces, then
    // answers and closes. A client that closes early ends the loop as well.
    void Serve() {
        int c = ::accept(_fd, nullptr, nullptr);
        if (c < 0) return;
        char buf[4096];
        for (;;) {
            ssize_t n = ::recv(c, buf, sizeof buf, 0);
            if (n <= 0) break;
            _request.append(buf, static_cast<size_t>(n));
            // The blank line ends the headers. Until it has arrived the body's length cannot be
            // known, so reading goes on.
            auto end = _request.find("\r\n\r\n");
            if (end == std::string::npos) continue;
            // Stays 0 for a request without the header, such as a GET, which is then complete at
            // the blank line. The header's text is 16 characters long, so the number starts at cl
            // + 16.
            size_t length = 0;
            if (auto cl = _request.find("Content-Length: "); cl != std::string::npos)
                length = std::stoul(_request.substr(cl + 16));
            // The 4 is the blank line's own "\r\n\r\n". For the 19-byte body {"code":"AB12CD34"}
            // the request is whole at end + 4 + 19 bytes.
            if (_request.size() >= end + 4 + length) break;
        }
        // Content-Length matches the two bytes of "{}". The send leaves out the array's
        // terminating zero, which would otherwise follow the body.
        const char reply[] = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\n{}";
        ::send(c, reply, sizeof reply - 1, MSG_NOSIGNAL);
        ::close(c);
    }
    int _fd = -1;
    int _port = 0;
    std::thread _thread;
    std::string _request;
};

TEST(HttpClient, PutsMethodHeadersAndBodyOnTheWireAsGiven) {
    auto client = MakeClient();
    RawCapture raw;
    HttpRequest r{"POST",
                  "http://127.0.0.1:" + std::to_string(raw.port()) + "/api/v1/connectAccount",
                  {{"Content-Type", "application/json"}, {"Authorization", "Bearer "}},
                  R"({"code":"AB12CD34"})"};
    HttpResponse res = Exchange(*client, r);
    EXPECT_TRUE(res.ok) << res.error;
    EXPECT_EQ(res.status, 200);
    EXPECT_EQ(res.body, "{}");
    std::string wire = raw.request();
    // rfind with position 0 matches only at the very start, so nothing may come before the request
    // line.
    EXPECT_EQ(wire.rfind("POST /api/v1/connectAccount HTTP/1.1\r\n", 0), 0u) << wire;
    // The empty token is sent as "Bearer " with its trailing space, not dropped or trimmed.
    EXPECT_NE(wire.find("\r\nAuthorization: Bearer \r\n"), std::string::npos) << wire;
    // The line breaks on both sides pin down the whole header line, so an altered or extended
    // value does not match.
    EXPECT_NE(wire.find("\r\nContent-Type: application/json\r\n"), std::string::npos) << wire;
    // With an Expect header the client would hold back the body for an interim reply, which
    // RawCapture never sends.
    EXPECT_EQ(wire.find("Expect:"), std::string::npos) << wire;
    // The request must end in exactly the given body, with no byte added after it.
    EXPECT_EQ(wire.substr(wire.size() - r.body.size()), r.body);
}

TEST(HttpClient, GetAndPostReachTheServiceAndBringBackStatusAndBody) {
    auto client = MakeClient();
    TestServer s;
    // Filled in by handlers on the server's side and read only after Exchange() has returned the
    // answer, by which time the handler is done.
    std::string seenAuth, seenBody;
    s.server().Get("/api/v1/getAccountInfo", [&](const httplib::Request& q, httplib::Response& a) {
        seenAuth = q.get_header_value("Authorization");
        a.set_content(R"({"success":true})", "application/json");
    });
    s.server().Post("/api/v1/saveInGameItems", [&](const httplib::Request& q, httplib::Response& a) {
        seenBody = q.body;
        a.set_content(R"({"success":false})", "application/json");
    });
    HttpRequest get = Get(s.base() + "/api/v1/getAccountInfo");
    get.headers.emplace_back("Authorization", "Bearer t0k3n");
    HttpResponse g = Exchange(*client, get);
    EXPECT_TRUE(g.ok) << g.error;
    EXPECT_EQ(g.body, R"({"success":true})");
    EXPECT_EQ(seenAuth, "Bearer t0k3n");

    // A success flag of false inside the body is the service's own matter: the exchange still
    // counts as ok and the body comes back untouched.
    HttpResponse p = Exchange(*client, {"POST", s.base() + "/api/v1/saveInGameItems", {}, R"({"weapons":[]})"});
    EXPECT_TRUE(p.ok) << p.error;
    EXPECT_EQ(seenBody, R"({"weapons":[]})");
    EXPECT_EQ(p.body, R"({"success":false})");
    // A finished exchange must no longer be counted as in flight.
    EXPECT_EQ(client->InFlight(), 0u);
}

// Each way an exchange can go wrong ends as a failure, promptly.
TEST(HttpClient, FailuresEndAsFailures) {
    auto client = MakeClient();
    TestServer s;
    // Twice the 1024 KiB an answer may have. The handlers capture it by reference, so it has to
    // outlive the requests below.
    const std::string big(std::size_t{2} * 1024 * 1024, 'x');
    // Atomic because handlers run on the server's threads while the test reads the count on its
    // own.
    std::atomic<int> redirectTargetHits{0};
    s.server().Get("/status500", [](const httplib::Request&, httplib::Response& a) {
        a.status = 500;
        a.set_content("oops", "text/plain");
    });
    s.server().Get("/status404", [](const httplib::Request&, httplib::Response& a) { a.status = 404; });
    s.server().Get("/big", [&](const httplib::Request&, httplib::Response& a) { a.set_content(big, "text/plain"); });
    s.server().Get("/bigChunked", [&](const httplib::Request&, httplib::Response& a) {
        // A chunked answer announces no length, so the client can notice the excess only while the
        // data arrives. The /big case announces its 2 MiB in a header instead.
        a.set_chunked_content_provider("text/plain", [&](size_t, httplib::DataSink& sink) {
            for (int i = 0; i < 20; ++i)
                sink.write(big.data(), std::size_t{512} * 1024);  // 10 MiB, size unknown upfront
            sink.done();
            return true;
        });
    });
    s.server().Get("/exactCap", [](const httplib::Request&, httplib::Response& a) {
        // 1024 x 1024 bytes is exactly the limit, which pins it as inclusive.
        a.set_content(std::string(std::size_t{1024} * 1024, 'y'), "text/plain");
    });
    s.server().Get("/moved", [](const httplib::Request&, httplib::Response& a) { a.set_redirect("/target"); });
    s.server().Get("/target", [&](const httplib::Request&, httplib::Response& a) {
        ++redirectTargetHits;
        a.set_content("{}", "application/json");
    });

    // Status is 0 when no HTTP response came at all. Once a status line has arrived it is reported
    // even for a failure, so an answer that is too large shows 200 together with ok false.
    struct Case {
        const char* name;
        std::string url;
        bool ok;
        long status;
        const char* errorHas;
    };
    // "onnect" leaves out the first letter so that upper and lower case both match. An empty
    // errorHas is found in any string and so demands nothing.
    const Case cases[] = {
        {"refused connection", "http://127.0.0.1:" + std::to_string(net_testing::UnusedPort()) + "/x", false, 0,
         "onnect"},
        {"status 500 keeps its body", s.base() + "/status500", false, 500, "HTTP 500"},
        {"status 404", s.base() + "/status404", false, 404, "HTTP 404"},
        {"2 MiB answer with its length", s.base() + "/big", false, 200, "larger than 1024 KiB"},
        {"10 MiB answer in chunks", s.base() + "/bigChunked", false, 200, "larger than 1024 KiB"},
        {"exactly 1 MiB is accepted", s.base() + "/exactCap", true, 200, ""},
        // Below 400 counts as success, but the redirect is not followed.
        {"redirect", s.base() + "/moved", true, 302, ""},
    };
    for (const Case& c : cases) {
        // Adds the case's name to every failure message inside the loop body.
        SCOPED_TRACE(c.name);
        HttpResponse r = Exchange(*client, Get(c.url));
        EXPECT_EQ(r.ok, c.ok) << r.error;
        EXPECT_EQ(r.status, c.status);
        EXPECT_NE(r.error.find(c.errorHas), std::string::npos) << r.error;
        // An error answer keeps its body, so a caller can still read what the service said.
        if (std::string_view(c.name) == "status 500 keeps its body") {
            EXPECT_EQ(r.body, "oops");
        }
    }
    // Had the client followed the redirect, the handler for /target would have counted it.
    EXPECT_EQ(redirectTargetHits.load(), 0);
}

TEST(HttpClient, AServiceThatNeverAnswersTimesOut) {
    CurlHttpSettings quick;
    quick.totalTimeoutMs = 1200;  // the same limit as the 15 s of play, shortened so the test runs fast
    auto client = MakeClient(quick);
    // Connecting succeeds here, so what has to end the exchange is the limit on its total time,
    // not a refused connection.
    net_testing::SilentListener silent;
    HttpResponse r = Exchange(*client, Get("http://127.0.0.1:" + std::to_string(silent.port()) + "/api/v1/x"));
    EXPECT_FALSE(r.ok);
    // No byte of an answer arrived, so there is no status to report.
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.error.find("imeout"), std::string::npos) << r.error;
}

TEST(HttpClient, ShutdownWithRequestsInFlightReturnsAndFailsThem) {
    auto client = MakeClient();  // the real 15 s limit: the shutdown must not wait for it
    net_testing::SilentListener silent;
    const std::string url = "http://127.0.0.1:" + std::to_string(silent.port()) + "/api/v1/x";
    auto a = client->Send(Get(url));
    auto b = client->Send(Get(url));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // both connected and waiting
    // Confirms that both requests are really pending; otherwise the shutdown below would have
    // nothing to end.
    EXPECT_EQ(client->InFlight(), 2u);
    auto before = std::chrono::steady_clock::now();
    // Destroying the client has to complete both pending answers before it returns, which is why
    // they are checked right after it without polling.
    client.reset();
    // Far below the 15 s request limit, so merely waiting for the requests to time out would fail
    // here.
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(5));
    // ASSERT rather than EXPECT, because value() is read next and needs a completed answer.
    ASSERT_TRUE(a.ready());
    ASSERT_TRUE(b.ready());
    EXPECT_FALSE(a.value().ok);
    EXPECT_EQ(a.value().error, "the game is closing");
}

TEST(HttpClient, ADroppedRequestIsAbandoned) {
    auto client = MakeClient();
    net_testing::SilentListener silent;
    {
        // This is the only handle to the request. Leaving the block drops it, which tells the
        // client that nobody wants the answer any more.
        auto p = client->Send(Get("http://127.0.0.1:" + std::to_string(silent.port()) + "/x"));
        EXPECT_EQ(client->InFlight(), 1u);
    }
    // The client gives the request up on its own thread, so the count is polled. Five seconds is
    // shorter than the default 15 s limit, so a plain timeout cannot make this pass.
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (client->InFlight() > 0 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_EQ(client->InFlight(), 0u);
}

TEST(HttpClient, RefusesHeadersThatWouldSplitTheRequest) {
    auto client = MakeClient();
    TestServer s;
    std::atomic<int> hits{0};
    s.server().Get("/x", [&](const httplib::Request&, httplib::Response&) { ++hits; });
    HttpRequest r = Get(s.base() + "/x");
    // Sent as it stands, the line break would end the Authorization header and turn the rest into
    // a header of its own.
    r.headers.emplace_back("Authorization", "Bearer a\r\nX-Injected: 1");
    HttpResponse res = Exchange(*client, r);
    EXPECT_FALSE(res.ok);
    EXPECT_NE(res.error.find("line break"), std::string::npos);
    EXPECT_FALSE(Exchange(*client, {"DELETE", s.base() + "/x", {}, ""}).ok);
    // The refusal happens before anything is sent, so the handler never runs.
    EXPECT_EQ(hits.load(), 0);
}

// TLS: the peer and its name are always verified; --api-ca adds a CA to the system's.
TEST(HttpClient, TrustsOnlyVerifiedCertificatesForTheRightHost) {
    // Declared before the CA and the servers, so the directory with their files outlives them.
    engine::testing::TempDir dir;
    net_testing::TestCa ca(dir.path());
    // "localhost" is the host in TestServer's https address, so this certificate matches both the
    // CA and the name.
    const auto good = ca.Issue("good", "localhost");
    const auto otherHost = ca.Issue("other", "other.example.org");
    const auto selfSigned = ca.SelfSigned("self", "localhost");

    CurlHttpSettings trusting;
    trusting.extraCaFile = ca.caFile();
    // Two clients that differ only in the extra CA, so the first two cases differ in nothing but
    // trust in the signer.
    auto withCa = MakeClient(trusting);
    auto systemOnly = MakeClient();

    struct Case {
        const char* name;
        // Held by reference: the certificates and both clients are locals of this test and outlive
        // the table.
        const net_testing::TestCa::Files& files;
        engine::HttpClient& client;
        bool ok;
    };
    // Every refused case has a single thing wrong: an unknown signer, no signer but itself, or a
    // valid signature for a different name.
    const Case cases[] = {
        {"signed by the extra CA", good, *withCa, true},
        {"signed by a CA the system does not know", good, *systemOnly, false},
        {"self-signed", selfSigned, *withCa, false},
        {"issued for another host", otherHost, *withCa, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A server takes its certificate in the constructor, so each case needs a new one.
        TestServer s(c.files.cert, c.files.key);
        s.server().Get("/x", [](const httplib::Request&, httplib::Response& a) { a.set_content("{}", "text/plain"); });
        HttpResponse r = Exchange(c.client, Get(s.base() + "/x"));
        EXPECT_EQ(r.ok, c.ok) << r.error;
        // The handshake fails before any HTTP is exchanged, so there is no status and the error
        // comes from the TLS layer.
        if (!c.ok) {
            EXPECT_EQ(r.status, 0);
            EXPECT_NE(r.error.find("SSL"), std::string::npos) << r.error;
        }
    }
}

TEST(HttpClient, AnUnusableCaBundleIsRefusedAtStart) {
    engine::testing::TempDir dir;
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // Create() reads the file.
    std::ofstream(dir.File("notpem.pem")) << "hello\n";
    // One file does not exist and the other exists but holds no certificate. Both must be refused.
    for (const std::string& file : {dir.File("missing.pem"), dir.File("notpem.pem")}) {
        CurlHttpSettings s;
        s.extraCaFile = file;
        std::string problem;
        // The error shows up when the client is created and names the file, rather than turning
        // into a failure of each later request.
        EXPECT_EQ(CurlHttpClient::Create(s, &problem), nullptr);
        EXPECT_NE(problem.find(file), std::string::npos) << problem;
    }
}

// With verbose logging libcurl's remarks are logged; headers and bodies, where the token travels, never.
TEST(HttpClient, VerboseLogCarriesNoHeaderOrBody) {
    auto& http = engine::Log("Http");
    // The logger is shared with other tests, so its level is remembered and put back once the
    // exchange is over.
    const auto level = http.level();
    http.set_level(spdlog::level::debug);
    engine::LogCapture capture;
    {
        // Client and server live only inside this block, so anything they log while shutting down
        // is captured before the lines are checked.
        auto client = MakeClient();
        TestServer s;
        s.server().Post("/connect", [](const httplib::Request&, httplib::Response& a) {
            a.set_content(R"({"token":"answer-secret-77"})", "application/json");
        });
        HttpResponse r = Exchange(*client, {"POST",
                                            s.base() + "/connect",
                                            {{"Authorization", "Bearer header-secret-42"}},
                                            R"({"code":"body-secret-9"})"});
        EXPECT_TRUE(r.ok) << r.error;
    }
    http.set_level(level);
    // Shows that libcurl's remarks did reach the log. Without this, an empty log would pass the
    // search below.
    EXPECT_TRUE(capture.Contains({"[Http] curl:"}));
    for (const std::string& line : capture.Lines()) {
        // One marker each for the request header, the answer's body and the request's body, and
        // the header's name as well.
        for (const char* secret : {"header-secret-42", "answer-secret-77", "body-secret-9", "Authorization"})
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }
}

// A routine awaiting a request resumes on a later frame, on the main thread, with the answer.
class Asker : public engine::Component {
public:
    // Must be set before the first frame, when Start() sends the request.
    std::string url;
    uint64_t sentOnFrame = 0, resumedOnFrame = 0;
    std::thread::id resumedOn;
    HttpResponse answer;
    bool done = false;
    // Sends from Start and not Awake, since Awake runs inside AddComponent, before the caller has
    // had a chance to set url.
    void Start() override { StartRoutine(Ask()); }
    engine::Routine Ask() {
        sentOnFrame = engine::Time::frameCount();
        // The routine is suspended here until the answer is ready, so the frame number and thread
        // noted below are those of the resumption.
        answer = co_await engine::Http::Client().Send(Get(url));
        resumedOnFrame = engine::Time::frameCount();
        resumedOn = std::this_thread::get_id();
        done = true;
    }
};

class HttpRoutineTest : public testing_support::WorldTest {
protected:
    // The client is set through a static call and would outlast this test, so it is taken away
    // first, before the world goes.
    void TearDown() override {
        engine::Http::SetClient(nullptr);
        WorldTest::TearDown();
    }
    // Only prepares the object. The request goes out when the next Step() runs its Start.
    Asker* Ask(const std::string& url) {
        auto* a = world->CreateObject("Asker")->AddComponent<Asker>();
        a->url = url;
        return a;
    }
    // Takes the flag by reference because a routine sets it during Step(). The short sleep gives
    // the network real time between frames, and the 20 s limit ends a test whose answer never
    // comes.
    void StepUntil(const bool& done) {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done && std::chrono::steady_clock::now() < end) {
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
};

TEST_F(HttpRoutineTest, TheAnswerResumesTheRoutineOnALaterFrameOnTheMainThread) {
    engine::Http::SetClient(MakeClient());
    TestServer s;
    s.server().Get("/x", [](const httplib::Request&, httplib::Response& a) { a.set_content("hello", "text/plain"); });
    Asker* a = Ask(s.base() + "/x");
    StepUntil(a->done);
    // Stops here if the time ran out, as the fields below are filled in only when the routine
    // finishes.
    ASSERT_TRUE(a->done);
    EXPECT_TRUE(a->answer.ok);
    EXPECT_EQ(a->answer.body, "hello");
    // The answer must never resume the routine within the frame that sent the request, however
    // fast the server is.
    EXPECT_GT(a->resumedOnFrame, a->sentOnFrame);
    // The test's own thread calls Step(), so this is the main thread; the client's worker must not
    // run the routine itself.
    EXPECT_EQ(a->resumedOn, std::this_thread::get_id());
}

// No SetClient() call here, so Http::Client() has to hand out something that can still be awaited
// and answers with a failure.
TEST_F(HttpRoutineTest, WithoutAClientRequestsFailOnTheNextFrame) {
    Asker* a = Ask("https://example.org/api/v1/x");
    Step(2);  // Start sends, the next frame's routines step resumes
    ASSERT_TRUE(a->done);
    EXPECT_FALSE(a->answer.ok);
    // Even a failure known at once is delivered one frame later, so a routine sees the same order
    // of events with or without a client.
    EXPECT_EQ(a->resumedOnFrame, a->sentOnFrame + 1);
}

}  // namespace
