#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <optional>
#include <thread>

namespace lw::test {

// Runs `work` in a child process and kills it (SIGKILL) `delay` after the child has started.
// Returns true when the child had ended by itself with `work` returning true, false when it was
// killed or `work` failed, nullopt when no child could be started. Test assertions belong in the
// parent.
inline std::optional<bool> runKilledAfter(const std::function<bool()>& work,
                                          std::chrono::microseconds delay) {
    int ready[2];
    if (::pipe(ready) != 0) {
        return std::nullopt;
    }
    const pid_t child = ::fork();
    if (child < 0) {
        return std::nullopt;
    }
    if (child == 0) {
        ::close(ready[0]);
        const char go = 1;
        const bool told = ::write(ready[1], &go, 1) == 1;
        bool done = false;
        try {
            done = work();
        } catch (...) {
        }
        ::_exit(done && told ? 0 : 1);
    }
    ::close(ready[1]);
    char go = 0;
    const bool started = ::read(ready[0], &go, 1) == 1;
    ::close(ready[0]);
    if (started) {
        std::this_thread::sleep_for(delay);
    }
    ::kill(child, SIGKILL);
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !started) {
        return std::nullopt;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace lw::test
