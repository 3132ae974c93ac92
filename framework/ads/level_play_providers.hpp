#pragma once
// The mediation providers of the interstitial, rewarded and banner units: the SDK calls of each format and the
// translation of the SDK's ad events into provider states and result fields. Result fields are set before the
// state changes, so a listener of the new state reads the updated result.

#include <memory>
#include <string>

#include "framework/ads/level_play_utils.hpp"

namespace Vantorel::Advertisements::LevelPlay {

class LevelPlayInterstitialAdResult : public InterstitialAdResult {
public:
    using InterstitialAdResult::InterstitialAdResult;
    AdInfo adInfo;
};
class LevelPlayRewardedAdResult : public RewardedAdResult {
public:
    using RewardedAdResult::RewardedAdResult;
    AdInfo adInfo;
};

class LevelPlayInterstitialProvider : public LevelPlayProviderBase<IInterstitialAdResult>, public IPlacementCap {
public:
    bool IsReady() const override;
    bool IsCapped(const std::string& placement) override;

protected:
    std::shared_ptr<IInterstitialAdResult> CreateResult(const std::string& placement) override;
    void PrepareInternal(const std::string& placement) override;
    void ShowInternal(const std::string& placement) override;
    void BindEvents() override;
    void UnbindEvents() override;

private:
    LevelPlayInterstitialAdResult& Result();
    void OnReady(const AdInfo& info);
    void OnLoadFailed(const AdError& error);
    void OnShowSucceeded(const AdInfo& info);
    void OnShowFailed(const AdError* error, const AdInfo* info);
    void OnClicked(const AdInfo& info);
    void OnOpened(const AdInfo& info);
    void OnClosed(const AdInfo& info);
};

class LevelPlayRewardedProvider : public LevelPlayProviderBase<IRewardedAdResult>, public IPlacementCap {
public:
    bool IsReady() const override;
    bool IsCapped(const std::string& placement) override;

protected:
    std::shared_ptr<IRewardedAdResult> CreateResult(const std::string& placement) override;
    void PrepareInternal(const std::string& placement) override;
    void ShowInternal(const std::string& placement) override;
    void BindEvents() override;
    void UnbindEvents() override;

private:
    LevelPlayRewardedAdResult& Result();
    void OnOpened(const AdInfo& info);
    void OnClosed(const AdInfo& info);
    void OnAvailable(const AdInfo& info);
    void OnRewarded(const RewardPlacement& reward, const AdInfo* info);
    void OnShowFailed(const AdError* error, const AdInfo* info);
    void OnClicked(const RewardPlacement& reward, const AdInfo* info);
};

/// The banner loads hidden and is displayed on request; a show before the load is queued until it completes.
class LevelPlayBannerProvider : public LevelPlayProviderBase<IBannerAdResult>,
                                public IHideableAdProvider,
                                public IDestroyableAdProvider {
public:
    bool IsReady() const override { return true; }
    void Hide() override;
    void Destroy() override;
    bool BannerLoaded() const { return bannerLoaded_; }
    bool ShowAfterLoad() const { return showAfterLoad_; }

protected:
    std::shared_ptr<IBannerAdResult> CreateResult(const std::string& placement) override;
    void PrepareInternal(const std::string& placement) override;
    void ShowInternal(const std::string& placement) override;
    void BindEvents() override;
    void UnbindEvents() override;

private:
    void OnLoaded(const AdInfo& info);
    void OnLoadFailed(const AdError& error);
    void OnClicked(const AdInfo& info);
    void OnScreenPresented(const AdInfo& info);
    void OnScreenDismissed();
    void OnLeftApplication();

    bool bannerLoaded_ = false;
    bool showAfterLoad_ = false;
};

}  // namespace Vantorel::Advertisements::LevelPlay
