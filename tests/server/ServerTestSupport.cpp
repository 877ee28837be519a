/*
 * Runs child processes for the account server tests and gives those tests an empty database to
 * work on. Both the run-to-the-end call and the long-lived child go through one spawn helper,
 * which hands back the read ends of the pipes, and one wait helper, which reaps the child. The
 * PostgreSQL side uses the first of them to run initdb and pg_ctl. One private cluster is started
 * at the first request and shared by the whole test program; each request then creates a new
 * database in it, and a global test environment stops the cluster and deletes its folder at the
 * end.
 */
#include "ServerTestSupport.hpp"

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <poll.h>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <utility>

extern char** environ;

namespace accounts::testing {
namespace {

const std::filesystem::path kPostgresBin = "/usr/lib/postgresql/15/bin";

// mkdtemp replaces the six X in place, so the pattern has to be a writable string, and afterwards
// it holds the finished path.
std::filesystem::path MakeTempFolder(const std::filesystem::path& base) {
    std::string pattern = (base / "lastline-accounts-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed in " + base.string());
    return pattern;
}

// The pointers borrow from args, which must outlive the result and stay unchanged. The extra slot
// is for the null that ends an argv.
std::vector<char*> Argv(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    return argv;
}

// Starts the program with its output on pipes; stdin is /dev/null.
pid_t Spawn(const std::vector<std::string>& args, int& out, int* err) {
    // Close-on-exec, so only the dup2'ed copies reach the child: a server it starts in the background (pg_ctl
    // starting postgres) must not hold our pipes open, or reading to the end would wait for that server.
    int outPipe[2], errPipe[2];
    if (pipe2(outPipe, O_CLOEXEC) != 0 || pipe2(errPipe, O_CLOEXEC) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
    std::vector<char*> argv = Argv(args);
    pid_t pid = -1;
    // posix_spawn doesn't search PATH, so the first argument must be a path to the program.
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    // The parent has to give up its write ends: while one is open, reading never reaches the end,
    // even after the child has exited.
    close(outPipe[1]);
    close(errPipe[1]);
    out = outPipe[0];
    if (err)
        *err = errPipe[0];
    else
        close(errPipe[0]);  // a long-running child's errors go nowhere; writing to a closed pipe is ignored
    return pid;
}

// Reaps the child, retrying when a signal interrupts the wait. A child ended by a signal gives -1,
// the same as a failed wait.
int ExitStatus(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TempDir::TempDir() : _path(MakeTempFolder(std::filesystem::temp_directory_path())) {}
TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(_path, ignored);
}

// Trailing newlines go first, so "a\nb\n\n" gives "b"; output without a line break inside is
// returned whole.
std::string ProcessResult::LastLine() const {
    std::string text = out;
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    std::size_t newline = text.rfind('\n');
    return newline == std::string::npos ? text : text.substr(newline + 1);
}

ProcessResult RunProcess(const std::vector<std::string>& argv) {
    ProcessResult result;
    int out = -1, err = -1;
    pid_t pid = Spawn(argv, out, &err);
    if (pid < 0) return result;
    // Both pipes drained together, so a child that fills one while we wait on the other never stalls.
    pollfd fds[2] = {{out, POLLIN, 0}, {err, POLLIN, 0}};
    std::string* sinks[2] = {&result.out, &result.err};
    int open = 2;
    while (open > 0) {
        if (poll(fds, 2, -1) < 0 && errno != EINTR) break;
        for (int i = 0; i < 2; ++i) {
            // A pipe closed with nothing left in it may report only POLLHUP. It must be read too,
            // so that the 0 from read closes it and the loop can end.
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
            char buffer[4096];
            ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
            if (got > 0) {
                sinks[i]->append(buffer, static_cast<std::size_t>(got));
            } else {
                close(fds[i].fd);
                // poll skips negative descriptors, so a finished pipe keeps its slot without
                // waking the loop again.
                fds[i].fd = -1;
                --open;
            }
        }
    }
    result.exitCode = ExitStatus(pid);
    return result;
}

ChildProcess::ChildProcess(const std::vector<std::string>& argv) {
    _pid = Spawn(argv, _out, nullptr);
}

// The wait after the kill keeps a zombie from staying behind. After Wait() the pid is -1, and only
// the pipe is left to close.
ChildProcess::~ChildProcess() {
    if (_pid > 0) {
        kill(_pid, SIGKILL);
        ExitStatus(_pid);
    }
    if (_out >= 0) close(_out);
}

// Bytes past the newline stay in the buffer for the next call: after reading "a\nb", this returns
// "a" and keeps "b". At the end of the output an unfinished line is returned as it is, then empty
// strings, so an empty result can be a blank line or the end.
std::string ChildProcess::ReadLine() {
    for (;;) {
        if (std::size_t newline = _buffer.find('\n'); newline != std::string::npos) {
            std::string line = _buffer.substr(0, newline);
            _buffer.erase(0, newline + 1);
            return line;
        }
        char chunk[1024];
        ssize_t got = _out >= 0 ? read(_out, chunk, sizeof chunk) : 0;
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return std::exchange(_buffer, {});
        _buffer.append(chunk, static_cast<std::size_t>(got));
    }
}

void ChildProcess::Signal(int signal) {
    // The check matters after Wait(): kill with pid -1 would signal every process this user may
    // signal.
    if (_pid > 0) kill(_pid, signal);
}

int ChildProcess::Wait() {
    int status = _pid > 0 ? ExitStatus(_pid) : -1;
    // The number may be reused once the child is reaped, so it is forgotten here; a second Wait()
    // returns -1.
    _pid = -1;
    return status;
}

// ---- PostgreSQL ----

namespace {
PostgresCluster* gCluster = nullptr;  // made at the first use

// Stops the cluster after the last test, whatever the tests did.
class StopClusterAtEnd : public ::testing::Environment {
public:
    void TearDown() override {
        if (gCluster) gCluster->Stop();
    }
};
// The initializer registers the environment before main runs, and gtest owns the object from then
// on. The variable exists only for that side effect.
[[maybe_unused]] ::testing::Environment* const kStopClusterAtEnd =
    ::testing::AddGlobalTestEnvironment(new StopClusterAtEnd);
}  // namespace

// A cluster that failed to start is kept as well, so later calls get the same stored error instead
// of trying again.
PostgresCluster& PostgresCluster::Get() {
    if (!gCluster) gCluster = new PostgresCluster();  // lives until exit; Stop() is what matters
    return *gCluster;
}

// PostgreSQL refuses to run as root, so under root the command goes through runuser. The "--" ends
// runuser's own options, leaving -D and the rest to the program.
std::vector<std::string> PostgresCluster::AsServerUser(std::vector<std::string> argv) const {
    if (geteuid() != 0) return argv;
    argv.insert(argv.begin(), {"/usr/sbin/runuser", "-u", "postgres", "--"});
    return argv;
}

PostgresCluster::PostgresCluster() {
    if (!std::filesystem::exists(kPostgresBin / "initdb") || !std::filesystem::exists(kPostgresBin / "pg_ctl")) {
        _error = "PostgreSQL 15 server programs not found in " + kPostgresBin.string() +
                 ": install the Debian package postgresql-15 (scripts/bootstrap)";
        return;
    }
    // The postgres user must reach the folder: under /tmp, not a TMPDIR that may sit in root's home.
    _folder = MakeTempFolder(geteuid() == 0 ? std::filesystem::path("/tmp") : std::filesystem::temp_directory_path());
    // mkdtemp makes the folder for its owner alone, so under root it must change hands before
    // initdb can write in it as postgres.
    if (geteuid() == 0) {
        const passwd* user = getpwnam("postgres");
        if (!user || chown(_folder.c_str(), user->pw_uid, user->pw_gid) != 0) {
            _error = "cannot hand " + _folder.string() + " to the postgres user (is postgresql-15 installed?)";
            return;
        }
    }
    const std::string data = (_folder / "data").string();
    ProcessResult init =
        RunProcess(AsServerUser({(kPostgresBin / "initdb").string(), "-D", data, "--auth=trust", "--username=postgres",
                                 "--no-sync", "--no-locale", "--encoding=UTF8"}));
    if (init.exitCode != 0) {
        _error = "initdb failed: " + init.err + init.out;
        return;
    }
    // -w holds pg_ctl until the server accepts connections, for up to 60 seconds, so a database
    // can be created right after. The empty listen_addresses turns TCP off and -k puts the socket
    // in the private folder, so clusters of parallel runs don't compete for a port. The whole -o
    // value is one argument that pg_ctl passes on.
    ProcessResult start = RunProcess(AsServerUser(
        {(kPostgresBin / "pg_ctl").string(), "-D", data, "-l", (_folder / "server.log").string(), "-w", "-t", "60",
         "-o", "-c listen_addresses='' -k " + _folder.string() + " -c fsync=off -c max_connections=300", "start"}));
    if (start.exitCode != 0) {
        _error = "pg_ctl start failed: " + start.err + start.out;
        return;
    }
    _running = true;
}

std::string PostgresCluster::Url(const std::string& database) const {
    // No host stands before the slash; libpq takes a host parameter that starts with a slash as
    // the folder of the Unix socket.
    return "postgresql:///" + database + "?host=" + _folder.string() + "&user=postgres";
}

std::string PostgresCluster::NewDatabaseUrl() {
    const std::string name = "lastline_test_" + std::to_string(++_databases);
    PGconn* admin = PQconnectdb(Url("postgres").c_str());
    // The message is copied because PQclear and PQfinish free the originals, and the throw waits
    // until both have run so that the connection is released on failure too.
    std::string problem;
    if (PQstatus(admin) != CONNECTION_OK) {
        problem = PQerrorMessage(admin);
    } else {
        PGresult* made = PQexec(admin, ("CREATE DATABASE " + name).c_str());
        if (PQresultStatus(made) != PGRES_COMMAND_OK) problem = PQresultErrorMessage(made);
        PQclear(made);
    }
    PQfinish(admin);
    if (!problem.empty()) throw std::runtime_error("cannot create database " + name + ": " + problem);
    return Url(name);
}

// An immediate stop skips the final checkpoint, which costs nothing as the data is deleted next.
// The folder is removed even when the start failed, and a second call finds nothing to do.
void PostgresCluster::Stop() {
    if (_running) {
        RunProcess(AsServerUser(
            {(kPostgresBin / "pg_ctl").string(), "-D", (_folder / "data").string(), "-m", "immediate", "-w", "stop"}));
        _running = false;
    }
    if (!_folder.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(_folder, ignored);
        _folder.clear();
    }
}

// For SQLite only a path comes back, and it is the same for the same folder, so separate databases
// need separate folders. PostgreSQL ignores the folder and creates a new database on each call, or
// throws with the reason the cluster isn't up.
std::string NewDatabase(Backend backend, const std::filesystem::path& folder) {
    if (backend == Backend::sqlite) return (folder / "accounts.sqlite").string();
    PostgresCluster& cluster = PostgresCluster::Get();
    if (!cluster.ok()) throw std::runtime_error(cluster.error());
    return cluster.NewDatabaseUrl();
}

std::string AccountsExecutable() {
    return LASTLINE_ACCOUNTS_EXE;
}

}  // namespace accounts::testing
