// A message dialog's texts are copied into the key and parameter fields that stored data keeps.

#include "framework/localization/message_dialog_content.hpp"

#include <gtest/gtest.h>

namespace Vantorel::UI::PredefinedWindows {
namespace {

using Localization::LocalizedEntry;
using Localization::LocalizedText;

// Validate turns each LocalizedText into plain strings: the key or raw text goes to one field and
// its parameters to a list beside it. A text without parameters, like the title here, gives an
// empty list.
TEST(MessageDialogContent, ValidationCopiesEveryTextIntoItsFields) {
    MessageDialogContent content;
    content.titleContent = std::make_shared<LocalizedText>("reward_title");
    content.textContent = std::make_shared<LocalizedText>(
        "reward_text", std::make_shared<std::vector<LocalizedEntry>>(
                           std::vector<LocalizedEntry>{LocalizedEntry("coins"), LocalizedEntry("250", false)}));
    // One button is a key and the other raw text; both arrive in buttons as bare strings, in the
    // same order, just as "coins" and "250" do in textParams.
    content.buttonsContent = {std::make_shared<LocalizedText>("ok"), std::make_shared<LocalizedText>("Later", false)};
    content.Validate();
    EXPECT_EQ(content.title, "reward_title");
    EXPECT_TRUE(content.titleParams.empty());
    EXPECT_EQ(content.text, "reward_text");
    EXPECT_EQ(content.textParams, (std::vector<std::string>{"coins", "250"}));
    EXPECT_EQ(content.buttons, (std::vector<std::string>{"ok", "Later"}));
    // Neither button has parameters, yet each still gets its entry, so buttonParams[i] belongs to
    // buttons[i].
    EXPECT_EQ(content.buttonParams.size(), 2u);

    // An earlier successful validation does not excuse a text that has since gone missing.
    content.textContent.reset();
    EXPECT_THROW(content.Validate(), std::invalid_argument);
}

}  // namespace
}  // namespace Vantorel::UI::PredefinedWindows
