// The review state from the build's and the store's version texts, and the review link a remote value may set.

#include <gtest/gtest.h>

#include "game/bindings/review_link.hpp"
#include "game/bindings/store_version.hpp"

namespace {

// Each row holds the app's version text, the store's version text and whether the build counts as
// in review.
TEST(StoreVersionTest, ANewerBuildOrAnUnreadableVersionIsInReview) {
    struct Case {
        const char* app;
        const char* store;
        bool inReview;
    };
    // Parts compare as numbers, so 1.10 is above 1.9, and an extra part counts even when it is
    // zero, so 1.2.0 is above 1.2. A comma separates like a dot. A store text such as abc or 1..0
    // gives true.
    for (const Case c : {Case{"1.2.0", "1.2", true}, Case{"1.2", "1,2", false}, Case{"2", "1.9", true},
                         Case{"1.0.0", "1.0.0", false}, Case{"1.0.0", "1.0.1", false}, Case{"1.10", "1.9", true},
                         Case{"1.0.0", "abc", true}, Case{"1.0.0", "0.0", true}, Case{"1.2.3.4.5", "1.0", true},
                         Case{"1.0", "1..0", true}, Case{"1.0", "-1.0", true}}) {
        EXPECT_EQ(StoreVersion::IsInReview(c.app, c.store), c.inReview) << c.app << " against " << c.store;
    }
}

TEST(ReviewLinkTest, TheAppIdGoesIntoWebOrStoreLinksOnly) {
    struct Case {
        const char* linkTemplate;
        const char* link;
    };
    // An empty template falls back to the store page of the app id, and both %@ of a template are
    // replaced. The scheme passes in upper case too, while a space, a missing slash or a bare
    // placeholder gives an empty link.
    for (const Case c : {
             Case{"", "https://play.google.com/store/apps/details?id=com.example.game"},
             Case{"https://example.com/r?a=%@&b=%@", "https://example.com/r?a=com.example.game&b=com.example.game"},
             Case{"market://details?id=%@", "market://details?id=com.example.game"},
             Case{"HTTP://example.com/%@", "HTTP://example.com/com.example.game"},
             Case{"javascript:alert(1)", ""},
             Case{"file:///etc/passwd", ""},
             Case{"https://example.com/a b", ""},
             Case{"https://example.com/;rm -rf ~", ""},
             Case{"https:", ""},
             Case{"http:/example.com", ""},
             Case{"%@", ""},
         }) {
        EXPECT_EQ(ReviewLink::Build(c.linkTemplate, "com.example.game"), c.link) << c.linkTemplate;
    }
}

}  // namespace
