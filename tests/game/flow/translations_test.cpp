// Every text the game shows by key reads in each of the shipped languages: the keys that the boards name and those
// that the code asks the translations for by name. And no message box is handed a text that skips them.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "framework/core/core.hpp"
#include "engine/scene/scene_object.hpp"
#include "framework/localization/label.hpp"
#include "framework/localization/localize_string.hpp"
#include "game/modes/live_ops/live_ops_result_screen_controller.hpp"
#include "tests/game/flow/shipped_framework.hpp"

namespace {

namespace fs = std::filesystem;
using Engine::SceneObject;

const fs::path kContent = VANTOREL_CONTENT_ROOT;
const fs::path kSources = kContent.parent_path();

std::string Read(const fs::path& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// Where each match of `pattern`'s capture groups stands, file by file, for the files below `roots` that end in
/// `extension`.
std::map<std::string, std::string> Find(const std::vector<fs::path>& roots, const std::string& extension,
                                        const std::regex& pattern) {
    std::map<std::string, std::string> found;
    for (const auto& root : roots) {
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            if (!entry.is_regular_file() || entry.path().extension() != extension) {
                continue;
            }
            const std::string text = Read(entry.path());
            for (std::sregex_iterator match(text.begin(), text.end(), pattern), end; match != end; ++match) {
                for (size_t group = 1; group < match->size(); ++group) {
                    if ((*match)[group].matched) {
                        found.emplace((*match)[group].str(), fs::relative(entry.path(), kSources).string());
                    }
                }
            }
        }
    }
    return found;
}

/// The keys the boards and the cars' settings name.
std::map<std::string, std::string> ContentKeys() {
    return Find({kContent}, ".yaml", std::regex(R"re((?:localizedStringKey|displayNameKey): *"?([A-Za-z0-9_]+))re"));
}

/// The keys the code looks up by name: the lookups' first text, both texts of a choice between two, and the
/// constants named for a key.
std::map<std::string, std::string> CodeKeys() {
    const std::regex lookup(
        R"re(\b(?:GetLocalize|GetLocalizeOrReplaceKey|GetStringFormat|Formatted|Translation|localized)\(\s*)re"
        R"re((?:[^"();]*\?\s*)?"([a-z][a-z0-9_]*)"(?:\s*:\s*"([a-z][a-z0-9_]*)")?)re"
        R"re(|LocalKey\s*=\s*"([a-z][a-z0-9_]*)")re");
    auto keys = Find({kSources / "game", kSources / "framework"}, ".cpp", lookup);
    auto constants = Find({kSources / "game", kSources / "framework"}, ".hpp", lookup);
    keys.insert(constants.begin(), constants.end());
    return keys;
}

class TranslationsTest : public FlowTesting::ShippedFrameworkTest {
protected:
    /// Every language's text for each key, reporting the file that names a key without one.
    void ExpectTranslated(const std::map<std::string, std::string>& keys) {
        const auto& languages = Core::Localization()->GetAllLanguages();
        ASSERT_EQ(languages.size(), 5u) << "English, Spanish, Russian, Arabic and Simplified Chinese";
        for (const auto& [key, file] : keys) {
            for (const auto* language : languages) {
                std::string text;
                EXPECT_TRUE(Core::Localization()->TryGetString(key, language, text) && !text.empty())
                    << "\"" << key << "\" (" << file << ") has no " << language->Name() << " text";
            }
        }
    }
};

TEST_F(TranslationsTest, EveryKeyTheBoardsAndTheCodeNameReadsInEveryLanguage) {
    StartFramework();
    ASSERT_NE(Core::Localization(), nullptr);
    const auto content = ContentKeys();
    const auto code = CodeKeys();
    EXPECT_GT(content.size(), 50u) << "the boards' keys were found";
    EXPECT_TRUE(code.contains("offline_notice_title") && code.contains("watch_whole_video") && code.contains("rare_id"))
        << "the code's keys were found";
    ExpectTranslated(content);
    ExpectTranslated(code);

    using Utils::Localizations::ShareKeys;
    std::map<std::string, std::string> shared;
    for (const auto* list :
         {&ShareKeys::ShareTitle_Keys, &ShareKeys::ShareMessages_Keys, &ShareKeys::NotificationMessages_Keys}) {
        for (const auto& key : *list) {
            shared.emplace(key, "the share and notification texts");
        }
    }
    ExpectTranslated(shared);
}

// A sentence ends with its exclamation or question mark in every language, Arabic too: the label reorders a text
// read from right to left itself, so a mark written first in an Arabic text is drawn first, on the right, where
// the reader begins ("!اسحب" reads as a cry before the words).
TEST_F(TranslationsTest, NoTextOpensWithTheMarkThatClosesItsSentence) {
    StartFramework();
    ASSERT_NE(Core::Localization(), nullptr);
    auto keys = ContentKeys();
    const auto code = CodeKeys();
    keys.insert(code.begin(), code.end());
    for (const auto& [key, file] : keys) {
        for (const auto* language : Core::Localization()->GetAllLanguages()) {
            std::string text;
            if (!Core::Localization()->TryGetString(key, language, text)) {
                continue;
            }
            for (const std::string mark : {"!", "?", "\xD8\x9F"}) {  // The last is the Arabic question mark.
                EXPECT_FALSE(text.starts_with(mark))
                    << "\"" << key << "\" (" << file << ") opens with its closing mark in " << language->Name() << ": "
                    << text;
            }
        }
    }
}

// A lost slingshot mission's page is titled by one of its controller's keys, drawn at random: each reads in every
// language, and the title's label is handed the key, which it translates and turns for right-to-left text itself.
TEST_F(TranslationsTest, ALostMissionsTitleIsAKeyTheLabelTranslates) {
    StartFramework();
    Vantorel::UI::Label* title = nullptr;
    LiveOpsResultScreenController* page = nullptr;
    StartWithScene("Main", [&] {
        title = &SceneObject::Create("Title").AddComponent<Vantorel::UI::Label>();
        title->SetLocalizedStringKey("screens_bonus_done");
        page = &SceneObject::Create("Page").AddComponent<LiveOpsResultScreenController>();
        page->congratulationsText = title;
    });
    RunFrames(1);
    std::map<std::string, std::string> keys;
    for (const auto& key : page->failGameTitleKeys) {
        keys.emplace(key, "a lost mission's title");
    }
    ExpectTranslated(keys);
    for (int draw = 0; draw < 3; ++draw) {
        page->SetFailTitle();
        EXPECT_TRUE(keys.contains(title->LocalizedStringKey())) << title->LocalizedStringKey();
        EXPECT_FALSE(title->UseNonLocalizedTextInput());
    }
}

TEST(Translations, NoMessageBoxIsGivenAPlainText) {
    const auto plain =
        Find({kSources / "game", kSources / "framework"}, ".cpp", std::regex(R"re(ShowPopup\(\s*("[^"]*"))re"));
    for (const auto& [text, file] : plain) {
        ADD_FAILURE() << file << " shows " << text << " without its translations";
    }
}

}  // namespace
