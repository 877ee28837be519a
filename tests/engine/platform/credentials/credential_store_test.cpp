// The Secret Service credential store. Three groups, each run by CTest in its own process and setting:
//   SecretService.*    inside a private session bus with an unlocked GNOME Keyring (with-keyring.sh)
//   NoSecretService.*  with DBUS_SESSION_BUS_ADDRESS pointing nowhere
//   SilentBus.*        with a session bus that accepts the connection and never answers (set up here)
// Run outside those settings (plain `credential_store_tests`), a group whose setting is missing skips.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/net/TestServer.hpp"
#include "engine/platform/CredentialStore.hpp"
#include "engine/platform/Log.hpp"
#include "support/TempDir.hpp"

namespace {

using engine::CredentialResult;

CredentialResult Done(engine::Pending<CredentialResult> p) {
    EXPECT_TRUE(net_testing::WaitFor(p)) << "the store did not answer";
    return p.ready() ? p.value() : CredentialResult{};
}

// What `secret-tool lookup` prints for the entry, as a player or operator would look it up.
std::string SecretToolLookup(const std::string& key, const std::string& profile) {
    const std::string cmd =
        "secret-tool lookup application lastline key '" + key + "' profile '" + profile + "' 2>/dev/null";
    std::string out;
    if (FILE* f = ::popen(cmd.c_str(), "r")) {
        char buf[256];
        while (size_t n = std::fread(buf, 1, sizeof buf, f))
            out.append(buf, n);
        ::pclose(f);
    }
    return out;
}

bool InsideTestKeyring() {
    const char* home = std::getenv("HOME");
    return std::getenv("DBUS_SESSION_BUS_ADDRESS") && home && std::string(home).find("/tmp") == 0;
}

TEST(SecretService, KeepsTheTokenPerProfileInTheKeyring) {
    if (!InsideTestKeyring()) GTEST_SKIP() << "needs with-keyring.sh";
    engine::testing::TempDir a, b;
    const std::string profileA = a.path().string(), profileB = b.path().string();
    auto storeA = engine::MakeSecretServiceStore(profileA);
    auto storeB = engine::MakeSecretServiceStore(profileB);

    CredentialResult saved = Done(storeA->Save("Token", "tok-A-123"));
    EXPECT_TRUE(saved.ok);
    EXPECT_TRUE(saved.persistent);
    EXPECT_EQ(SecretToolLookup("Token", profileA), "tok-A-123");

    // Another data folder sees nothing; a new store on the same folder (a restart) sees the token.
    CredentialResult otherProfile = Done(storeB->Load("Token"));
    EXPECT_TRUE(otherProfile.ok);
    EXPECT_EQ(otherProfile.value, "");
    storeA.reset();
    auto restarted = engine::MakeSecretServiceStore(profileA);
    EXPECT_EQ(Done(restarted->Load("Token")).value, "tok-A-123");

    // Saving again replaces; saving empty deletes; deleting what is gone is fine.
    Done(restarted->Save("Token", "tok-A-456"));
    EXPECT_EQ(Done(restarted->Load("Token")).value, "tok-A-456");
    CredentialResult emptied = Done(restarted->Save("Token", ""));
    EXPECT_TRUE(emptied.ok);
    EXPECT_EQ(SecretToolLookup("Token", profileA), "");
    Done(restarted->Save("Token", "tok-A-789"));
    CredentialResult deleted = Done(restarted->Delete("Token"));
    EXPECT_TRUE(deleted.ok);
    EXPECT_TRUE(deleted.persistent);
    EXPECT_EQ(Done(restarted->Load("Token")).value, "");
    EXPECT_TRUE(Done(restarted->Delete("Token")).ok);
    EXPECT_TRUE(restarted->persistent());

    // A save made just before quitting is finished by the store's shutdown, not dropped.
    restarted.reset();
    engine::MakeSecretServiceStore(profileA)->Save("Token", "tok-at-quit");
    EXPECT_EQ(Done(engine::MakeSecretServiceStore(profileA)->Load("Token")).value, "tok-at-quit");
}

// No files anywhere under `dir` hold `secret`.
void ExpectNoFileHolds(const std::filesystem::path& dir, const std::string& secret) {
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        std::ifstream in(it->path(), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        EXPECT_EQ(ss.str().find(secret), std::string::npos) << it->path();
    }
}

// Without a Secret Service the token lives in memory for the run, said once in the log, never in a file.
void ExpectMemoryFallback(int timeoutMs) {
    engine::testing::TempDir data;
    engine::LogCapture log;
    auto store = engine::MakeSecretServiceStore(data.path().string(), timeoutMs);
    CredentialResult saved = Done(store->Save("Token", "tok-mem-1"));
    EXPECT_TRUE(saved.ok);
    EXPECT_FALSE(saved.persistent);
    EXPECT_FALSE(store->persistent());
    CredentialResult loaded = Done(store->Load("Token"));
    EXPECT_EQ(loaded.value, "tok-mem-1");
    EXPECT_FALSE(loaded.persistent);
    // A delete that cannot reach the protected store is reported as failed (so it is retried), but the
    // memory copy is gone.
    EXPECT_FALSE(Done(store->Delete("Token")).ok);
    EXPECT_EQ(Done(store->Load("Token")).value, "");

    int lines = 0;
    for (const std::string& line : log.Lines()) {
        if (line.find("will not survive a restart") != std::string::npos) ++lines;
        EXPECT_EQ(line.find("tok-mem-1"), std::string::npos) << line;
    }
    EXPECT_EQ(lines, 1);
    ExpectNoFileHolds(data.path(), "tok-mem-1");
    if (const char* home = std::getenv("HOME"); home && std::string(home).find("/tmp") == 0)
        ExpectNoFileHolds(home, "tok-mem-1");
}

TEST(NoSecretService, FallsBackToMemoryWithOneLogLine) {
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (!bus || std::string(bus) != "unix:path=/nonexistent") GTEST_SKIP() << "needs an unreachable session bus";
    ExpectMemoryFallback(5000);
}

// A bus that takes the connection and then says nothing, as a stuck keyring would: the call is cancelled
// after the store's timeout and counts as no store.
TEST(SilentBus, ATimeoutCountsAsNoStore) {
    const char* wanted = std::getenv("LASTLINE_SILENT_BUS");
    if (!wanted) GTEST_SKIP() << "runs in its own process (CTest sets LASTLINE_SILENT_BUS)";
    engine::testing::TempDir dir;
    const std::string path = (dir.path() / "bus").string();
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", path.c_str());
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(::listen(fd, 8), 0);
    ::setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + path).c_str(), 1);
    ExpectMemoryFallback(500);
    ::close(fd);
}

}  // namespace
