/*
 * Formats printf-style messages and hands each finished line to the installed sink or, without
 * one, to the Android log or stderr. Lines below the stderr level are dropped, before formatting
 * where possible; that level starts from the build type and the SKYREND_LOG variable. Failed
 * assertions are counted, logged through the same path and passed to a handler if one is set.
 */
#include "engine/base/Log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <utility>
#include <vector>

#ifdef __ANDROID__
#include <android/log.h>
#endif

namespace sky {

namespace {

// A function-local static is built on first use, so logging works even from another file's static
// initialisers.
LogSink& sink() {
    static LogSink s;
    return s;
}

AssertHandler& handler() {
    static AssertHandler h;
    return h;
}

unsigned g_assertions = 0;
// Read before a line is formatted, outside the line lock.
std::atomic<bool> g_sinkSet{false};

// Runs once, when the level is first needed. It prints with fprintf because log() would ask for
// the level while it is still being initialised.
LogPriority defaultStderrLevel() {
    LogPriority p = LogPriority::Verbose;
#ifdef NDEBUG
    p = LogPriority::Info;
#endif
    if (const char* env = std::getenv("SKYREND_LOG"); env && *env) {
        LogPriority asked;
        if (parseLogPriority(env, asked))
            p = asked;
        else
            std::fprintf(stderr, "W/log: SKYREND_LOG='%s' is not one of verbose, debug, info, warn, error\n",
                         env);
    }
    return p;
}

LogPriority& stderrLevelRef() {
    static LogPriority level = defaultStderrLevel();
    return level;
}

[[maybe_unused]] char letter(LogPriority p) {
    switch (p) {
        case LogPriority::Verbose:
            return 'V';
        case LogPriority::Debug:
            return 'D';
        case LogPriority::Info:
            return 'I';
        case LogPriority::Warn:
            return 'W';
        case LogPriority::Error:
            return 'E';
        case LogPriority::Fatal:
            return 'F';
    }
    return '?';
}

}  // namespace

void log(LogPriority priority, const char* tag, const char* fmt, ...) {
#ifndef __ANDROID__
    // A line stderr would drop is not even formatted (debug lines run in every battle frame).
    if (!g_sinkSet.load(std::memory_order_acquire) && priority < stderrLevelRef()) return;
#endif
    // Most lines fit here without a heap buffer. vsnprintf returns the length without the
    // terminator, so 511 characters fit and 512 take the second pass, which needs copy because the
    // first pass used up args.
    char small[512];
    va_list args;
    va_start(args, fmt);
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(small, sizeof small, fmt, args);
    va_end(args);
    std::string text;
    if (n < 0) {
        text = fmt;
    } else if (static_cast<size_t>(n) < sizeof small) {
        text.assign(small, static_cast<size_t>(n));
    } else {
        std::vector<char> big(static_cast<size_t>(n) + 1);
        std::vsnprintf(big.data(), big.size(), fmt, copy);
        text.assign(big.data(), static_cast<size_t>(n));
    }
    va_end(copy);
    // Workers log too; lines go out one at a time (recursive: a sink may log).
    static std::recursive_mutex lineLock;
    std::lock_guard lock(lineLock);
    if (sink()) {
        sink()(priority, tag ? tag : "", text);
    } else {
#ifdef __ANDROID__
        // Priorities line up with android_LogPriority from ANDROID_LOG_VERBOSE (2) on.
        __android_log_print(ANDROID_LOG_VERBOSE + static_cast<int>(priority), tag ? tag : "", "%s",
                            text.c_str());
#else
        // Checked again because the early return lets every line through while a sink is marked as
        // set.
        if (priority >= stderrLevelRef())
            std::fprintf(stderr, "%c/%s: %s\n", letter(priority), tag ? tag : "", text.c_str());
#endif
    }
}

void setLogSink(LogSink s) {
    // Noted before the move, after which s no longer reliably tells whether it held a function.
    const bool set = static_cast<bool>(s);
    sink() = std::move(s);
    g_sinkSet.store(set, std::memory_order_release);
}

void setStderrLevel(LogPriority lowest) { stderrLevelRef() = lowest; }

LogPriority stderrLevel() { return stderrLevelRef(); }

// Matches whole lower-case names only and leaves out untouched on failure. "fatal" is not
// accepted.
bool parseLogPriority(const std::string& name, LogPriority& out) {
    static const std::pair<const char*, LogPriority> names[] = {
        {"verbose", LogPriority::Verbose}, {"debug", LogPriority::Debug}, {"info", LogPriority::Info},
        {"warn", LogPriority::Warn},       {"error", LogPriority::Error},
    };
    for (const auto& [text, p] : names)
        if (name == text) {
            out = p;
            return true;
        }
    return false;
}

void setAssertHandler(AssertHandler h) { handler() = std::move(h); }

unsigned assertionCount() { return g_assertions; }

// With a handler the call returns and the program goes on past the failed check; without one, it
// aborts unless NDEBUG is defined. The handler receives msg as given, even when null.
void assertFailed(const char* msg, const char* file, int line) {
    ++g_assertions;
    log(LogPriority::Error, "skyrend", "Assert failed: %s", msg ? msg : "");
    if (handler()) {
        handler()(msg, file, line);
        return;
    }
#ifndef NDEBUG
    log(LogPriority::Fatal, "skyrend", "%s function:%s line:%d", file, "assert", line);
    std::abort();
#endif
}

}  // namespace sky
