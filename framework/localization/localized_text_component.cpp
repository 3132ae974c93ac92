/*
 * Keeps a component's text in step with the running localization service. Initialize subscribes to
 * value changes, registers as a language observer and pushes the current value out through
 * TextUpdated. If the core is not ready, registration is retried when initialization succeeds;
 * when the core shuts down, the component lets go of the service and waits again. The setter
 * subclass first moves an old single key into the text, then raises an event with each value it is
 * handed.
 */
#include "framework/localization/localized_text_component.hpp"

#include "engine/core/type.hpp"
#include "framework/core/core.hpp"
#include "framework/foundation/log.hpp"

ENGINE_TYPE(Vantorel::Localization::LocalizedText, Engine::NoBase, FIELDS(localizedEntry));
ENGINE_TYPE(Vantorel::Localization::LocalizedTextComponent, Engine::Component, FIELDS(localizedText));
ENGINE_TYPE(Vantorel::Localization::Internal::LocalizedTextSetter, Vantorel::Localization::LocalizedTextComponent,
            FIELDS(localizedStringKey));
ENGINE_TYPE(Vantorel::Localization::Internal::LocaleTextSetter, Vantorel::Localization::Internal::LocalizedTextSetter);

namespace Vantorel::Localization {

LocalizedTextComponent::~LocalizedTextComponent() {
    // The core callbacks capture this and the core events outlive the component, so they must be
    // removed even if OnDestroy never ran. The virtual Deinitialize would not reach a derived
    // override from here.
    Unregister();
    Core::InitializationSucceeded().RemoveAllOf(*this);
    Core::WillDeinitialize().RemoveAllOf(*this);
}

void LocalizedTextComponent::OnStart() {
    Initialize();
    // Initialize has already pushed the value, and both it and this function call TextUpdated
    // directly as well as through ValueUpdated. Implementations must therefore accept repeated
    // calls with an unchanged value.
    localizedText.MarkDirty();
    TextUpdated();
}

void LocalizedTextComponent::OnDestroy() {
    Deinitialize();
}

void LocalizedTextComponent::Initialize() {
    // Guards the subscription, so calling Initialize again adds no second callback. Deinitialize
    // resets the flag together with removing the subscription.
    if (!initialized_) {
        initialized_ = true;
        localizedText.ValueUpdated.Add(static_cast<const Engine::Tracked&>(*this),
                                       Engine::Event<>::Callback([this] { TextUpdated(); }));
    }
    Register();
    LocaleOnLanguageChanged({});
}

void LocalizedTextComponent::Deinitialize() {
    Unregister();
    Core::InitializationSucceeded().RemoveAllOf(*this);
    Core::WillDeinitialize().RemoveAllOf(*this);
    localizedText.ValueUpdated.RemoveAllOf(*this);
    initialized_ = false;
}

void LocalizedTextComponent::Register() {
    if (registered_) {
        return;
    }
    if (!Core::IsInitialized() || Core::IsDeinitializing() || !Core::Localization()) {
        WaitForCore();
        return;
    }
    service_ = Core::Localization();
    // registered_ is not set here: it turns true when the service calls
    // OnRegisteredToLanguageChanges back.
    service_->RegisterILanguageChangeObserver(*this);
    // A restart makes a new service: let this one go before it is stopped and wait for the next.
    Core::WillDeinitialize().Add(static_cast<const Engine::Tracked&>(*this), Engine::Event<>::Callback([this] {
                                     // Removed first, because the next successful Register adds a
                                     // new subscription.
                                     Core::WillDeinitialize().RemoveAllOf(*this);
                                     Unregister();
                                     if (initialized_) {
                                         WaitForCore();
                                     }
                                 }));
}

void LocalizedTextComponent::WaitForCore() {
    // No service yet: register once the framework has started, and pass the translated value on then.
    Core::InitializationSucceeded().RemoveAllOf(*this);
    // The removal above keeps a single pending callback however often Initialize runs before the
    // core is up.
    Core::InitializationSucceeded().Add(static_cast<const Engine::Tracked&>(*this), Engine::Event<>::Callback([this] {
                                            Core::InitializationSucceeded().RemoveAllOf(*this);
                                            if (initialized_) {
                                                Register();
                                                LocaleOnLanguageChanged({});
                                            }
                                        }));
}

void LocalizedTextComponent::Unregister() {
    if (registered_ && service_) {
        service_->UnregisterILanguageChangeObserver(*this);
    }
    registered_ = false;
    service_ = nullptr;
}

// The language name is not used: marking the text dirty makes it ask the service again, which is
// why callers can pass an empty name.
void LocalizedTextComponent::LocaleOnLanguageChanged(const std::string&) {
    localizedText.MarkDirty();
    TextUpdated();
}

}  // namespace Vantorel::Localization

namespace Vantorel::Localization::Internal {

void LocalizedTextSetter::Initialize() {
    if (!localizedStringKey.empty()) {
        // The old key moves only into a text that resolves to nothing. Otherwise it stays where it
        // is and the error is logged on each Initialize.
        if (localizedText.localizedEntry.Value().empty()) {
            // A fresh text with the old key; the subscriptions on this one stay.
            localizedText.localizedEntry = LocalizedEntry(localizedStringKey);
            localizedText.localizedTextParams = std::make_shared<std::vector<LocalizedEntry>>();
            // Sets the flag directly, so no event fires halfway through the move; the base
            // Initialize below recomputes and hands the value on, which is why it has to run last.
            localizedText.isDirty = true;
            localizedStringKey.clear();
        } else {
            Log::ErrorFormat(&object(),
                             "LocalizedTextSetter contains legacy localization key ({0}), but it cannot be restored "
                             "to already filled localizedText ({1}).",
                             localizedStringKey, localizedText.localizedEntry.localizedStringKey);
        }
    }
    LocalizedTextComponent::Initialize();
}

void LocalizedTextSetter::TextUpdated() {
    // If the text is dirty, Value recomputes and raises ValueUpdated, which enters this function a
    // second time. The nested call finds the flag cleared, so it ends there.
    textChanged.Raise(localizedText.Value());
}

}  // namespace Vantorel::Localization::Internal
