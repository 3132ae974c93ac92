#pragma once
// Beside a label whose parameters read wrongly in some languages: in those the label shows its translation
// without them. Made before the framework has started, it waits for the localization service.

#include <string>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"

namespace Vantorel {
namespace Localization {
class ILanguage;
class ILocalizationService;
}  // namespace Localization
namespace UI {
class Label;
}
}  // namespace Vantorel

namespace Utils::Localizations {

class IgnoreLabelParameters : public Engine::Component {
public:
    /// Language names, compared exactly.
    std::vector<std::string> ignoreLanguages;

    /// The label's own parameters: its live list, or the one put aside while a language ignores them.
    std::vector<std::string> DefaultParameters() const;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void Subscribe();
    void Unsubscribe();
    void WaitForCore();
    void Apply(const Vantorel::Localization::ILanguage* language);

    Engine::Ref<Vantorel::UI::Label> label_;
    std::vector<std::string> defaultParameters_;  ///< Put aside while `ignoring_`.
    bool ignoring_ = false;
    Vantorel::Localization::ILocalizationService* service_ = nullptr;
};

}  // namespace Utils::Localizations
