#include "engine/platform/Log.hpp"

#include <spdlog/details/registry.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/dist_sink.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <chrono>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <map>

namespace engine {

namespace {

// Every module logger writes into one distributing sink; adding the file sink later reaches all of them,
// including loggers created before InitLogging.
struct LogState {
    std::mutex mutex;
    std::shared_ptr<spdlog::sinks::dist_sink_mt> dist;
    std::shared_ptr<spdlog::sinks::sink> fileSink;
    std::map<std::string, std::shared_ptr<spdlog::logger>, std::less<>> loggers;
    spdlog::level::level_enum level = spdlog::level::info;

    LogState() {
        dist = std::make_shared<spdlog::sinks::dist_sink_mt>();
        auto console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
        console->set_pattern("%H:%M:%S.%e %^%-5l%$ [%n] %v");
        dist->add_sink(console);
    }
};

LogState& State() {
    static LogState* state = new LogState();  // never destroyed: loggers may be used from static destructors
    return *state;
}

// An uncaught exception would end the process before the timer flushes; write down why, flush, then let the
// previous handler (the runtime's abort) run.
std::terminate_handler g_previousTerminate = nullptr;

[[noreturn]] void FlushingTerminate() {
    std::string why = "unknown reason";
    if (std::exception_ptr current = std::current_exception()) {
        try {
            std::rethrow_exception(current);
        } catch (const std::exception& e) {
            why = e.what();
        } catch (...) {
            why = "a non-standard exception";
        }
    }
    Log("Log").critical("terminating: {}", why);
    FlushLogs();
    if (g_previousTerminate) g_previousTerminate();
    std::abort();
}

}  // namespace

struct LogCapture::Sink : spdlog::sinks::base_sink<std::mutex> {
    std::vector<std::string> lines;

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        std::string line = "[";
        line.append(msg.logger_name.data(), msg.logger_name.size());
        line += "] ";
        line.append(msg.payload.data(), msg.payload.size());
        lines.push_back(std::move(line));
    }
    void flush_() override {}

    friend class engine::LogCapture;
};

spdlog::logger& Log(std::string_view module) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    auto it = s.loggers.find(module);
    if (it != s.loggers.end()) return *it->second;
    auto logger = std::make_shared<spdlog::logger>(std::string(module), s.dist);
    logger->set_level(s.level);
    logger->flush_on(spdlog::level::warn);
    // Registered so the periodic flusher reaches it; a name another library took already is fine to skip.
    if (!spdlog::get(logger->name())) spdlog::register_logger(logger);
    return *s.loggers.emplace(std::string(module), std::move(logger)).first->second;
}

void InitLogging(const std::string& dataDir, bool verbose) {
    LogState& s = State();
    std::string failure;
    {
        std::lock_guard lock(s.mutex);
        s.level = verbose ? spdlog::level::debug : spdlog::level::info;
        for (auto& [name, logger] : s.loggers)
            logger->set_level(s.level);
        if (s.fileSink) {
            s.dist->remove_sink(s.fileSink);
            s.fileSink.reset();
        }
        try {
            std::filesystem::path file = std::filesystem::path(dataDir) / "lastline.log";
            // Opening a named pipe for writing waits for a reader, and a device never rotates: the game would
            // hang before its first frame or write where it should not. Only an ordinary file (or none) is taken.
            std::error_code ec;
            const auto status = std::filesystem::status(file, ec);
            if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
                throw spdlog::spdlog_ex("lastline.log is not an ordinary file; the log goes to the console only");
            auto sink = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(file.string(), 1024 * 1024, 3);
            sink->set_pattern("%Y-%m-%d %H:%M:%S.%e %-5l [%n] %v");
            s.dist->add_sink(sink);
            s.fileSink = sink;
        } catch (const spdlog::spdlog_ex& e) {
            failure = e.what();
        }
    }
    spdlog::flush_every(std::chrono::seconds(1));
    static std::once_flag terminateOnce;
    std::call_once(terminateOnce, [] { g_previousTerminate = std::set_terminate(FlushingTerminate); });
    if (!failure.empty()) Log("Log").error("{}: cannot open the log file: {}", dataDir, failure);
}

void FlushLogs() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    for (auto& [name, logger] : s.loggers)
        logger->flush();
}

LogCapture::LogCapture() : _sink(std::make_shared<Sink>()) {
    State().dist->add_sink(_sink);
}

LogCapture::~LogCapture() {
    State().dist->remove_sink(_sink);
}

std::vector<std::string> LogCapture::Lines() const {
    std::lock_guard lock(_sink->mutex_);
    return _sink->lines;
}

bool LogCapture::Contains(std::initializer_list<std::string_view> pieces) const {
    for (const std::string& line : Lines()) {
        bool all = true;
        for (std::string_view piece : pieces)
            all = all && line.find(piece) != std::string::npos;
        if (all) return true;
    }
    return false;
}

void LogCapture::Clear() {
    std::lock_guard lock(_sink->mutex_);
    _sink->lines.clear();
}

}  // namespace engine
