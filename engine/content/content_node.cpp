#include "engine/content/content_node.hpp"

#include <yaml-cpp/yaml.h>

#include <fstream>
#include <sstream>

namespace Engine::Content {

namespace {

Node Convert(const YAML::Node& yaml, const std::shared_ptr<const std::string>& file, int fallbackLine) {
    Node node;
    node.file = file;
    node.line = yaml.Mark().line >= 0 ? yaml.Mark().line + 1 : fallbackLine;
    switch (yaml.Type()) {
        case YAML::NodeType::Scalar:
            node.kind = Node::Kind::Scalar;
            node.scalar = yaml.Scalar();
            break;
        case YAML::NodeType::Sequence:
            node.kind = Node::Kind::List;
            for (const auto& item : yaml) {
                node.items.push_back(Convert(item, file, node.line));
            }
            break;
        case YAML::NodeType::Map:
            node.kind = Node::Kind::Map;
            for (const auto& entry : yaml) {
                const int keyLine = entry.first.Mark().line + 1;
                if (!entry.first.IsScalar()) {
                    throw ContentError(*file, keyLine, "a key must be a plain name");
                }
                const std::string key = entry.first.Scalar();
                if (node.Find(key)) {
                    throw ContentError(*file, keyLine, "'" + key + "' is given twice");
                }
                node.keys.push_back(key);
                node.values.push_back(Convert(entry.second, file, keyLine));
            }
            break;
        default:
            node.kind = Node::Kind::Null;
            break;
    }
    return node;
}

}  // namespace

Node ParseFile(const std::filesystem::path& path, const std::string& shownName) {
    auto file = std::make_shared<const std::string>(shownName);
    std::ifstream stream(path, std::ios::binary);
    if (!stream) {
        throw ContentError(shownName, 1, "cannot be read");
    }
    std::stringstream text;
    text << stream.rdbuf();
    try {
        return Convert(YAML::Load(text.str()), file, 1);
    } catch (const YAML::Exception& error) {
        throw ContentError(shownName, error.mark.line >= 0 ? error.mark.line + 1 : 1, error.msg);
    }
}

}  // namespace Engine::Content
