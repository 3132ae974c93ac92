#include "engine/core/errors.hpp"

#include <atomic>
#include <stdexcept>
#include <string>

#include "engine/core/console.hpp"

namespace Engine {
namespace {

std::atomic<uint64_t> uncaught{0};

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

void ReportUncaught(std::string_view where, std::exception_ptr error) {
    uncaught.fetch_add(1, std::memory_order_relaxed);
    Console::Write(LogType::Exception, fmt::format("Uncaught exception in {}: {}", where, WhatOf(error)));
}

uint64_t UncaughtCount() {
    return uncaught.load(std::memory_order_relaxed);
}

}  // namespace Engine
