#pragma once
// A parsed content file: maps, lists and scalars, each knowing the file and line it was written on. Private to
// the content loader; nothing outside this folder sees the YAML library.

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/content/content_error.hpp"

namespace Engine::Content {

/// A file's name as messages show it, relative to the content root: one copy of each for the process, so that
/// every node of the file points at it. Any thread may ask.
const std::string* FileName(const std::string& shown);

/// A text held once for the process, which every key and scalar of the same text points at: a level's files
/// repeat some thousand texts over tens of thousands of nodes ("position", "components", a material's name, "0"),
/// so a node holds a pointer where it held a string of its own, and a copy of a tree copies no text. Parsed
/// content is kept for the process, and so are its texts. Any thread may make one.
class SharedString {
public:
    SharedString();
    explicit SharedString(std::string_view text);
    SharedString& operator=(std::string_view text) { return *this = SharedString(text); }

    const std::string& str() const { return *text_; }
    operator const std::string&() const { return *text_; }  // NOLINT: reads as the string it holds.
    bool empty() const { return text_->empty(); }
    size_t size() const { return text_->size(); }

    /// The same text is the same string.
    friend bool operator==(const SharedString& a, const SharedString& b) { return a.text_ == b.text_; }
    friend bool operator==(const SharedString& a, std::string_view b) { return *a.text_ == b; }

private:
    const std::string* text_;
};

std::ostream& operator<<(std::ostream& stream, const SharedString& text);

/// The files whose references are paths from a resolved template's root, innermost last: one copy of each list
/// for the process, since every build of a template gives the same one.
using ScopeFiles = std::vector<const std::string*>;
const ScopeFiles* SharedScope(ScopeFiles files);

struct Node {
    enum class Kind : uint8_t { Null, Scalar, List, Map };

    // A level's file is tens of thousands of nodes, kept for the process: the small members share a word, a
    // map's values and a list's entries share a vector, and the texts, the file and the scope are pointers.
    Kind kind = Kind::Null;
    /// On an object's list of components: the assets its fields name were read ahead at its first build, so the
    /// builds after it (every reload's) do not look for them again. Copied with the node, as its assets are.
    mutable bool assetsReadAhead = false;
    int line = 0;  ///< From 1.
    SharedString scalar;
    /// A map's value: the key it is written under. What a list holds may keep one from where it was copied.
    SharedString key;
    std::vector<Node> items;            ///< A list's entries, or a map's values in the written order.
    const std::string* file = nullptr;  ///< From FileName.
    /// On a resolved template's root: the files whose references are paths from this object; from SharedScope.
    const ScopeFiles* scope = nullptr;

    bool IsNull() const { return kind == Kind::Null; }
    bool IsScalar() const { return kind == Kind::Scalar; }
    bool IsList() const { return kind == Kind::List; }
    bool IsMap() const { return kind == Kind::Map; }

    /// A map's entries; none for a list.
    size_t Size() const { return IsMap() ? items.size() : 0; }
    /// The key of a map's `i`th value.
    const SharedString& Key(size_t i) const { return items[i].key; }
    const Node* Find(std::string_view name) const {
        for (size_t i = 0; i < Size(); ++i) {
            if (items[i].key == name) {
                return &items[i];
            }
        }
        return nullptr;
    }
    Node* Find(std::string_view key) { return const_cast<Node*>(std::as_const(*this).Find(key)); }
    /// Replaces the entry or adds it at the end.
    void Set(std::string_view name, Node value) {
        if (Node* existing = Find(name)) {
            value.key = existing->key;
            *existing = std::move(value);
        } else {
            value.key = name;
            items.push_back(std::move(value));
        }
    }

    [[noreturn]] void Fail(const std::string& message) const {
        throw ContentError(file ? *file : std::string("?"), line, message);
    }
    const std::string& Scalar(std::string_view what) const {
        if (!IsScalar()) {
            Fail(std::string(what) + " must be a single value");
        }
        return scalar;
    }
};

/// Parses a YAML file. `shownName` names it in messages. Malformed YAML throws a ContentError.
Node ParseFile(const std::filesystem::path& path, const std::string& shownName);
/// Parses a file's text, already read; touches nothing else, so any thread may call it.
Node ParseText(const std::string& text, const std::string& shownName);

}  // namespace Engine::Content
