// The engine's log: one spdlog logger per module, every line prefixed "[Module]", written to stderr and,
// once InitLogging has run, to a rotating "lastline.log" in the data folder.
//
// Never log a secret: the account token, the save cipher's pass phrase and the service's credentials stay out
// of every line. That is the caller's duty; nothing here filters.
#pragma once

#include <spdlog/logger.h>

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The logger of one module ("Resources", "Prefs", "Audio"...). Created on first use and kept for the run, so
// the reference stays valid. Works before InitLogging (console only), which is what tests rely on.
spdlog::logger& Log(std::string_view module);

// Console (stderr) plus a rotating file "<dataDir>/lastline.log" (1 MiB x 3). Lines are flushed at once from
// warn level up and every second otherwise, so a crash leaves its last lines on disk. Verbose = debug level.
// Calling it again replaces the file sink (a new data folder) and the level.
void InitLogging(const std::string& dataDir, bool verbose);

// Flushes every module's logger (on exit, before an abort).
void FlushLogs();

// Collects every line logged while it lives ("[Module] text", without time or level), for tests that check
// what a failure reported. Several may live at once.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> Lines() const;
    // True when some line contains every one of the given pieces.
    bool Contains(std::initializer_list<std::string_view> pieces) const;
    void Clear();

    struct Sink;

private:
    std::shared_ptr<Sink> _sink;
};

}  // namespace engine
