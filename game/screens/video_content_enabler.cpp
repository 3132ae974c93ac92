/*
 * Swaps two groups of objects while a rewarded video is loading and swaps them back once it is
 * available. Starting the check only sets the objects and a due time; the frame callback then
 * polls at an interval until the video is ready, and the hide step ends the polling. With
 * showOnActivation set, enabling and disabling the component drive both ends.
 */
#include "game/screens/video_content_enabler.hpp"

#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/scene/scene_object.hpp"

namespace Utils::UI {

ENGINE_TYPE(VideoContentEnabler, Engine::Component,
            FIELDS(showOnActivation, videoContents, hideWhenLoading, videoCacheInterval),
            METHODS(StartCheckingVideo, HideVideoContent));

void VideoContentEnabler::OnEnable() {
    if (showOnActivation) {
        StartCheckingVideo();
    }
}

void VideoContentEnabler::OnDisable() {
    if (showOnActivation) {
        HideVideoContent();
    }
}

void VideoContentEnabler::StartCheckingVideo() {
    if (videoType == QSPluginsBinding::BonusType::none) {
        SetObjects(videoContents, false);
        SetObjects(hideWhenLoading, true);
        return;
    }
    SetObjects(videoContents, true);
    SetObjects(hideWhenLoading, false);
    // Due at once, so the first check does not wait a whole interval.
    videoCacheTime_ = Engine::Time::RealTime();
    checkingVideo_ = true;
}

void VideoContentEnabler::OnFrame() {
    if (!checkingVideo_ || Engine::Time::RealTime() < videoCacheTime_) {
        return;
    }
    // A miss at 10.0 s with the 0.2 s interval puts the next query at 10.2 s.
    isVideoCached_ = QSPluginsBinding::IsVideoAvailable(videoType);
    if (isVideoCached_) {
        HideVideoContent();
    } else {
        videoCacheTime_ = Engine::Time::RealTime() + videoCacheInterval;
    }
}

void VideoContentEnabler::HideVideoContent() {
    checkingVideo_ = false;
    SetObjects(videoContents, false);
    SetObjects(hideWhenLoading, true);
}

void VideoContentEnabler::SetObjects(const std::vector<Engine::Ref<Engine::SceneObject>>& objects, bool state) {
    for (const auto& object : objects) {
        if (object) {
            object->SetActive(state);
        }
    }
}

}  // namespace Utils::UI
