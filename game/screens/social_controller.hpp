#pragma once
// TODO(unbuilt): the game's social links; only what the vehicle roster needs so far.

#include <cstdint>

#include "engine/core/event.hpp"
#include "game/flow/scene_singleton.hpp"

namespace Utils::Socials {

/// The social networks; the value names form remote keys.
enum class SocialTypeEnum : int32_t {
    NONE = -1,
    FACEBOOK = 0,
    TWITTER = 1,
    YOUTUBE = 2,
    INSTAGRAM = 3,
    TUMBLR = 4,
    WEIBO = 5,
    DISCORD = 6,
};

/// Opens the game's social pages and rewards a follow.
class SocialController : public SceneSingleton<SocialController> {
public:
    /// The network that was followed.
    static inline Engine::Event<SocialTypeEnum> IsSocialRewardClaimEvent;
    /// Whether that network's button is on.
    static bool GetButtonState(SocialTypeEnum /*type*/) { return false; }
};

}  // namespace Utils::Socials
