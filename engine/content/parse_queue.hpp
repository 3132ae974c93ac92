#pragma once
// Content files parsed beside the main thread. A few workers take the files in the order they wait in; when the
// main thread needs one that no worker has begun, it parses it itself rather than wait for its turn. Given a
// finder, a worker reads those of the templates a file names and queues them ahead of the files waiting (those its
// text names before it parses the file, the rest after), so that a template's own templates are parsed before the
// main thread asks for them: it builds a tree of templates depth first. The asset files its components name by
// path it queues after the files waiting, so that a level read ahead during the run before has its clips and
// materials parsed by its first build. Private to the content loader.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <set>
#include <thread>
#include <vector>

#include "engine/content/content_node.hpp"

namespace Engine::Content {

/// A parsed file with the templates its entries name (under `template:` or `extends:`), in the written order,
/// each once: what building it will ask for next.
struct ParsedFile {
    Node node;
    std::vector<std::string> templates;
};

/// Parses a file's text, already read, and lists its templates; touches nothing else, so any thread may call it.
ParsedFile ParseAhead(const std::string& text, const std::string& shownName);
/// Lists the templates that a parsed file's entries name.
std::vector<std::string> TemplatesNamed(const Node& file);
/// The values in a parsed file's components written as a resource path with a folder (`Fight/Clips/Jab`), in the
/// written order, each once: the assets that building its objects will load, as far as their names tell without
/// the components' types. Some may be no file at all.
std::vector<std::string> AssetsNamed(const Node& file);
/// The templates a file's text names under `template:` or `extends:`, found without parsing it, in the written
/// order, each once: a guess good enough to begin them while the file itself is parsed (a level of a quarter of a
/// megabyte extends another of a hundred kilobytes), which TemplatesNamed then completes.
std::vector<std::string> TemplatesWritten(std::string_view text);

/// Where a template's file is: its key in the queue, the file, and the name its faults show.
struct FileAhead {
    std::string key;
    std::filesystem::path file;
    std::string shownName;
};
/// Finds a template's file by its name; called on the workers, so it touches nothing shared. None: no such file.
using TemplateFinder = std::function<std::optional<FileAhead>(const std::string& name)>;

class ParseQueue {
public:
    explicit ParseQueue(int workers) : workerCount_(workers) {}
    /// Stops the workers, as Stop does.
    ~ParseQueue();
    ParseQueue(const ParseQueue&) = delete;
    ParseQueue& operator=(const ParseQueue&) = delete;

    /// Queues a file's text under `key`, after those waiting. A key already queued, being parsed or taken is left
    /// alone.
    void Add(const std::string& key, std::string text, std::string shownName);
    /// Moves those of `keys` that no worker has begun before every other file waiting, in the order given: the
    /// templates of a file the main thread has just taken are what it builds next.
    void Hurry(const std::vector<std::string>& keys);
    /// The keys no worker has begun, in the order the workers will take them.
    std::vector<std::string> Waiting() const;
    bool Has(std::string_view key) const;
    /// The file added under `key`, parsed here when no worker has begun it, and forgotten by the queue; none when
    /// it was never added. A wrong file throws its ContentError here.
    std::optional<ParsedFile> Take(std::string_view key);
    /// Forgets every file added and taken; a worker's file being parsed is thrown away when done, and the files it
    /// names are not queued.
    void Clear();
    /// How the workers find the files of the templates a parsed file names; none: they queue nothing themselves.
    /// Files queued before are not followed with it.
    void Follow(TemplateFinder finder);
    /// Waits until the workers have parsed every file waiting and queued what those name; at once when they are
    /// stopped.
    void WaitIdle();
    /// Lets each worker finish the file it is on and joins them all. Files still waiting, and those added later,
    /// are parsed by whoever takes them: no worker starts again.
    void Stop();

private:
    struct Job {
        std::string key;
        std::string text;
        std::string shownName;
        std::promise<ParsedFile> result;
        uint64_t generation = 0;  ///< Of the finder and the keys taken when it was added.
    };

    /// Queues the file at `at` among those waiting (at most their count), and returns whether it was queued.
    bool AddLocked(const std::string& key, std::string text, std::string shownName, size_t at);
    void Work();
    /// Queues the files of the templates a worker's file names that nothing has queued or taken yet, before the
    /// files waiting: the main thread builds a template's own templates before the next entry of the file around it.
    /// `last`: after the files waiting instead.
    void QueueNamed(const std::vector<std::string>& names, uint64_t generation, bool last = false);

    const int workerCount_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    int busy_ = 0;  ///< Workers on a file, or queueing what it names.
    std::deque<std::unique_ptr<Job>> waiting_;
    std::map<std::string, std::future<ParsedFile>, std::less<>> results_;  ///< Of the waiting and those begun.
    std::set<std::string, std::less<>> taken_;  ///< Since the last Clear: the main thread has them, or parsed them.
    TemplateFinder finder_;
    uint64_t generation_ = 0;  ///< Moves on with every Clear and Follow.
    std::vector<std::thread> workers_;  ///< Started with the first file.
    bool stopped_ = false;
};

}  // namespace Engine::Content
