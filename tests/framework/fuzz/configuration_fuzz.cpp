// Feeds arbitrary bytes to the configuration reader, the patch merge and the object serializer. Whatever the
// reader accepts must write out as text that reads back to the same writing, merging must never break a tree, and
// an object read from any tree must write text that reads back into the same object.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/core/console.hpp"
#include "engine/core/type.hpp"
#include "framework/core/config_tools.hpp"
#include "framework/core/json.hpp"
#include "framework/core/json_serializer.hpp"

namespace FuzzTypes {

enum class Mode { Off, On, Auto };

struct Entry {
    std::string name;
    float weight = 0;
    std::optional<int64_t> limit;
};

/// A section with a field of every kind that configurations hold.
class Section : public Engine::Object {
public:
    bool enabled = false;
    int count = 0;
    uint16_t port = 0;
    double scale = 0;
    std::string title;
    Mode mode = Mode::Off;
    std::vector<int> numbers;
    std::vector<Entry> entries;
    std::map<std::string, std::string> names;
    std::vector<std::vector<float>> grid;
};

class ExtendedSection : public Section {
public:
    int extra = 0;
};

}  // namespace FuzzTypes

ENGINE_ENUM(FuzzTypes::Mode, Off, On, Auto);
ENGINE_TYPE(FuzzTypes::Entry, Engine::NoBase, FIELDS(name, weight, limit));
ENGINE_TYPE(FuzzTypes::Section, Engine::Object,
            FIELDS(enabled, count, port, scale, title, mode, numbers, entries, names, grid));
ENGINE_TYPE(FuzzTypes::ExtendedSection, FuzzTypes::Section, FIELDS(extra),
            ATTRIBUTES(Vantorel::EncodeInstanceTypeToJsonAttribute{}));

namespace {

using Vantorel::InvalidJsonFormatException;
using Vantorel::Json;
using Vantorel::PropertyTree;

std::shared_ptr<PropertyTree> TryRead(std::string_view text) {
    try {
        return Json::GetPropertyTreeFromJson(text);
    } catch (const InvalidJsonFormatException&) {
        return nullptr;
    }
}

void CheckRoundTrip(const PropertyTree& tree) {
    const std::string written = Json::GetJsonFromPropertyTree(tree);
    const auto again = TryRead(written);
    if (!again || Json::GetJsonFromPropertyTree(*again) != written) {
        std::abort();  // The writer made text that does not read back as itself.
    }
    (void)Vantorel::JsonUtility::PrettyPrintJson(written);
}

void CheckObjectRoundTrip(const PropertyTree& tree) {
    Vantorel::DeserializationArgs args;
    const auto object =
        Vantorel::JsonDeserializer::DeserializeFromPropertyTree(Engine::TypeOf<FuzzTypes::Section>(), &tree, args);
    if (!object) {
        return;
    }
    const auto& section = dynamic_cast<const FuzzTypes::Section&>(*object);
    const std::string written = Json::SerializeToString(section);
    const auto again = Json::DeserializeFromString<FuzzTypes::Section>(written);
    if (!again || Json::SerializeToString(*again) != written) {
        std::abort();  // An object did not read back as itself.
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Engine::Console::SetPrintLevel(Engine::LogType::Exception);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    // One input holds a configuration and a patch, split at the first NUL.
    const size_t split = input.find('\0');
    const auto config = TryRead(input.substr(0, split));
    if (!config) {
        return 0;
    }
    CheckRoundTrip(*config);
    CheckObjectRoundTrip(*config);
    if (split == std::string_view::npos) {
        return 0;
    }
    const auto patch = TryRead(input.substr(split + 1));
    if (!patch) {
        return 0;
    }
    const auto counter = Vantorel::Config::ConfigTools::ThreeWayMerge(*patch, config.get(), config.get());
    CheckRoundTrip(*counter);
    config->Update(*patch);
    CheckRoundTrip(*config);
    config->Update(*counter);
    CheckRoundTrip(*config);
    return 0;
}
