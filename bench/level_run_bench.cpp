// Whole levels as a player runs them headless: the real executable, start-up included, with the bot playing
// one level of each board on easy with the plausible arsenal, from a new save, with a fixed seed:
//   lastline --headless --autoplay --debug-mode --arsenal plausible --level N --difficulty easy --seed 1
//   BM_WholeLevel/<N>   one run to its end. Counters: game seconds played (from the bot's summary line), and
//                       x_real_time = game seconds over wall seconds of the whole process, and
//                       x_real_time_cpu = game seconds over the process's CPU seconds (user and system): on a
//                       loaded machine the wall clock also counts the time the process waited for a core.
//
// Run:  build/default/bench/level_run_bench   (LASTLINE_GAME=path runs another build's executable)
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Run {
    int status = -1;
    std::string output;
    double wallSeconds = 0;
    double cpuSeconds = 0;  // the child's user and system time
};

// Starts the program with `args`, reads what it prints and waits for it.
Run RunProgram(const std::vector<std::string>& args) {
    Run run;
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const auto t0 = std::chrono::steady_clock::now();
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (spawned == 0) {
        char buffer[4096];
        for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;)
            run.output.append(buffer, static_cast<size_t>(n));
        rusage usage{};
        wait4(pid, &run.status, 0, &usage);
        run.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    }
    run.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    close(pipeFds[0]);
    return run;
}

std::string Game() {
    const char* other = std::getenv("LASTLINE_GAME");
    return other ? other : LASTLINE_EXECUTABLE;
}

void BM_WholeLevel(benchmark::State& state) {
    const std::string level = std::to_string(state.range(0));
    const std::filesystem::path data = std::filesystem::temp_directory_path() / ("lastline_level_run_" + level);
    static const std::regex kTime(R"( time ([0-9.]+)s )");
    double game = 0, wall = 0, cpu = 0;
    for ([[maybe_unused]] auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        state.ResumeTiming();
        const Run run =
            RunProgram({Game(), "--headless", "--autoplay", "--debug-mode", "--arsenal", "plausible", "--level", level,
                        "--difficulty", "easy", "--seed", "1", "--data-dir", data.string()});
        std::smatch m;
        if (!WIFEXITED(run.status) || WEXITSTATUS(run.status) != 0 || !std::regex_search(run.output, m, kTime)) {
            state.SkipWithError(("the level was not won: " + run.output).c_str());
            break;
        }
        game += std::stod(m[1]);
        wall += run.wallSeconds;
        cpu += run.cpuSeconds;
    }
    state.counters["game_s"] = game / static_cast<double>(state.iterations());
    state.counters["x_real_time"] = wall > 0 ? game / wall : 0;
    state.counters["x_real_time_cpu"] = cpu > 0 ? game / cpu : 0;
}

}  // namespace

// One level of each board: 5, 20 and 45.
BENCHMARK(BM_WholeLevel)
    ->Arg(5)
    ->Arg(20)
    ->Arg(45)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
