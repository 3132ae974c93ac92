/*
 * Parses content files on worker threads before they are asked for, and queues the further files
 * that each one names. A file enters through Add, waits in waiting_ with its future in results_,
 * and is handed out once by Take, which parses it on the calling thread if no worker has begun it.
 * One mutex guards the shared state and is released while files are read and parsed. A generation
 * number, raised by Clear and Follow, keeps jobs queued earlier from adding the files they name.
 */
#include "engine/content/parse_queue.hpp"

#include <algorithm>
#include <exception>
#include <fstream>
#include <iterator>
#include <sstream>
#include <utility>

namespace Engine::Content {

namespace {

// Walks the whole tree and keeps names in order of first appearance. A template key whose value is
// not a scalar is descended into like any other node.
void CollectTemplates(const Node& node, std::vector<std::string>& names) {
    for (size_t i = 0; i < node.items.size(); ++i) {
        const Node& item = node.items[i];
        // IsMap comes first so that Key(i) is asked only of maps.
        const bool named = node.IsMap() && item.IsScalar() && (node.Key(i) == "template" || node.Key(i) == "extends");
        if (!named) {
            CollectTemplates(item, names);
        } else if (std::find(names.begin(), names.end(), item.scalar) == names.end()) {
            names.push_back(item.scalar);
        }
    }
}

/// The values under a component's fields written as a resource path with its folder (`Fight/Clips/Jab`):
/// the assets an object's build will load by name, found without knowing the component's types.
void CollectAssetPaths(const Node& node, std::vector<std::string>& names) {
    if (node.IsScalar()) {
        const std::string_view value = node.scalar.str();
        // `Fight/Clips/Jab` passes; `Jab` has no slash, and `and/or more` is dropped for its
        // space.
        if (value.find('/') != std::string_view::npos && value.find_first_of(" \t\n:#") == std::string_view::npos &&
            std::find(names.begin(), names.end(), node.scalar) == names.end()) {
            names.push_back(node.scalar);
        }
        return;
    }
    for (const Node& item : node.items) {
        CollectAssetPaths(item, names);
    }
}

// Looks for `components` keys at any depth; everything below one goes to CollectAssetPaths, so a
// template written there as a path is collected too.
void CollectComponentAssets(const Node& node, std::vector<std::string>& names) {
    for (size_t i = 0; i < node.items.size(); ++i) {
        const Node& item = node.items[i];
        if (node.IsMap() && node.Key(i) == "components") {
            CollectAssetPaths(item, names);
        } else {
            CollectComponentAssets(item, names);
        }
    }
}

}  // namespace

std::vector<std::string> AssetsNamed(const Node& file) {
    std::vector<std::string> names;
    CollectComponentAssets(file, names);
    return names;
}

std::vector<std::string> TemplatesNamed(const Node& file) {
    std::vector<std::string> names;
    CollectTemplates(file, names);
    return names;
}

// Guesses the templates from raw text, without a parse, so that they can be queued before the
// parse ends. A wrong guess costs little: a name the finder doesn't resolve is skipped, and Work
// queues what was missed once the tree is known.
std::vector<std::string> TemplatesWritten(std::string_view text) {
    constexpr std::string_view kTemplate = "template:";
    constexpr std::string_view kExtends = "extends:";
    std::vector<std::string> names;
    size_t from = 0;
    while (true) {
        const size_t templateAt = text.find(kTemplate, from);
        const size_t extendsAt = text.find(kExtends, from);
        // npos is the largest size_t, so min picks whichever key is found and gives npos only when
        // neither is.
        const size_t at = std::min(templateAt, extendsAt);
        if (at == std::string_view::npos) {
            return names;
        }
        // Moved past the key before any continue, so each round makes progress.
        from = at + (at == templateAt ? kTemplate.size() : kExtends.size());
        const char before = at == 0 ? '\n' : text[at - 1];
        if (before != '\n' && before != ' ' && before != '\t' && before != '{' && before != ',') {
            continue;  // Part of a longer key or of a value.
        }
        // In `{template: Fight/Jab, x: 1}` the key starts at 1 and from is 10; the value ends at
        // the comma and trims to `Fight/Jab`.
        const size_t end = text.find_first_of("\n,}#", from);
        const std::string_view value = text.substr(from, end == std::string_view::npos ? end : end - from);
        const size_t first = value.find_first_not_of(" \t\r\"'");
        if (first == std::string_view::npos) {
            continue;  // Written on the lines below, or not at all: the parse tells.
        }
        const size_t last = value.find_last_not_of(" \t\r\"'");
        std::string name(value.substr(first, last - first + 1));
        if (std::find(names.begin(), names.end(), name) == names.end()) {
            names.push_back(std::move(name));
        }
    }
}

ParsedFile ParseAhead(const std::string& text, const std::string& shownName) {
    ParsedFile parsed{ParseText(text, shownName), {}};
    parsed.templates = TemplatesNamed(parsed.node);
    return parsed;
}

ParseQueue::~ParseQueue() {
    Stop();
}

// Jobs already begun are finished; those still waiting stay queued, and Take can parse them. A
// second call finds no workers to join, so the destructor may follow an explicit Stop.
void ParseQueue::Stop() {
    std::vector<std::thread> workers;
    {
        const std::lock_guard lock(mutex_);
        stopped_ = true;
        // Swapped out so that the joins run without the mutex, which workers need in order to
        // finish.
        workers.swap(workers_);
    }
    wake_.notify_all();
    for (std::thread& worker : workers) {
        worker.join();
    }
}

void ParseQueue::Add(const std::string& key, std::string text, std::string shownName) {
    bool added = false;
    {
        const std::lock_guard lock(mutex_);
        added = AddLocked(key, std::move(text), std::move(shownName), waiting_.size());
    }
    if (added) {
        wake_.notify_one();
    }
}

// The caller must hold mutex_. Returns false for a key that is queued, parsed or already taken,
// which also ends the chain when templates name each other in a circle.
bool ParseQueue::AddLocked(const std::string& key, std::string text, std::string shownName, size_t at) {
    if (results_.contains(key) || taken_.contains(key)) {
        return false;
    }
    auto job = std::make_unique<Job>(Job{key, std::move(text), std::move(shownName), {}, generation_});
    results_.emplace(key, job->result.get_future());
    waiting_.insert(waiting_.begin() + static_cast<std::ptrdiff_t>(std::min(at, waiting_.size())), std::move(job));
    // Workers start with the first job added, not before. After Stop none are started.
    while (!stopped_ && static_cast<int>(workers_.size()) < workerCount_) {
        workers_.emplace_back(&ParseQueue::Work, this);
    }
    return true;
}

// Moves the given keys to the front in the order given, skipping those not waiting. With a, b, c,
// d waiting, hurrying d then b gives d, b, a, c.
void ParseQueue::Hurry(const std::vector<std::string>& keys) {
    const std::lock_guard lock(mutex_);
    auto front = waiting_.begin();
    for (const std::string& key : keys) {
        const auto found = std::find_if(front, waiting_.end(), [&](const auto& job) { return job->key == key; });
        if (found != waiting_.end()) {
            std::rotate(front, found, found + 1);
            ++front;
        }
    }
}

std::vector<std::string> ParseQueue::Waiting() const {
    const std::lock_guard lock(mutex_);
    std::vector<std::string> keys;
    for (const auto& job : waiting_) {
        keys.push_back(job->key);
    }
    return keys;
}

// True from Add until Take or Clear, whether or not the parse has finished or succeeded.
bool ParseQueue::Has(std::string_view key) const {
    const std::lock_guard lock(mutex_);
    return results_.find(key) != results_.end();
}

std::optional<ParsedFile> ParseQueue::Take(std::string_view key) {
    std::unique_lock lock(mutex_);
    // Marked even when nothing was queued, so that no worker later reads a file the caller has
    // already asked for.
    taken_.emplace(key);
    const auto found = results_.find(key);
    if (found == results_.end()) {
        return std::nullopt;
    }
    std::future<ParsedFile> result = std::move(found->second);
    results_.erase(found);
    const auto queued = std::find_if(waiting_.begin(), waiting_.end(), [&](const auto& job) { return job->key == key; });
    if (queued != waiting_.end()) {
        const std::unique_ptr<Job> job = std::move(*queued);
        waiting_.erase(queued);
        lock.unlock();
        return ParseAhead(job->text, job->shownName);
    }
    // The worker locks the mutex in QueueNamed before it sets the result, so waiting here with the
    // lock held would deadlock. A parse error is rethrown by get.
    lock.unlock();
    return result.get();
}

// A job being parsed runs on, but its result is dropped. Emptying taken_ lets the same keys be
// added again.
void ParseQueue::Clear() {
    const std::lock_guard lock(mutex_);
    waiting_.clear();
    results_.clear();
    taken_.clear();
    ++generation_;
}

void ParseQueue::Follow(TemplateFinder finder) {
    const std::lock_guard lock(mutex_);
    finder_ = std::move(finder);
    // Jobs already queued are still parsed and can be taken, but no longer queue the files they
    // name.
    ++generation_;
}

void ParseQueue::Work() {
    while (true) {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return stopped_ || !waiting_.empty(); });
        if (stopped_) {
            return;
        }
        const std::unique_ptr<Job> job = std::move(waiting_.front());
        waiting_.pop_front();
        // Counted until the named files are queued too, so WaitIdle can't return between a parse
        // and the files that follow from it.
        ++busy_;
        lock.unlock();
        // The templates the text names are begun by the other workers while this one parses it; those the guess
        // missed follow the parse.
        const std::vector<std::string> written = TemplatesWritten(job->text);
        if (!written.empty()) {
            QueueNamed(written, job->generation);
        }
        std::vector<std::string> named;
        std::vector<std::string> assets;
        try {
            ParsedFile parsed = ParseAhead(job->text, job->shownName);
            std::copy_if(parsed.templates.begin(), parsed.templates.end(), std::back_inserter(named),
                         [&](const std::string& name) {
                             return std::find(written.begin(), written.end(), name) == written.end();
                         });
            // Both name lists are gathered before set_value, which moves the tree away.
            assets = AssetsNamed(parsed.node);
            job->result.set_value(std::move(parsed));
        } catch (...) {
            job->result.set_exception(std::current_exception());
        }
        if (!named.empty()) {
            QueueNamed(named, job->generation);
        }
        // The assets its components name are loaded as its objects are built, after every template: they wait
        // behind the files queued, and a name that is no file is passed over.
        if (!assets.empty()) {
            QueueNamed(assets, job->generation, true);
        }
        lock.lock();
        if (--busy_ == 0 && waiting_.empty()) {
            idle_.notify_all();
        }
    }
}

// Jobs left waiting don't hold this up once the queue is stopped or has no workers, since nothing
// would begin them.
void ParseQueue::WaitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return busy_ == 0 && (waiting_.empty() || stopped_ || workers_.empty()); });
}

void ParseQueue::QueueNamed(const std::vector<std::string>& names, uint64_t generation, bool last) {
    TemplateFinder finder;
    {
        const std::lock_guard lock(mutex_);
        if (generation != generation_ || !finder_) {
            return;  // Cleared, or found in other folders, since the file was added.
        }
        // Copied so that the finder runs without the lock; several workers may call it at once.
        finder = finder_;
    }
    std::string before;  // The last one queued here: the next goes after it while no worker has begun it.
    for (const std::string& name : names) {
        const std::optional<FileAhead> ahead = finder(name);
        if (!ahead) {
            continue;
        }
        {
            const std::lock_guard lock(mutex_);
            // Only saves reading the file; AddLocked checks again, as another worker may queue the
            // key meanwhile.
            if (results_.contains(ahead->key) || taken_.contains(ahead->key)) {
                continue;
            }
        }
        std::ifstream stream(ahead->file, std::ios::binary);
        if (!stream) {
            continue;  // The main thread reports it where the template is used.
        }
        std::stringstream text;
        text << stream.rdbuf();
        bool added = false;
        {
            const std::lock_guard lock(mutex_);
            const auto after =
                std::find_if(waiting_.begin(), waiting_.end(), [&](const auto& job) { return job->key == before; });
            // With x, y waiting, the names A, B give A, B, x, y. If a worker has already begun A,
            // B goes to the front.
            const size_t at = last          ? waiting_.size()
                              : after == waiting_.end() ? 0
                                                        : static_cast<size_t>(after - waiting_.begin()) + 1;
            // The generation is compared again because Clear or Follow may have run during the
            // read.
            added = generation == generation_ && AddLocked(ahead->key, text.str(), ahead->shownName, at);
        }
        if (added) {
            before = ahead->key;
            wake_.notify_one();
        }
    }
}

}  // namespace Engine::Content
