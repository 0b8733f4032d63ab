/*
 * Records SIGINT or SIGTERM in g_caught while a StopSignals object lives, so the run can poll
 * caught(), shut down in order and then call passOn to end by the same signal. The destructor puts
 * back the handlers it replaced.
 */
#include "engine/platform/StopSignals.h"

#include <cstdio>

namespace sky {
namespace {

constexpr int kSignals[2] = {SIGINT, SIGTERM};
volatile std::sig_atomic_t g_caught = 0;

extern "C" void noteStop(int signal) { g_caught = signal; }

}  // namespace

StopSignals::StopSignals() {
    g_caught = 0;
    for (int i = 0; i < 2; ++i) {
        struct sigaction current {};
        // A signal the parent set to be ignored, as nohup-style launchers do, stays ignored.
        if (sigaction(kSignals[i], nullptr, &current) != 0 || current.sa_handler == SIG_IGN) continue;
        struct sigaction action {};
        action.sa_handler = noteStop;
        sigemptyset(&action.sa_mask);
        _taken[i] = sigaction(kSignals[i], &action, &_previous[i]) == 0;
    }
}

StopSignals::~StopSignals() {
    for (int i = 0; i < 2; ++i)
        if (_taken[i]) sigaction(kSignals[i], &_previous[i], nullptr);
}

int StopSignals::caught() { return g_caught; }

const char* StopSignals::name(int signal) { return signal == SIGINT ? "SIGINT" : "SIGTERM"; }

void StopSignals::passOn() {
    const int signal = g_caught;
    if (signal == 0) return;
    // The default action ends the process without flushing stdio buffers.
    std::fflush(nullptr);
    struct sigaction plain {};
    plain.sa_handler = SIG_DFL;
    sigemptyset(&plain.sa_mask);
    sigaction(signal, &plain, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    // A blocked signal would only stay pending after raise.
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    std::raise(signal);
}

}  // namespace sky
