/*
 * Copies the template into a new string, swapping in the app id, and tests the finished link
 * rather than the template.
 */
#include "game/bindings/review_link.hpp"

#include "game/screens/link_opener.hpp"

std::string ReviewLink::Build(std::string_view linkTemplate, std::string_view appId) {
    const std::string_view source = linkTemplate.empty() ? kDefaultTemplate : linkTemplate;
    std::string link;
    for (size_t i = 0; i < source.size(); ++i) {
        if (source.compare(i, 2, "%@") == 0) {
            link += appId;
            // Steps over the "@" as well.
            ++i;
        } else {
            link += source[i];
        }
    }
    return LinkOpener::IsSafe(link) ? link : std::string();
}
