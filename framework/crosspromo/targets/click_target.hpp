#pragma once
// TODO(unbuilt): the click of a cross-promotion ad (tracking, then the store or web page); only what the service
// calls so far.

#include "engine/core/object.hpp"
#include "framework/crosspromo/cross_promo_contracts.hpp"

namespace Vantorel::CrossPromo {

class ClickTarget : public Engine::Object, public IClickTarget {
public:
    explicit ClickTarget(int32_t priority = 100) : priority_(priority) {}

    int32_t Priority() const override { return priority_; }
    void Initialize() override {}
    void Deinitialize() override {}
    Engine::Task<bool> ExecuteClick(AdUnit, DisplayedAdInfo) override {
        Engine::TaskCompletionSource<bool> answer;
        answer.SetResult(false);
        return answer.GetTask();
    }

private:
    int32_t priority_;
};

}  // namespace Vantorel::CrossPromo
