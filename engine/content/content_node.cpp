#include "engine/content/content_node.hpp"

#include <yaml-cpp/eventhandler.h>
#include <yaml-cpp/exceptions.h>
#include <yaml-cpp/mark.h>
#include <yaml-cpp/parser.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <ostream>
#include <set>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

namespace Engine::Content {

namespace {

struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

const std::string* Pooled(std::string_view text) {
    static std::mutex guard;
    // Nodes may outlive every other static.
    static auto* pool = new std::unordered_set<std::string, TextHash, std::equal_to<>>();
    const std::lock_guard lock(guard);
    const auto found = pool->find(text);
    return found != pool->end() ? &*found : &*pool->emplace(text).first;
}

}  // namespace

SharedString::SharedString() {
    static const std::string* const empty = Pooled({});
    text_ = empty;
}

SharedString::SharedString(std::string_view text) : text_(Pooled(text)) {}

std::ostream& operator<<(std::ostream& stream, const SharedString& text) {
    return stream << text.str();
}

const ScopeFiles* SharedScope(ScopeFiles files) {
    static std::mutex guard;
    static auto* pool = new std::set<ScopeFiles>();  // Nodes may outlive every other static.
    const std::lock_guard lock(guard);
    return &*pool->insert(std::move(files)).first;
}

namespace {

/// Builds the nodes straight from the parser's events, without the YAML library's own tree: that tree cost as
/// much again as the parsing, and a large level's file held it whole beside ours. Finished nodes wait on one
/// stack until their list or map ends, so that each list and map is made once at its exact size.
class NodeReader : public YAML::EventHandler {
public:
    explicit NodeReader(const std::string* file) : file_(file) {}

    /// The document's root; a null node on line 1 for an empty file. Throws the first wrong key found.
    Node Take() {
        if (firstError_) {
            throw *firstError_;
        }
        if (done_.empty()) {
            Node empty;
            empty.file = file_;
            empty.line = 1;
            return empty;
        }
        return std::move(done_.front());
    }

    void OnDocumentStart(const YAML::Mark&) override {}
    void OnDocumentEnd() override {}

    void OnNull(const YAML::Mark& mark, YAML::anchor_t anchor) override {
        Node node = Started(Node::Kind::Null, mark);
        Finish(std::move(node), anchor);
    }
    void OnAlias(const YAML::Mark& mark, YAML::anchor_t anchor) override {
        const auto found = anchored_.find(anchor);
        if (found == anchored_.end()) {
            Node node = Started(Node::Kind::Null, mark);
            Finish(std::move(node), YAML::NullAnchor);
            return;
        }
        Finish(Node(found->second), YAML::NullAnchor);
    }
    void OnScalar(const YAML::Mark& mark, const std::string&, YAML::anchor_t anchor,
                  const std::string& value) override {
        Node node = Started(Node::Kind::Scalar, mark);
        node.scalar = Shared(value);
        Finish(std::move(node), anchor);
    }
    void OnSequenceStart(const YAML::Mark& mark, const std::string&, YAML::anchor_t anchor,
                         YAML::EmitterStyle::value) override {
        Open(Node::Kind::List, mark, anchor);
    }
    void OnSequenceEnd() override { Close(); }
    void OnMapStart(const YAML::Mark& mark, const std::string&, YAML::anchor_t anchor,
                    YAML::EmitterStyle::value) override {
        Open(Node::Kind::Map, mark, anchor);
    }
    void OnMapEnd() override { Close(); }

private:
    /// A list or map being read: the node itself, where its entries start on the stack of finished nodes, and
    /// for a map the key whose value comes next, with its line.
    struct Container {
        Node node;
        size_t first = 0;
        YAML::anchor_t anchor = YAML::NullAnchor;
        int keyLine = 0;
        SharedString key;  ///< Whose value comes next.
        bool wantKey = true;
    };

    /// The file's texts are looked up here first, so that the pool shared by every thread is asked once a text.
    SharedString Shared(const std::string& value) {
        if (const auto found = seen_.find(value); found != seen_.end()) {
            return found->second;
        }
        const SharedString text(value);
        seen_.emplace(text.str(), text);
        return text;
    }

    /// Where the node will land: the line its value falls back to when the parser gives none.
    int FallbackLine() const {
        if (open_.empty()) {
            return 1;
        }
        const Container& parent = open_.back();
        return parent.node.IsMap() ? parent.keyLine : parent.node.line;
    }

    Node Started(Node::Kind kind, const YAML::Mark& mark) const {
        Node node;
        node.kind = kind;
        node.file = file_;
        node.line = mark.line >= 0 ? mark.line + 1 : FallbackLine();
        return node;
    }

    void Open(Node::Kind kind, const YAML::Mark& mark, YAML::anchor_t anchor) {
        open_.push_back({Started(kind, mark), done_.size(), anchor, 0, {}, true});
    }

    void Close() {
        Container open = std::move(open_.back());
        open_.pop_back();
        Node node = std::move(open.node);
        const auto first = done_.begin() + static_cast<std::ptrdiff_t>(open.first);
        node.items.assign(std::make_move_iterator(first), std::make_move_iterator(done_.end()));
        if (node.IsMap()) {
        }
        done_.erase(first, done_.end());
        Finish(std::move(node), open.anchor);
    }

    /// A finished node goes to its list, or to its map as a key or as the value of the last key.
    void Finish(Node node, YAML::anchor_t anchor) {
        if (anchor != YAML::NullAnchor) {
            anchored_[anchor] = node;
        }
        if (open_.empty()) {
            done_.push_back(std::move(node));
            return;
        }
        Container& parent = open_.back();
        if (!parent.node.IsMap()) {
            done_.push_back(std::move(node));
            return;
        }
        if (parent.wantKey) {
            parent.wantKey = false;
            parent.keyLine = node.line;
            AddKey(parent, std::move(node));
            return;
        }
        parent.wantKey = true;
        node.key = parent.key;
        done_.push_back(std::move(node));
    }

    void AddKey(Container& map, Node key) {
        if (!key.IsScalar()) {
            Refuse(map.keyLine, "a key must be a plain name");
        } else if (std::any_of(done_.begin() + static_cast<std::ptrdiff_t>(map.first), done_.end(),
                               [&](const Node& value) { return value.key == key.scalar; })) {
            Refuse(map.keyLine, "'" + key.scalar.str() + "' is given twice");
        }
        map.key = key.scalar;
    }

    /// Kept until the whole file has been read, so that a file that is not YAML at all says so first.
    void Refuse(int line, const std::string& message) {
        if (!firstError_) {
            firstError_.emplace(*file_, line, message);
        }
    }

    const std::string* file_;
    std::vector<Container> open_;
    std::vector<Node> done_;
    std::map<YAML::anchor_t, Node> anchored_;
    std::unordered_map<std::string_view, SharedString> seen_;
    std::optional<ContentError> firstError_;
};

}  // namespace

namespace {

Node Parse(std::istream& stream, const std::string& shownName) {
    const std::string* file = FileName(shownName);
    try {
        YAML::Parser parser(stream);
        NodeReader reader(file);
        parser.HandleNextDocument(reader);
        return reader.Take();
    } catch (const YAML::Exception& error) {
        throw ContentError(shownName, error.mark.line >= 0 ? error.mark.line + 1 : 1, error.msg);
    }
}

}  // namespace

const std::string* FileName(const std::string& shown) {
    static std::mutex guard;
    static auto* names = new std::set<std::string, std::less<>>();  // Nodes may outlive every other static.
    const std::lock_guard lock(guard);
    return &*names->insert(shown).first;
}

Node ParseFile(const std::filesystem::path& path, const std::string& shownName) {
    std::ifstream stream(path, std::ios::binary);
    if (!stream) {
        throw ContentError(shownName, 1, "cannot be read");
    }
    return Parse(stream, shownName);
}

Node ParseText(const std::string& text, const std::string& shownName) {
    std::istringstream stream(text);
    return Parse(stream, shownName);
}

}  // namespace Engine::Content
