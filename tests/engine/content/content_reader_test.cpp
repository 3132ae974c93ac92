// The content reader builds its nodes from the parser's events. The YAML library's own tree, converted node by
// node, is the reference: every shipped file and the awkward corners of the language must read the same.

#include <gtest/gtest.h>
#include <malloc.h>
#include <unistd.h>
#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/content/content_node.hpp"
#include "engine/content/parse_queue.hpp"

namespace {

namespace fs = std::filesystem;
using Engine::ContentError;
using Engine::Content::Node;

/// The library's tree, taken over as the content loader once did it.
Node Reference(const YAML::Node& yaml, const std::string* file, int fallbackLine) {
    Node node;
    node.file = file;
    node.line = yaml.Mark().line >= 0 ? yaml.Mark().line + 1 : fallbackLine;
    if (yaml.IsScalar()) {
        node.kind = Node::Kind::Scalar;
        node.scalar = yaml.Scalar();
    } else if (yaml.IsSequence()) {
        node.kind = Node::Kind::List;
        for (const auto& item : yaml) {
            node.items.push_back(Reference(item, file, node.line));
        }
    } else if (yaml.IsMap()) {
        node.kind = Node::Kind::Map;
        for (const auto& entry : yaml) {
            const int keyLine = entry.first.Mark().line + 1;
            if (!entry.first.IsScalar()) {
                throw ContentError(*file, keyLine, "a key must be a plain name");
            }
            if (node.Find(entry.first.Scalar())) {
                throw ContentError(*file, keyLine, "'" + entry.first.Scalar() + "' is given twice");
            }
            node.items.push_back(Reference(entry.second, file, keyLine));
            node.items.back().key = entry.first.Scalar();
        }
    }
    return node;
}

/// The reference reading of a file, or its error's text.
std::string ReferenceOf(const fs::path& path, const std::string& shown, Node& into) {
    std::ifstream stream(path, std::ios::binary);
    std::stringstream text;
    text << stream.rdbuf();
    try {
        into = Reference(YAML::Load(text.str()), Engine::Content::FileName(shown), 1);
    } catch (const YAML::Exception& error) {
        return ContentError(shown, error.mark.line >= 0 ? error.mark.line + 1 : 1, error.msg).what();
    } catch (const ContentError& error) {
        return error.what();
    }
    return {};
}

void ExpectSame(const Node& got, const Node& want, const std::string& where) {
    SCOPED_TRACE(where + " (line " + std::to_string(want.line) + ")");
    ASSERT_EQ(static_cast<int>(got.kind), static_cast<int>(want.kind));
    EXPECT_EQ(got.line, want.line);
    ASSERT_TRUE(got.file && want.file);
    EXPECT_EQ(*got.file, *want.file);
    EXPECT_EQ(got.scalar, want.scalar);
    EXPECT_EQ(got.key, want.key);
    ASSERT_EQ(got.items.size(), want.items.size());
    for (size_t i = 0; i < want.items.size(); ++i) {
        ExpectSame(got.items[i], want.items[i], where + "/" + (want.IsMap() ? want.Key(i).str() : std::to_string(i)));
    }
}

/// Reads the file both ways: the same tree, or the same error.
void ExpectReadAsReference(const fs::path& path, const std::string& shown) {
    Node want;
    const std::string wantError = ReferenceOf(path, shown, want);
    try {
        const Node got = Engine::Content::ParseFile(path, shown);
        EXPECT_EQ(wantError, "") << "read without the error";
        if (wantError.empty()) {
            ExpectSame(got, want, shown);
        }
    } catch (const ContentError& error) {
        EXPECT_EQ(error.what(), wantError);
    }
}

TEST(ContentReader, EveryShippedFileReadsAsTheLibrarysTree) {
    const fs::path content = fs::path(VANTOREL_SOURCE_DIR) / "content";
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(content)) {
        if (entry.is_regular_file() && entry.path().extension() == ".yaml") {
            ExpectReadAsReference(entry.path(), entry.path().lexically_relative(content).generic_string());
            ++files;
        }
    }
    EXPECT_GT(files, 100);
}

TEST(ContentReader, TheLanguagesCornersReadAsTheLibrarysTree) {
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"empty", ""},
        {"comments only", "# nothing here\n"},
        {"a bare scalar", "42\n"},
        {"values left out", "a:\nb: ~\nc: null\nd: \"null\"\ne: ''\n"},
        {"lists in lists", "- [1, [2, 3], []]\n-\n- - x\n  - y\n"},
        {"flow maps", "a: {b: 1, c: {d: [e, f]}, g: }\n"},
        {"block scalars", "text: |\n  two\n  lines\nfolded: >\n  one\n  line\nafter: 1\n"},
        {"quotes and escapes", "a: \"tab\\there\"\nb: 'it''s'\nc: \"#not a comment\"\n"},
        {"anchors and aliases", "base: &b {x: 1, y: [2]}\ncopy: *b\nitem: &i 3\nagain: *i\n"},
        {"a key given twice", "a: 1\nb: 2\na: 3\n"},
        {"a twice given key deeper in", "outer:\n  - {k: 1, k: 2}\n"},
        {"a key that is a map", "? {a: 1}\n: 2\n"},
        {"a key that is a list", "[a, b]: 1\n"},
        {"malformed", "a: [1, 2\nb: 3\n"},
        {"malformed after a twice given key", "a: 1\na: 2\nb: [\n"},
        {"tabs", "a:\n\t- 1\n"},
        {"two documents", "a: 1\n---\nb: 2\n"},
    };
    const fs::path folder = fs::temp_directory_path() / ("vantorel-reader-" + std::to_string(getpid()));
    fs::create_directories(folder);
    for (const auto& [what, text] : cases) {
        SCOPED_TRACE(what);
        const fs::path file = folder / "case.yaml";
        std::ofstream(file) << text;
        ExpectReadAsReference(file, "case.yaml");
    }
    fs::remove_all(folder);
}

TEST(ContentReader, AWrongKeyNamesItsLine) {
    const fs::path folder = fs::temp_directory_path() / ("vantorel-reader-key-" + std::to_string(getpid()));
    fs::create_directories(folder);
    std::ofstream(folder / "twice.yaml") << "name: A\nchildren:\n  - name: B\n    name: C\n";
    try {
        Engine::Content::ParseFile(folder / "twice.yaml", "twice.yaml");
        ADD_FAILURE() << "no error";
    } catch (const ContentError& error) {
        EXPECT_STREQ(error.what(), "twice.yaml:4: 'name' is given twice");
    }
    fs::remove_all(folder);
}

}  // namespace

TEST(ContentReader, AParsedFileListsTheTemplatesItsEntriesNameOnce) {
    const auto parsed = Engine::Content::ParseAhead(
        "extends: Cars/Base\n"
        "children:\n"
        "  - {template: Cars/Parts/Wheel, name: Wheel FL}\n"
        "  - {template: Cars/Parts/Wheel, name: Wheel FR}\n"
        "  - name: Cabin\n"
        "    children:\n"
        "      - template: Cars/Parts/Seat\n"
        "components:\n"
        "  - Label: {text: template}\n",
        "Cars/Van.yaml");
    EXPECT_EQ(parsed.templates, (std::vector<std::string>{"Cars/Base", "Cars/Parts/Wheel", "Cars/Parts/Seat"}));
    EXPECT_EQ(parsed.node.Find("children")->items.size(), 3u);
}

/// A level's shape: object after object under the same long keys, most values repeated, the positions not.
std::string Crates(int count) {
    std::string text = "objects:\n";
    for (int i = 0; i < count; ++i) {
        text += "  - {name: WeatheredTimberCrate, position: [0, 0.5, " + std::to_string(i) +
                "], materialOverrideName: WeatheredTimberMaterial}\n";
    }
    return text;
}

const std::string& Text(const std::string& text) {
    return text;
}

TEST(ContentReader, TheSameTextIsOneStringInEveryFileThreadAndCopy) {
    const Node here = Engine::Content::ParseText(Crates(3), "Here.yaml");
    Node there;
    std::thread([&] { there = Engine::Content::ParseText(Crates(2), "There.yaml"); }).join();
    const Node copy = here;
    const auto crate = [](const Node& file, size_t i) { return &file.Find("objects")->items.at(i); };
    for (const Node* other : {crate(here, 2), crate(there, 1), crate(copy, 0)}) {
        for (const char* key : {"name", "materialOverrideName"}) {
            SCOPED_TRACE(key);
            EXPECT_EQ(&Text(other->Find(key)->scalar), &Text(crate(here, 0)->Find(key)->scalar));
        }
    }
    const Node& material = *crate(there, 1)->Find("materialOverrideName");
    EXPECT_EQ(material.scalar, "WeatheredTimberMaterial");
    EXPECT_EQ(crate(there, 1)->Find("position")->items[2].scalar, "1") << "a text that differs stays its own";
}

TEST(ContentReader, AParsedFileHoldsLittleMoreThanItsNodes) {
    constexpr int kCrates = 4000;
    const std::string text = Crates(kCrates);
    const size_t before = mallinfo2().uordblks;
    const Node file = Engine::Content::ParseText(text, "Crates.yaml");
    const size_t held = mallinfo2().uordblks - before;
    // The file, its list, and each crate's map, name, material, position and the position's three numbers.
    constexpr size_t kNodes = 2 + 7 * kCrates;
    ASSERT_EQ(file.Find("objects")->items.size(), size_t{kCrates});
    // The texts are shared and each value holds its key: a node with its share of the lists' blocks and of the
    // distinct texts (a position's number each) comes to some 70 bytes, where one that held its own took 137.
    EXPECT_LE(held, kNodes * 96) << held / kNodes << " bytes a node";
}

TEST(ContentReader, AStoppedParseQueueHasJoinedItsWorkersAndStillGivesEveryFile) {
    const auto threads = [] {
        return std::distance(fs::directory_iterator("/proc/self/task"), fs::directory_iterator());
    };
    const auto before = threads();
    std::string crates;
    for (int i = 0; i < 2000; ++i) {
        crates += "- {name: Crate" + std::to_string(i) + ", position: [1, 2, 3]}\n";
    }
    Engine::Content::ParseQueue queue(3);
    for (int i = 0; i < 12; ++i) {
        queue.Add("file" + std::to_string(i), "# " + std::to_string(i) + "\n" + crates, "Crates.yaml");
    }
    EXPECT_EQ(threads(), before + 3);
    queue.Stop();  // The workers are still busy: some files are half parsed, most not begun.
    EXPECT_EQ(threads(), before) << "every worker has ended";
    queue.Add("late", "name: Late\n", "Late.yaml");
    EXPECT_EQ(threads(), before) << "no worker starts again";
    for (int i = 0; i < 12; ++i) {
        const auto parsed = queue.Take("file" + std::to_string(i));
        ASSERT_TRUE(parsed) << i;
        EXPECT_EQ(parsed->node.items.size(), 2000u) << i;
    }
    EXPECT_EQ(queue.Take("late")->node.Find("name")->scalar, "Late");
}

TEST(ContentReader, TheParseQueueGivesEachFileOnceAndItsFaultsWhenTaken) {
    Engine::Content::ParseQueue queue(2);
    for (int i = 0; i < 8; ++i) {
        queue.Add("file" + std::to_string(i), "name: Crate" + std::to_string(i) + "\n", "Crate.yaml");
    }
    queue.Add("file0", "name: Changed\n", "Crate.yaml");  // Already queued: the first text stands.
    queue.Add("wrong", "components:\n  - Lamp: {intensity: 1}\n  - [unclosed\n", "Wrong.yaml");
    // Taken in the reverse order, so that some are parsed by the workers and some here.
    for (int i = 7; i >= 0; --i) {
        const std::string key = "file" + std::to_string(i);
        ASSERT_TRUE(queue.Has(key));
        const auto parsed = queue.Take(key);
        ASSERT_TRUE(parsed) << key;
        EXPECT_EQ(parsed->node.Find("name")->scalar, "Crate" + std::to_string(i));
        EXPECT_FALSE(queue.Has(key)) << "taken once";
    }
    EXPECT_FALSE(queue.Take("file0"));
    EXPECT_FALSE(queue.Take("never added"));
    try {
        queue.Take("wrong");
        FAIL() << "a wrong file throws when taken";
    } catch (const ContentError& error) {
        EXPECT_NE(std::string(error.what()).find("Wrong.yaml:"), std::string::npos) << error.what();
    }
    queue.Add("left", "name: Left\n", "Left.yaml");
    queue.Clear();
    EXPECT_FALSE(queue.Has("left"));
}

// A worker that has parsed a file reads and queues the templates it names, but none that the main thread has taken
// already, and none once the queue was cleared. Stop joins a worker only when it has queued what its file names.
TEST(ContentReader, AWorkerQueuesTheTemplatesItsFileNamesUnlessTakenOrCleared) {
    const fs::path folder = fs::temp_directory_path() / ("parse-ahead-" + std::to_string(getpid()));
    fs::create_directories(folder);
    const auto write = [&](const std::string& name, const std::string& text) {
        std::ofstream(folder / (name + ".yaml")) << text;
    };
    write("Bulb", "name: Bulb\nchildren:\n  - template: Socket\n");
    write("Socket", "name: Socket\n");
    write("Mast", "name: Mast\n");
    const std::string lamp = "name: Lamp\nchildren:\n  - template: Bulb\n  - template: Mast\n  - template: Gone\n";

    std::mutex mutex;
    std::condition_variable asked;
    std::vector<std::string> names;
    const auto follow = [&](Engine::Content::ParseQueue& queue) {
        queue.Follow([&](const std::string& name) -> std::optional<Engine::Content::FileAhead> {
            {
                const std::lock_guard lock(mutex);
                names.push_back(name);
            }
            asked.notify_all();
            if (!fs::exists(folder / (name + ".yaml"))) {
                return std::nullopt;
            }
            return Engine::Content::FileAhead{"k/" + name, folder / (name + ".yaml"), name + ".yaml"};
        });
    };
    const auto waitFor = [&](const std::string& name) {
        std::unique_lock lock(mutex);
        return asked.wait_for(lock, std::chrono::seconds(20), [&] {
            return std::find(names.begin(), names.end(), name) != names.end();
        });
    };

    {
        Engine::Content::ParseQueue queue(1);
        follow(queue);
        EXPECT_FALSE(queue.Take("k/Mast")) << "never added, but the main thread has it now";
        queue.Add("k/Lamp", lamp, "Lamp.yaml");
        ASSERT_TRUE(waitFor("Gone"));
        queue.Stop();
        write("Bulb", "name: Changed\n");
        EXPECT_TRUE(queue.Has("k/Bulb"));
        EXPECT_FALSE(queue.Has("k/Mast")) << "taken before";
        EXPECT_FALSE(queue.Has("k/Gone"));
        const auto bulb = queue.Take("k/Bulb");
        ASSERT_TRUE(bulb);
        EXPECT_EQ(bulb->node.Find("name")->scalar, "Bulb") << "read by the worker, before it changed";
        EXPECT_EQ(bulb->templates, std::vector<std::string>{"Socket"});
        EXPECT_EQ(queue.Take("k/Lamp")->templates, (std::vector<std::string>{"Bulb", "Mast", "Gone"}));
    }
    {
        Engine::Content::ParseQueue queue(1);
        follow(queue);
        queue.Add("k/Lamp", lamp, "Lamp.yaml");
        queue.Clear();  // Before the worker begins the file, or while it parses it: either way nothing follows.
        queue.Stop();
        EXPECT_FALSE(queue.Has("k/Bulb"));
        EXPECT_FALSE(queue.Has("k/Mast"));
    }
    fs::remove_all(folder);
}

/// A finder for a queue of one worker, held until Release and held again at the name `gate` until GoOn, so that
/// what waits in the queue when the worker reaches the gate does not depend on how fast it goes. It finds the
/// files of `folder`, under the key "k/" and their name.
class HeldFinder {
public:
    HeldFinder(fs::path folder, std::string gate) : folder_(std::move(folder)), gate_(std::move(gate)) {}

    Engine::Content::TemplateFinder Finder() {
        return [this](const std::string& name) -> std::optional<Engine::Content::FileAhead> {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [&] { return released_; });
            asked_.push_back(name);
            if (name == gate_) {
                atGate_ = true;
                changed_.notify_all();
                changed_.wait(lock, [&] { return goneOn_; });
            }
            if (!fs::exists(folder_ / (name + ".yaml"))) {
                return std::nullopt;
            }
            return Engine::Content::FileAhead{"k/" + name, folder_ / (name + ".yaml"), name + ".yaml"};
        };
    }
    void Release() { Set(released_); }
    bool WaitAtGate() {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(20), [&] { return atGate_; });
    }
    void GoOn() { Set(goneOn_); }
    std::vector<std::string> Asked() {
        const std::lock_guard lock(mutex_);
        return asked_;
    }

private:
    void Set(bool& flag) {
        {
            const std::lock_guard lock(mutex_);
            flag = true;
        }
        changed_.notify_all();
    }

    const fs::path folder_;
    const std::string gate_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool released_ = false;
    bool atGate_ = false;
    bool goneOn_ = false;
    std::vector<std::string> asked_;
};

// The main thread builds a tree of templates depth first: the templates a worker's file names are queued before
// the files waiting, in the order written, and those of a file the main thread takes are hurried there too.
TEST(ContentReader, TheTemplatesAFileNamesWaitBeforeTheFilesQueuedEarlier) {
    const fs::path folder = fs::temp_directory_path() / ("parse-order-" + std::to_string(getpid()));
    fs::create_directories(folder);
    // The bulb names a template of its own: the worker asks for it as it begins the bulb, and is held there while
    // the queue behind it is looked at, so that what waits does not depend on how fast the worker goes on.
    std::ofstream(folder / "Bulb.yaml") << "name: Bulb\nchildren:\n  - template: Gate\n";
    for (const char* name : {"Mast", "Socket"}) {
        std::ofstream(folder / (std::string(name) + ".yaml")) << "name: " << name << "\n";
    }
    HeldFinder finder(folder, "Gate");  // Released once the later files are queued behind the lamp.
    Engine::Content::ParseQueue queue(1);
    queue.Follow(finder.Finder());
    queue.Add("k/Lamp", "name: Lamp\nchildren:\n  - template: Bulb\n  - template: Mast\n  - template: Socket\n",
              "Lamp.yaml");
    for (int i = 0; i < 3; ++i) {
        queue.Add("later" + std::to_string(i), "name: Later\n", "Later.yaml");
    }
    finder.Release();
    ASSERT_TRUE(finder.WaitAtGate());
    // The worker has parsed the lamp and begun the bulb, the first of the templates it queued.
    const std::vector<std::string> waiting = queue.Waiting();
    const std::vector<std::string> order = {"k/Mast", "k/Socket", "later0", "later1", "later2"};
    EXPECT_EQ(waiting, order);

    // Taken by the main thread, a file's templates go before the rest, in its order; those begun or not queued
    // are passed over.
    queue.Hurry({"later2", "k/Gone", "later1", "k/Bulb"});
    const std::vector<std::string> hurried = {"later2", "later1", "k/Mast", "k/Socket", "later0"};
    EXPECT_EQ(queue.Waiting(), hurried);
    finder.GoOn();
    queue.Stop();
    EXPECT_TRUE(queue.Take("k/Bulb"));
    for (const std::string& key : order) {
        EXPECT_TRUE(queue.Take(key)) << key;
    }
    fs::remove_all(folder);
}

// What the text names is only a guess made before the parse; the shipped files are where it must hold: every
// template a parsed file names is among those its text was seen to name, in the same order.
TEST(ContentReader, TheTemplatesATextNamesAreFoundWithoutParsingIt) {
    const struct {
        const char* text;
        std::vector<std::string> names;
    } cases[] = {
        {"extends: Levels/Level1\nchildren:\n  - template: Props/Cone\n    name: Cone\n", {"Levels/Level1", "Props/Cone"}},
        {"objects:\n  - {template: 'Props/Cone', position: [0, 1, 2]}\n  - {name: A, template: \"Cars/Van\"}\n",
         {"Props/Cone", "Cars/Van"}},
        {"- template: Props/Cone  # a comment\n- template: Props/Cone\n", {"Props/Cone"}},
        {"mytemplate: NotOne\ntemplate:\n  Written/Below\n", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Engine::Content::TemplatesWritten(c.text), c.names);
    }
    const fs::path content = fs::path(VANTOREL_SOURCE_DIR) / "content";
    for (const auto& entry : fs::recursive_directory_iterator(content)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".yaml") {
            continue;
        }
        std::ifstream stream(entry.path(), std::ios::binary);
        std::stringstream text;
        text << stream.rdbuf();
        const auto parsed = Engine::Content::ParseAhead(text.str(), entry.path().filename().string());
        const auto written = Engine::Content::TemplatesWritten(text.str());
        std::vector<std::string> seen;
        std::copy_if(written.begin(), written.end(), std::back_inserter(seen), [&](const std::string& name) {
            return std::find(parsed.templates.begin(), parsed.templates.end(), name) != parsed.templates.end();
        });
        EXPECT_EQ(seen, parsed.templates) << entry.path();
    }
}

// A level read ahead during the run before is built at the reload: the clips and materials its components name by
// path are queued by the worker that parsed it, behind the files waiting, so that the build finds them parsed.
// Values outside the components (an override, a name) and those that are no resource path are not looked for.
TEST(ContentReader, AWorkerQueuesTheAssetsItsFilesComponentsNameByPathBehindTheFilesWaiting) {
    const fs::path folder = fs::temp_directory_path() / ("parse-assets-" + std::to_string(getpid()));
    for (const char* name : {"Socket", "Clips/Jab", "Clips/Gate", "Materials/Mat", "Materials/Other"}) {
        fs::create_directories((folder / name).parent_path());
        std::ofstream(folder / (std::string(name) + ".yaml")) << "name: " << fs::path(name).filename().string() << "\n";
    }
    const std::string fighter =
        "name: Fighters/Left\n"
        "overrides:\n  Body.material: Materials/Other\n"
        "components:\n"
        "  - Moves:\n      moves:\n        - {clip: Clips/Jab, power: 0.5}\n        - {clip: Clips/Gone}\n"
        "  - Body:\n      material: Materials/Mat\n      colour: '#FF0000'\n      note: a/b c\n"
        "children:\n"
        "  - template: Socket\n"
        "    components:\n      - Moves: {moves: [{clip: Clips/Jab}, {clip: Clips/Gate}]}\n";
    HeldFinder finder(folder, "Clips/Gate");  // Released once the later files are queued behind the fighter.
    Engine::Content::ParseQueue queue(1);
    queue.Follow(finder.Finder());
    queue.Add("k/Fighter", fighter, "Fighter.yaml");
    for (int i = 0; i < 2; ++i) {
        queue.Add("later" + std::to_string(i), "name: Later\n", "Later.yaml");
    }
    finder.Release();
    ASSERT_TRUE(finder.WaitAtGate());
    // The template goes before the files waiting, the assets after them, in the order written and each once.
    const std::vector<std::string> waiting = {"k/Socket", "later0", "later1", "k/Clips/Jab", "k/Materials/Mat"};
    EXPECT_EQ(queue.Waiting(), waiting);
    finder.GoOn();
    queue.WaitIdle();
    queue.Stop();
    const std::vector<std::string> names = {"Socket", "Clips/Jab", "Clips/Gone", "Materials/Mat", "Clips/Gate"};
    EXPECT_EQ(finder.Asked(), names);
    EXPECT_FALSE(queue.Has("k/Materials/Other")) << "named by an override, not a component";
    const auto jab = queue.Take("k/Clips/Jab");
    ASSERT_TRUE(jab);
    EXPECT_EQ(jab->node.Find("name")->scalar, "Jab");
    EXPECT_TRUE(queue.Take("k/Clips/Gate"));
    fs::remove_all(folder);
}
