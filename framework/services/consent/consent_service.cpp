/*
 * Turns the configured consent views into a ranked list, shows the matching ones one after another
 * and spreads their answers. Initialization reads the config node, builds the list and may start a
 * question at once; automatic and manual questions share the path through AskForConsentAsync.
 * Answers are gathered across the views and handed to Apply together, which stores those with a
 * service id and raises the events. GetConsents reads the advertising identifier status from the
 * advertising id service's cache, not from the stored answers.
 */
#include "framework/services/consent/consent_service.hpp"

#include <algorithm>
#include <climits>

#include "framework/core/core.hpp"
#include "framework/foundation/log.hpp"
#include "framework/foundation/reflection_utility.hpp"

namespace Vantorel::Consent {

namespace {
constexpr const char* kService = "ConsentService";
constexpr const char* kNode = "ConsentConfigNode";

// Ranks a view by the first entry of ConsentPriority it covers; lower ranks are shown earlier.
// Legal gives 0, AdvertisingIdentifier gives 1, and All (3) gives 0 because its Legal bit matches
// first.
int PriorityOf(ConsentType kind) {
    for (int i = 0; i < 2; ++i) {
        if (HasAny(kind, ConsentService::ConsentPriority[i])) {
            return i;
        }
    }
    // A mask with neither kind, such as None, sorts last.
    return INT_MAX;
}
}  // namespace

std::string ToString(ConsentType type) {
    switch (type) {
        case ConsentType::None:
            return "None";
        case ConsentType::Legal:
            return "Legal";
        case ConsentType::AdvertisingIdentifier:
            return "AdvertisingIdentifier";
        case ConsentType::All:
            return "All";
    }
    // Reached by a value without a name: a mask of 4 prints as "4".
    return std::to_string(static_cast<int>(type));
}

std::string ToString(ConsentStatus status) {
    switch (status) {
        case ConsentStatus::Unknown:
            return "Unknown";
        case ConsentStatus::Granted:
            return "Granted";
        case ConsentStatus::Denied:
            return "Denied";
        case ConsentStatus::Unavailable:
            return "Unavailable";
    }
    return std::to_string(static_cast<int>(status));
}

ConsentStatus AdvertisingIdStatus(IConsentService* service) {
    if (!service) {
        return ConsentStatus::Unknown;
    }
    const auto consents = service->GetConsents(ConsentType::AdvertisingIdentifier);
    // ConsentService returns exactly one entry for this kind; the empty check covers other
    // implementations of the interface.
    return consents.empty() ? ConsentStatus::Unknown : consents.front().Status;
}

ConsentStatus LegalStatus(IConsentService* service, const std::string& serviceIdentifier) {
    return service ? service->GetConsentStatus(serviceIdentifier) : ConsentStatus::Unknown;
}

void ConsentService::OnInitialize() {
    auto config = Core::Config();
    // Without the node no view is registered, so a later question for either kind is refused as
    // unsupported.
    if (!config || !config->ContainsKey(ConsentConfigNode::Key)) {
        Log::ErrorFormat("'{0}' is not set up. This is required for {1} to work.", kNode, kService);
        return;
    }
    configNode_ = config->GetConfigNode<ConsentConfigNode>(ConsentConfigNode::Key);
    // Must run before asking, because AskForConsentAsync refuses kinds missing from
    // supportedConsentTypes_, which is filled here.
    BuildViewList();
    // The task is not awaited, so initialization does not wait for the player's answer.
    AskAutomatically();
}

// Clears the mask and the view list so that a new initialization starts from nothing; the answers
// in consents_ are kept. A question in progress iterates its own copy of the list.
void ConsentService::OnDeinitialize() {
    consentViewInfos_.clear();
    supportedConsentTypes_ = ConsentType::None;
    didAskForConsent_.clear();
}

// Groups the entries by view type name, so a view named for several kinds is shown once per
// question. Two entries naming the same view, one Legal (1) and one AdvertisingIdentifier (2),
// become one ViewInfo with mask 3.
void ConsentService::BuildViewList() {
    std::vector<std::pair<std::string, ViewInfo>> byName;
    if (configNode_ && configNode_->consentTypeViewConfigurations) {
        for (const auto& entry : *configNode_->consentTypeViewConfigurations) {
            // An entry without a view adds nothing to the supported kinds.
            if (entry.consentViewTypeName.empty()) {
                continue;
            }
            auto found =
                std::ranges::find_if(byName, [&](const auto& item) { return item.first == entry.consentViewTypeName; });
            if (found == byName.end()) {
                const auto* type = Utility::ReflectionUtility::GetTypeIncludingFormerNames(entry.consentViewTypeName);
                // Only consent views can be named: a patched name must not make any other class.
                if (!type || type->IsAbstract() || !type->IsA<IConsentView>()) {
                    Log::ErrorFormat("{0} consent view type '{1}' not found. Check '{2}'.", kService,
                                     entry.consentViewTypeName, kNode);
                    continue;
                }
                byName.emplace_back(entry.consentViewTypeName, ViewInfo{type, ConsentType::None});
                // emplace_back may move the storage and invalidate the old iterator, so it is
                // taken again.
                found = byName.end() - 1;
            }
            found->second.consentType = found->second.consentType | entry.consentType;
            // Reached only once the type name has resolved, so an entry with an unknown name does
            // not make its kind supported.
            supportedConsentTypes_ = supportedConsentTypes_ | entry.consentType;
        }
    }
    consentViewInfos_.clear();
    for (auto& [name, info] : byName) {
        consentViewInfos_.push_back(info);
    }
    // This sort decides the order of the screens. Views of equal rank have no guaranteed order
    // among themselves.
    std::ranges::sort(consentViewInfos_, {}, [](const ViewInfo& info) { return PriorityOf(info.consentType); });
}

Engine::Task<void> ConsentService::AskAutomatically() {
    Log::InfoFormat("{0} {1}", kService, "AskForConsentAutomatically");
    ConsentType kinds = ConsentType::None;
    if (configNode_ && configNode_->consentTypeViewConfigurations) {
        for (const auto& entry : *configNode_->consentTypeViewConfigurations) {
            // Entries without a view are left out, since one unsupported kind would make the whole
            // question fail.
            if (entry.askForConsentAutomatically && !entry.consentViewTypeName.empty()) {
                kinds = kinds | entry.consentType;
            }
        }
    }
    if (kinds == ConsentType::None) {
        co_return;
    }
    // OnInitialize drops the task, so an exception from a view has to be logged here or nobody
    // would see it.
    try {
        co_await AskForConsentAsync(kinds);
    } catch (const std::exception& error) {
        Log::ErrorFormat("{0} {1} failed: {2}", kService, "AskForConsentAutomatically", error.what());
    }
}

// Creates the view through reflection and hands it over as the interface. If the cast fails, the
// object is still owned by its first holder and is freed when the exception leaves.
std::unique_ptr<IConsentView> ConsentService::CreateView(const Engine::TypeInfo& type) {
    auto object = Utility::ReflectionUtility::CreateInstance(&type);
    auto* view = dynamic_cast<IConsentView*>(object.get());
    if (!view) {
        throw std::runtime_error("'" + type.FullName() + "' cannot be created as a consent view");
    }
    // Ownership moves only after the cast succeeded; the virtual destructor of IConsentView lets
    // the new pointer delete the whole object.
    object.release();
    return std::unique_ptr<IConsentView>(view);
}

// Shows each view that covers at least one requested kind and waits for it before opening the
// next. Asking for None matches no view and ends as a success without answers.
Engine::Task<ConsentViewResult> ConsentService::AskForConsentAsync(ConsentType kinds) {
    std::vector<Consent> answers;
    std::map<ConsentType, std::string> errors;
    // Requested kinds minus supported ones: All (3) with only Legal (1) supported gives 3 & ~1 =
    // 2, the advertising identifier. The whole question is then refused before a view opens.
    const auto unsupported =
        static_cast<ConsentType>(static_cast<int32_t>(kinds) & ~static_cast<int32_t>(supportedConsentTypes_));
    if (unsupported != ConsentType::None) {
        Log::ErrorFormat(
            "{0} {1} unable to ask for consent of type '{2}'. Supported consent types are '{3}'. Configure consent "
            "views for missing types in '{4}'.",
            kService, "AskForConsentAsync", ToString(unsupported), ToString(supportedConsentTypes_), kNode);
        const std::string text = "Unable to ask for consent. Unsupported consent type.";
        askForConsentFailed_.Raise(text);
        co_return ConsentViewResult::Failure(text);
    }
    // Taken before the first suspension, so that it can still be read after the service has gone.
    const auto life = Life();
    // A copy, because OnDeinitialize may clear the member list while a view is awaited, which
    // would break the loop's iterators.
    const auto views = consentViewInfos_;
    for (const auto& info : views) {
        if (!HasAny(info.consentType, kinds)) {
            continue;
        }
        const std::string shortName(info.consentViewType->ShortName());
        Log::InfoFormat("{0} {1} for type {2} using view {3}.", kService, "AskForConsentAsync",
                        ToString(info.consentType), shortName);
        auto view = CreateView(*info.consentViewType);
        // The view must support every kind configured for it, not just the requested ones. A view
        // configured for All (3) that supports Legal (1) gives 3 & 1 = 1, which differs from 3, so
        // the question ends as a configuration error.
        if ((info.consentType & view->SupportedConsentTypes()) != info.consentType) {
            const auto lacking = static_cast<ConsentType>(static_cast<int32_t>(kinds) &
                                                          ~static_cast<int32_t>(view->SupportedConsentTypes()));
            Log::ErrorFormat(
                "{0} {1} '{2}' does not support consent types '{3}'. Asking for consent type '{4}' failed. Fix "
                "configuration in '{5}'.",
                kService, "AskForConsentAsync", shortName, ToString(lacking), ToString(kinds), kNode);
            const std::string text = "Configuration error. Invalid consent type for view.";
            askForConsentFailed_.Raise(text);
            co_return ConsentViewResult::Failure(text);
        }
        for (auto kind : ConsentPriority) {
            // Marked before the view opens, so DidAskForConsent counts the kind as asked while the
            // screen is up and also when it fails. The view's own supported kinds count here, even
            // those the caller did not request.
            if (HasAny(view->SupportedConsentTypes(), kind)) {
                didAskForConsent_[kind] = true;
            }
        }
        auto result = co_await view->Show();
        // The player may take long enough for the service to shut down meanwhile. The view's
        // result is then returned as it is, without touching members or raising events.
        if (!life->alive) {
            co_return result;
        }
        Log::Info([&] {
            std::string text = std::string(kService) + " AskForConsentAsync for type " + ToString(info.consentType) +
                               " using view " + shortName + ". Result is ";
            if (result.IsSuccess()) {
                for (const auto& consent : result.Consents.value_or(std::vector<Consent>{})) {
                    text += "\n" + ToString(consent.Type) + " : " + consent.ServiceIdentifier.value_or("") + " : " +
                            ToString(consent.Status);
                }
            } else {
                text += "an error: '" + *result.Error + "'.";
            }
            return text;
        });
        if (result.IsSuccess()) {
            if (result.Consents) {
                answers.insert(answers.end(), result.Consents->begin(), result.Consents->end());
            }
        } else {
            // A failing view does not stop the loop: its error is kept under the kinds it was
            // configured for and the next view is still shown. IsSuccess being false guarantees
            // that Error is set.
            askForConsentFailed_.Raise(*result.Error);
            errors[info.consentType] = *result.Error;
        }
    }
    // Applied after the last view, so answers from views that worked take effect even when another
    // one failed.
    Apply(answers);
    if (errors.empty()) {
        co_return ConsentViewResult::Success(std::move(answers));
    }
    // IsSuccess is false for this result although Consents may hold answers that were already
    // applied.
    co_return ConsentViewResult::PartialFailure(
        std::move(answers), "Error while showing consents in at least one consent view.", std::move(errors));
}

// Stores the answers and announces them. Two legal answers for services "a" and "b" raise
// ConsentStatusChanged twice and ConsentChanged once. Events are raised for repeated answers too,
// since the old status is not compared.
void ConsentService::Apply(const std::vector<Consent>& answers) {
    std::vector<ConsentType> changed;
    for (const auto& consent : answers) {
        if (std::ranges::find(changed, consent.Type) == changed.end()) {
            changed.push_back(consent.Type);
        }
        const std::string id = consent.ServiceIdentifier.value_or("");
        // An answer without a service id is announced but not stored.
        if (!id.empty()) {
            auto found = std::ranges::find_if(consents_, [&](const auto& item) { return item.first == id; });
            if (found == consents_.end()) {
                consents_.emplace_back(id, consent);
            } else {
                // Replaced in place, so the service keeps its position in the order of first
                // storage.
                found->second = consent;
            }
        }
        consentStatusChanged_.Raise(consent.Type, id, consent.Status);
    }
    // Raised after the whole loop, so a listener that calls GetConsents finds all the stored
    // answers of this round.
    for (auto kind : changed) {
        consentChanged_.Raise(kind);
    }
}

// Accepts exactly one kind; All or None logs a warning and returns an empty list.
std::vector<Consent> ConsentService::GetConsents(ConsentType type) {
    if (type != ConsentType::Legal && type != ConsentType::AdvertisingIdentifier) {
        Log::WarningFormat("{0} {1} invalid '{2}'. {1} method does not support '{2}' parameter in form of bitmask.",
                           kService, "GetConsents", "consentType");
        return {};
    }
    std::vector<Consent> result;
    if (type == ConsentType::Legal) {
        for (const auto& [id, consent] : consents_) {
            if (consent.Type == ConsentType::Legal) {
                result.push_back(consent);
            }
        }
        return result;
    }
    // The advertising identifier is Unavailable when the config lists it with an empty view name.
    // Otherwise the status comes from the service's cache, which is Unknown until the platform has
    // answered.
    bool unavailable = false;
    if (configNode_ && configNode_->consentTypeViewConfigurations) {
        for (const auto& entry : *configNode_->consentTypeViewConfigurations) {
            if (entry.consentType == ConsentType::AdvertisingIdentifier && entry.consentViewTypeName.empty()) {
                unavailable = true;
            }
        }
    }
    ConsentStatus status = ConsentStatus::Unavailable;
    if (!unavailable) {
        auto* advertisingId = Core::GetService<IAdvertisingIdService>();
        status = advertisingId ? advertisingId->GetCachedConsentStatus() : ConsentStatus::Unknown;
    }
    result.emplace_back(ConsentType::AdvertisingIdentifier, status);
    return result;
}

// Ids are compared exactly. Apply does not store empty ids, so an empty one gives Unknown.
ConsentStatus ConsentService::GetConsentStatus(const std::string& serviceIdentifier) {
    for (const auto& [id, consent] : consents_) {
        if (id == serviceIdentifier) {
            return consent.Status;
        }
    }
    return ConsentStatus::Unknown;
}

bool ConsentService::DidAskForConsent(ConsentType types) {
    // Without this check None would skip the loop below and count as asked.
    if (types == ConsentType::None) {
        return false;
    }
    // Every requested kind must have been asked: All gives false if only the legal view was
    // opened.
    for (auto kind : ConsentPriority) {
        if (HasAny(types, kind)) {
            const auto found = didAskForConsent_.find(kind);
            if (found == didAskForConsent_.end() || !found->second) {
                return false;
            }
        }
    }
    return true;
}

Engine::Task<ConsentViewResult> ConsentService::OpenConsentManagementAsync() {
    // Looks for a view configured for exactly Legal; one merged to All (3) does not match.
    const auto found = std::ranges::find_if(
        consentViewInfos_, [](const ViewInfo& info) { return info.consentType == ConsentType::Legal; });
    if (found == consentViewInfos_.end()) {
        co_return ConsentViewResult::Failure(
            "Unable to open consent management: legal consent view is not configured.");
    }
    auto view = CreateView(*found->consentViewType);
    auto result = co_await view->ShowLegalConsentManagement();
    // A failed or empty result leaves the stored answers as they were and raises no event from
    // here.
    if (result.IsSuccess() && result.Consents) {
        Apply(*result.Consents);
    }
    co_return result;
}

}  // namespace Vantorel::Consent

ENGINE_ENUM(Vantorel::Consent::ConsentType, None, Legal, AdvertisingIdentifier, All);
ENGINE_ENUM(Vantorel::Consent::ConsentStatus, Unknown, Granted, Denied, Unavailable);
// BuildViewList relies on this registration when it checks that a configured type is an
// IConsentView.
ENGINE_TYPE(Vantorel::Consent::IConsentView, Engine::NoBase, INTERFACE());
ENGINE_TYPE(Vantorel::Consent::IConsentService, Engine::NoBase, INTERFACE(), INTERFACES(Vantorel::ICoreService),
            ATTRIBUTES(Vantorel::ServiceIdentifyingTypeAttribute()));
ENGINE_TYPE(Vantorel::Consent::IAdvertisingIdService, Engine::NoBase, INTERFACE(), INTERFACES(Vantorel::ICoreService),
            ATTRIBUTES(Vantorel::ServiceIdentifyingTypeAttribute()));
ENGINE_TYPE(Vantorel::Consent::ConsentTypeViewConfiguration, Engine::NoBase,
            FIELDS(consentType, consentViewTypeName, askForConsentAutomatically));
ENGINE_TYPE(Vantorel::Consent::ConsentConfigNode, Vantorel::Config::ConfigNode, FIELDS(consentTypeViewConfigurations));
// The order matters because OnInitialize can ask at once, and the advertising identifier view
// throws if it finds no advertising id service.
ENGINE_TYPE(Vantorel::Consent::ConsentService, Vantorel::CoreService, INTERFACES(Vantorel::Consent::IConsentService),
            ATTRIBUTES(Vantorel::RequiredServicesAttribute({}),
                       Vantorel::InitializeAfterServicesAttribute({"Vantorel.Consent.IAdvertisingIdService"})));
