#pragma once
// Buttons in the menus lead to the maker's pages on social networks: a tap opens the network's app when an app
// link is known, else its web page. A player who stays away for at least 1.5 s of real time and comes back has
// followed, and the listeners hear of it (the vehicle roster unlocks its social-follow vehicles). Each button is a
// remote switch per network, so that a link can be turned off without an update.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.hpp"
#include "engine/core/object.hpp"
#include "game/flow/scene_singleton.hpp"

namespace Engine {
class Button;
class SceneObject;
}  // namespace Engine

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

/// Opens the maker's social pages and notices a follow.
class SocialController : public SceneSingleton<SocialController> {
public:
    static inline bool IsReady = false;  ///< The remote switches and links can be read.
    static inline Engine::Event<> IsReadyEvent;
    /// The network that was followed.
    static inline Engine::Event<SocialTypeEnum> IsSocialRewardClaimEvent;
    static constexpr std::string_view ShowSocialCorName = "ShowSocialCor";
    static constexpr std::string_view kButtonKeyFormat = "_GAME_SOCIAL_BUTTON_{0}";
    static constexpr std::string_view kWebUrlKeyFormat = "_GAME_SOCIAL_WEB_URL_{0}";
    static constexpr std::string_view kAppUrlKeyFormat = "_GAME_SOCIAL_APP_URL_{0}";
    static constexpr float waitingInBackgroundToAccept = 1.5f;  ///< Real seconds away that count as a follow.
    /// The maker's company; the buttons are on by default only in the maker's own builds.
    static constexpr std::string_view kMakerCompanyName = "Vantorel Studio";
    static inline std::string appCompanyName = std::string(kMakerCompanyName);  ///< This build's company.

    float acceptTime = 0;  ///< Real seconds since start-up: the earliest return that counts as a follow.
    bool appWasOpened = false;
    SocialTypeEnum currentOpeningSocial = SocialTypeEnum::NONE;
    std::vector<SocialTypeEnum> enabledButtons;  ///< Networks whose button is on by default.
    std::vector<std::string> webUrls{
        "https://www.facebook.com/vantorelstudio",   "https://twitter.com/vantorelstudio",
        "https://www.youtube.com/@vantorelstudio",   "https://www.instagram.com/vantorelstudio",
        "https://vantorelstudio.tumblr.com",         "https://weibo.com/vantorelstudio",
        "https://discord.gg/vantorelstudio"};  ///< One a network, in enum order.
    std::vector<std::string> appUrlsForAndroid{"fb://page/vantorelstudio"};  ///< In enum order; may be short.

    /// The remote switch of the network's button.
    static bool GetButtonState(SocialTypeEnum type);
    std::string GetAppUrl(SocialTypeEnum type) const;
    std::string GetWebUrl(SocialTypeEnum type) const;
    void ShowSocial(SocialTypeEnum type);
    void ApplicationPaused(bool paused);
    /// The network's name as in the remote keys: "FACEBOOK".
    static std::string Name(SocialTypeEnum type);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    Engine::Routine WaitForReady();
    Engine::Routine ShowSocialCor(SocialTypeEnum type);
    bool DefaultButtonState(SocialTypeEnum type) const;
};

/// A button that opens one network's page.
class SocialButton : public Engine::Component {
public:
    SocialTypeEnum socialType = SocialTypeEnum::NONE;
    bool setParentObjectState = true;  ///< The parent object shows and hides with the switch.
    Engine::Ref<Engine::SceneObject> customParentObject;
    Engine::Ref<SocialController> controller;
    Engine::Ref<Engine::Button> button;

    void SocialIsReady();
    void ButtonClicked();

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    bool waiting_ = false;
};

}  // namespace Utils::Socials
