// Feeds arbitrary bytes to the configuration reader and the patch merge. Whatever the reader accepts must write
// out as text that reads back to the same writing, and merging must never break a tree.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/core/console.hpp"
#include "framework/core/config_tools.hpp"
#include "framework/core/json.hpp"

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
