/*
 * Turns an exception that left a guarded call into text and decides where it goes. The innermost
 * CatchGuardedCalls on the thread gets it; without one it is counted and logged. These objects
 * form a per-thread chain through outer_, so they must be destroyed in reverse order of
 * construction, on the thread that made them.
 */
#include "engine/core/errors.hpp"

#include <atomic>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/core/caught_errors.hpp"
#include "engine/core/console.hpp"

namespace Engine {
namespace {

std::atomic<uint64_t> uncaught{0};
thread_local CatchGuardedCalls* catcher = nullptr;

// Rethrowing is the way to learn the type behind an exception_ptr; the last handler keeps unknown
// types from escaping.
std::string WhatOf(const std::exception_ptr& error) {
    if (!error) {
        return "no exception";
    }
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (const std::string& text) {
        return text;
    } catch (const char* text) {
        return text ? text : "a null message";
    } catch (...) {
        return "an exception of unknown type";
    }
}

}  // namespace

CatchGuardedCalls::CatchGuardedCalls(Handler handler) : handler_(std::move(handler)), outer_(catcher) {
    catcher = this;
}

CatchGuardedCalls::~CatchGuardedCalls() {
    catcher = outer_;
}

CatchGuardedCalls* CatchGuardedCalls::Current() {
    return catcher;
}

void CatchGuardedCalls::Catch(std::string_view message) {
    CatchGuardedCalls* const self = catcher;
    catcher = outer_;  // A failure of the handler itself goes outwards, never back here.
    try {
        if (handler_) {
            handler_(message);
        }
    } catch (...) {
        catcher = self;
        throw;
    }
    catcher = self;
}

void ReportUncaught(std::string_view where, std::exception_ptr error) {
    if (auto* current = CatchGuardedCalls::Current()) {
        current->Catch(WhatOf(error));
        // A failure handed to a catcher is neither counted nor logged here.
        return;
    }
    uncaught.fetch_add(1, std::memory_order_relaxed);
    Console::Write(LogType::Exception, fmt::format("Uncaught exception in {}: {}", where, WhatOf(error)));
}

uint64_t UncaughtCount() {
    return uncaught.load(std::memory_order_relaxed);
}

void ResetUncaughtCount() {
    uncaught.store(0, std::memory_order_relaxed);
}

}  // namespace Engine
