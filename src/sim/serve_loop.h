#pragma once

// What the simulator's servers (pseudo-terminal, TCP) share: the steady
// clock they time the line with and the stop signals. POSIX only.

#include <signal.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <ctime>
#include <stdexcept>
#include <string>

namespace zrk::sim::serve {

// A signal handler can reach nothing but static storage.
inline volatile std::sig_atomic_t stopSignal = 0;

inline void onStopSignal(int) { stopSignal = 1; }

inline double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

[[noreturn]] inline void failSystem(const std::string& what) {
    throw std::runtime_error(what + ": " + std::strerror(errno));
}

inline timespec toTimespec(double seconds) {
    if (seconds < 0) seconds = 0;
    timespec result{};
    result.tv_sec = static_cast<time_t>(seconds);
    result.tv_nsec = static_cast<long>((seconds - static_cast<double>(result.tv_sec)) * 1e9);
    return result;
}

// Blocks SIGINT and SIGTERM outside pselect so a signal can only land while
// the loop sleeps, never between its flag test and the sleep.
class StopSignals {
public:
    StopSignals() {
        sigset_t stopSet;
        sigemptyset(&stopSet);
        sigaddset(&stopSet, SIGINT);
        sigaddset(&stopSet, SIGTERM);
        sigprocmask(SIG_BLOCK, &stopSet, &previousMask_);
        struct sigaction action {};
        action.sa_handler = onStopSignal;
        sigemptyset(&action.sa_mask);
        sigaction(SIGINT, &action, &previousInt_);
        sigaction(SIGTERM, &action, &previousTerm_);
        waitMask_ = previousMask_;
        sigdelset(&waitMask_, SIGINT);
        sigdelset(&waitMask_, SIGTERM);
    }
    ~StopSignals() {
        sigaction(SIGINT, &previousInt_, nullptr);
        sigaction(SIGTERM, &previousTerm_, nullptr);
        sigprocmask(SIG_SETMASK, &previousMask_, nullptr);
    }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    const sigset_t* waitMask() const { return &waitMask_; }

private:
    sigset_t previousMask_{};
    sigset_t waitMask_{};
    struct sigaction previousInt_ {};
    struct sigaction previousTerm_ {};
};

}  // namespace zrk::sim::serve
