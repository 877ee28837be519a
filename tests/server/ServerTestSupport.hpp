// What the account service's tests share: a temporary folder, a child process with its output, and the
// throwaway PostgreSQL cluster the PostgreSQL half of the suite runs against.
#pragma once

#include <sys/types.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace accounts::testing {

// A fresh folder, removed with everything in it at the end.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return _path; }

private:
    std::filesystem::path _path;
};

struct ProcessResult {
    int exitCode = -1;  // -1: ended by a signal or could not start
    std::string out, err;
    std::string LastLine() const;  // of `out`
};

// Runs argv[0] (a path) with the arguments and waits for it.
ProcessResult RunProcess(const std::vector<std::string>& argv);

// A process that keeps running: its standard output can be read line by line while it runs.
class ChildProcess {
public:
    explicit ChildProcess(const std::vector<std::string>& argv);
    ~ChildProcess();         // kills it if it still runs
    std::string ReadLine();  // "" at the end of its output
    void Signal(int signal);
    int Wait();  // its exit status, -1 if a signal ended it

private:
    pid_t _pid = -1;
    int _out = -1;
    std::string _buffer;
};

// A PostgreSQL 15 cluster of its own in a temporary folder, listening on a Unix socket there only, started
// at the first use in the process and stopped at its end. Debian keeps the server programs off PATH, and
// they refuse to run as root: as root they run as the "postgres" user, in a folder handed to that user.
class PostgresCluster {
public:
    static PostgresCluster& Get();
    bool ok() const { return _error.empty(); }
    const std::string& error() const { return _error; }  // why the cluster could not start
    // The URL of a new, empty database in the cluster.
    std::string NewDatabaseUrl();
    void Stop();

private:
    PostgresCluster();
    std::string Url(const std::string& database) const;
    std::vector<std::string> AsServerUser(std::vector<std::string> argv) const;

    std::string _error;
    std::filesystem::path _folder;
    bool _running = false;
    int _databases = 0;
};

// The two stores every suite runs against, named in the test names ("Postgres/ServiceTest.X/store").
enum class Backend { sqlite, postgres };
inline std::string StoreName(const ::testing::TestParamInfo<Backend>&) {
    return "store";
}
inline void PrintTo(Backend backend, std::ostream* out) {
    *out << (backend == Backend::sqlite ? "sqlite" : "postgres");
}
// A new, empty database of that store: a file in `folder`, or a database in the process's PostgreSQL
// cluster. Throws, with the reason, when the cluster could not be started: the test fails, never skips.
std::string NewDatabase(Backend backend, const std::filesystem::path& folder);

// The lastline-accounts program of this build.
std::string AccountsExecutable();

}  // namespace accounts::testing
