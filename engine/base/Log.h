#pragma once
#include <functional>
#include <string>

namespace sky {

enum class LogPriority { Verbose, Debug, Info, Warn, Error, Fatal };

/// Writes one line "P/tag: text" (P the priority letter) to the current sink; stderr by default.
void log(LogPriority priority, const char* tag, const char* fmt, ...) __attribute__((format(printf, 3, 4)));

/// Replaces where lines go (tests capture them); an empty function restores stderr.
using LogSink = std::function<void(LogPriority, const std::string& tag, const std::string& text)>;
void setLogSink(LogSink sink);

/// The lowest priority that reaches stderr (the default sink only; a sink set above and the
/// Android log get every line). Release builds start at Info, others at Verbose; SKYREND_LOG
/// (verbose, debug, info, warn, error) changes that, and setStderrLevel overrides both.
void setStderrLevel(LogPriority lowest);
LogPriority stderrLevel();
/// "verbose", "debug", "info", "warn" or "error"; false for any other text.
bool parseLogPriority(const std::string& name, LogPriority& out);

/// Called on a failed SKY_ASSERT after the "Assert failed: msg" line was logged.
using AssertHandler = std::function<void(const char* msg, const char* file, int line)>;
/// The default handler aborts in debug builds and returns in release builds; null restores it.
void setAssertHandler(AssertHandler handler);
/// Number of failed assertions in this process.
unsigned assertionCount();
void assertFailed(const char* msg, const char* file, int line);

}  // namespace sky

/// Debug line under the tag "skyrend".
#define SKY_LOG(...) ::sky::log(::sky::LogPriority::Debug, "skyrend", __VA_ARGS__)
#define SKY_LOGI(...) ::sky::log(::sky::LogPriority::Info, "skyrend", __VA_ARGS__)
#define SKY_LOGW(...) ::sky::log(::sky::LogPriority::Warn, "skyrend", __VA_ARGS__)
#define SKY_LOGE(...) ::sky::log(::sky::LogPriority::Error, "skyrend", __VA_ARGS__)
/// The engine's error line: "<file> function:<function> line:<line>".
#define SKY_ERROR_LINE()                                                                               \
    ::sky::log(::sky::LogPriority::Error, "skyrend", "%s function:%s line:%d", __FILE__, __FUNCTION__, \
               __LINE__)
/// Logs "Assert failed: msg" and calls the assertion handler when cond is false.
#define SKY_ASSERT(cond, msg)                                        \
    do {                                                             \
        if (!(cond)) ::sky::assertFailed((msg), __FILE__, __LINE__); \
    } while (0)
