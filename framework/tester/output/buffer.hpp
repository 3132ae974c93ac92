#pragma once
// The console's message record, the message list that drops its oldest entries a chunk at a time, and the
// fixed ring that the FPS graph's samples live in too.

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/console.hpp"

namespace Vantorel::TesterGUI::Output {

/// One captured message. Kinds: 0 error, 1 assert, 2 warning, 3 log, 4 exception.
class ConsoleMessage {
public:
    ConsoleMessage() = default;
    ConsoleMessage(std::string text, std::string trace, int32_t kind)
        : message(std::move(text)), stackTrace(std::move(trace)), type(kind) {}
    std::string message;
    std::string stackTrace;  ///< Always empty: the console keeps no stack traces.
    int32_t type = 3;
    int32_t sequenceNumber = 0;
};

/// A list with a soft limit: past `capacity` + `removeOverlap` entries the oldest `removeOverlap` go at once, and
/// "List cleared" is logged (that notice comes back through the console as a message of its own).
template <class T>
class LimitedList {
public:
    LimitedList(int32_t capacityLimit, int32_t overlap) : capacity(capacityLimit), removeOverlap(overlap) {}

    int32_t capacity;       ///< 0 or less: unbounded.
    int32_t removeOverlap;  ///< Dropped at a time; at least one entry goes, so the list cannot grow without end.
    std::vector<T> list;

    size_t Count() const { return list.size(); }
    void Clear() { list.clear(); }
    void Add(T item) {
        list.push_back(std::move(item));
        if (capacity > 0 && static_cast<int64_t>(list.size()) > static_cast<int64_t>(capacity) + removeOverlap) {
            const auto drop = static_cast<size_t>(std::max(1, removeOverlap));
            list.erase(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(std::min(drop, list.size())));
            // The notice comes back into Add; while it is being handled no second notice is written, so a
            // chunk of 0 or 1 cannot recurse without end.
            if (!announcing_) {
                announcing_ = true;
                Engine::Console::Info("List cleared");
                announcing_ = false;
            }
        }
    }

private:
    inline static thread_local bool announcing_ = false;
};

class MessageList : public LimitedList<ConsoleMessage> {
public:
    MessageList(int32_t capacityLimit, int32_t overlap) : LimitedList(capacityLimit, overlap) {}
    /// An unbounded list of one log message per line, numbered from 1.
    explicit MessageList(const std::vector<std::string>& lines) : LimitedList(0, 0) {
        int32_t number = 0;
        for (const auto& line : lines) {
            ConsoleMessage message(line, "", 3);
            message.sequenceNumber = ++number;
            list.push_back(std::move(message));
        }
    }
};

/// A fixed ring that keeps the last `length` values; index 0 is the oldest kept.
template <class T>
class Buffer {
public:
    explicit Buffer(int32_t size) : length(std::max(1, size)), buffer(static_cast<size_t>(length)) {}
    virtual ~Buffer() = default;

    int32_t length;
    std::vector<T> buffer;
    int32_t writeIndex = 0;
    int32_t totalSamples = 0;
    T lastAddeValue{};

    void Add(T value) {
        buffer[static_cast<size_t>(writeIndex)] = value;
        lastAddeValue = std::move(value);
        writeIndex = (writeIndex + 1) % length;
        ++totalSamples;
    }
    int32_t Count() const { return std::min(totalSamples, length); }
    const T& operator[](int32_t i) const {
        const int32_t slot = totalSamples > length ? (i + writeIndex) % length : ((i % length) + length) % length;
        return buffer[static_cast<size_t>(slot)];
    }
    void Clear() {
        writeIndex = 0;
        totalSamples = 0;
    }
    bool IsFixedSize() const { return true; }
    bool IsReadOnly() const { return true; }
    bool IsSynchronized() const { return false; }

    /// The list operations a ring does not offer.
    [[noreturn]] void AddObject(const void*) {
        throw std::logic_error("Please use a typed Add (this overload takes an object and is not implemented)");
    }
    [[noreturn]] void Insert(int32_t, const T&) { throw std::logic_error("not implemented"); }
    [[noreturn]] void Remove(const T&) { throw std::logic_error("not implemented"); }
    [[noreturn]] void RemoveAt(int32_t) { throw std::logic_error("not implemented"); }
    [[noreturn]] bool Contains(const T&) const { throw std::logic_error("not implemented"); }
    [[noreturn]] int32_t IndexOf(const T&) const { throw std::logic_error("not implemented"); }

    /// Walks the values from the oldest to the newest.
    class BufferEnumerator {
    public:
        BufferEnumerator(const Buffer& b, int32_t position) : buffer_(&b), position_(position) {}
        const T& operator*() const { return (*buffer_)[position_]; }
        BufferEnumerator& operator++() {
            ++position_;
            return *this;
        }
        bool operator!=(const BufferEnumerator& other) const { return position_ != other.position_; }

    private:
        const Buffer* buffer_;
        int32_t position_;
    };
    BufferEnumerator begin() const { return {*this, 0}; }
    BufferEnumerator end() const { return {*this, Count()}; }
};

class MessageBuffer : public Buffer<ConsoleMessage> {
public:
    explicit MessageBuffer(int32_t size) : Buffer(size) {}
};

}  // namespace Vantorel::TesterGUI::Output
