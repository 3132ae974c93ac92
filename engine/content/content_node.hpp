#pragma once
// A parsed content file: maps, lists and scalars, each knowing the file and line it was written on. Private to
// the content loader; nothing outside this folder sees the YAML library.

#include <cstdint>
#include <filesystem>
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

struct Node {
    enum class Kind : uint8_t { Null, Scalar, List, Map };

    // A level's file is tens of thousands of nodes, kept for the process: the small members share a word, a
    // map's values and a list's entries share a vector, and the file is named by a pointer.
    Kind kind = Kind::Null;
    /// On an object's list of components: the assets its fields name were read ahead at its first build, so the
    /// builds after it (every reload's) do not look for them again. Copied with the node, as its assets are.
    mutable bool assetsReadAhead = false;
    int line = 0;  ///< From 1.
    std::string scalar;
    std::vector<Node> items;            ///< A list's entries, or a map's values: `items[i]` is the value of `keys[i]`.
    std::vector<std::string> keys;      ///< A map's, in the written order.
    const std::string* file = nullptr;  ///< From FileName.
    /// On a resolved template's root: the files whose references are paths from this object.
    std::shared_ptr<const std::vector<const std::string*>> scope;

    bool IsNull() const { return kind == Kind::Null; }
    bool IsScalar() const { return kind == Kind::Scalar; }
    bool IsList() const { return kind == Kind::List; }
    bool IsMap() const { return kind == Kind::Map; }

    size_t Size() const { return keys.size(); }
    const Node* Find(std::string_view key) const {
        for (size_t i = 0; i < keys.size(); ++i) {
            if (keys[i] == key) {
                return &items[i];
            }
        }
        return nullptr;
    }
    Node* Find(std::string_view key) { return const_cast<Node*>(std::as_const(*this).Find(key)); }
    /// Replaces the entry or adds it at the end.
    void Set(std::string_view key, Node value) {
        if (Node* existing = Find(key)) {
            *existing = std::move(value);
        } else {
            keys.emplace_back(key);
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
