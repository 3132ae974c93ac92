#pragma once
// The settings store: integers, floats and strings under string keys, read from memory. What a frame wrote is
// committed in one transaction at the frame's end, off the frame's critical path, so a purchase is never half
// stored. An unreadable store is set aside and the game starts fresh; a failed commit keeps what was stored and
// is tried again. The file's log stays within a small bound of the file's own size, so that a nearly full disk
// costs at most the frames written while it was full. A key whose stored value is of a type the store does not
// write (a blob, a null) is present, reads as the fallback and is kept until it is written or deleted.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

class Store {
public:
    /// Opens (or creates) the store in `file`. Until then the store lives in memory only.
    static void Open(const std::filesystem::path& file);
    /// Commits what is pending, waits for it, and closes.
    static void Close();

    static int GetInt(std::string_view key, int fallback = 0);
    static float GetFloat(std::string_view key, float fallback = 0);
    static std::string GetString(std::string_view key, std::string_view fallback = {});
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    /// Changes whenever values may change other than by a write of a key: a key deleted, every key deleted, a file
    /// opened, the store reset. What caches a stored value reads it again once this has moved.
    static uint64_t Generation();

    /// Hands what this frame wrote to the writer thread as one transaction. Driven by the loop.
    static void Commit();
    /// Commits and waits until it is on disk (or has failed).
    static void Flush();
    /// Every key with its value as text, for reports.
    static std::vector<std::pair<std::string, std::string>> Snapshot();
    /// Closes, then forgets every value and every change not yet written: the store a process starts with, in
    /// memory and with nothing to write when a file opens. For tests that share one process.
    static void Reset();
};

}  // namespace Engine
