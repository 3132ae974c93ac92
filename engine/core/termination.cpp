#include "engine/core/termination.hpp"

#include <signal.h>

#include <array>
#include <atomic>

namespace Engine {
namespace {

std::atomic<int> caught{0};
std::array<std::atomic<pid_t>, 64> children{};  ///< 0: a free place. Read by the handler, so no locks.

void Note(int signal) {
    caught.store(signal);
    for (const auto& child : children) {
        if (const pid_t pid = child.load(); pid > 0) {
            ::kill(pid, signal);
        }
    }
}

}  // namespace

void Termination::Catch() {
    struct sigaction action{};
    action.sa_handler = &Note;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;  // A wait for a child goes on until the child, told too, has ended.
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        ::sigaction(signal, &action, nullptr);
    }
}

int Termination::Caught() {
    return caught.load();
}

int Termination::ExitStatus() {
    return 128 + caught.load();
}

void Termination::Watch(pid_t child) {
    Catch();
    for (auto& place : children) {
        pid_t free = 0;
        if (place.compare_exchange_strong(free, child)) {
            break;
        }
    }
    if (const int signal = caught.load(); signal != 0) {
        ::kill(child, signal);  // Asked to end while the child was being started.
    }
}

void Termination::Forget(pid_t child) {
    for (auto& place : children) {
        pid_t known = child;
        if (place.compare_exchange_strong(known, 0)) {
            return;
        }
    }
}

}  // namespace Engine
