#pragma once
// The link of the store page where a player can rate this app.

#include <string>
#include <string_view>

/// Builds the review link from a template whose every "%@" stands for the app id.
class ReviewLink {
public:
    /// The store page of the app on the phone's store, taking the package id.
    static constexpr std::string_view kDefaultTemplate = "https://play.google.com/store/apps/details?id=%@";

    /// The template (the default when empty) with the app id put in. Empty when the result is not a link that
    /// may be opened (see `LinkOpener::IsSafe`), since a remote value can set the template.
    static std::string Build(std::string_view linkTemplate, std::string_view appId);
};
