// Registration of the service contracts, with the configuration keys that name their implementations.

#include "framework/core/service_interfaces.hpp"

namespace {
using Vantorel::ServiceInitializationConfigurationAttribute;
using Vantorel::ServiceTypeKeyAttribute;
// A constant expression, so it is ready before any dynamic initialisation runs and Key can be
// called while types are being registered. The closing '/' is part of it, since Key puts nothing
// between prefix and name.
constexpr const char* kKeys = "servicesFacade/servicesConfig/";
// Key("audioServiceType") gives "servicesFacade/servicesConfig/audioServiceType".
std::string Key(const char* last) {
    return std::string(kKeys) + last;
}
}  // namespace

// The INTERFACES entry repeats the base the contract has in the header, ICoreService or
// IAsyncCoreService, and has to be changed together with it.
ENGINE_TYPE(Vantorel::IFrameHostService, Engine::NoBase, INTERFACE(), INTERFACES(Vantorel::ICoreService),
            ATTRIBUTES(ServiceTypeKeyAttribute(Key("frameHostServiceType"), "Vantorel.FrameHostService"),
                       ServiceInitializationConfigurationAttribute(true)));
// This key ends in "ModuleType", as the one for the UI does, while the others end in
// "ServiceType". The spelling is what a configuration has to contain, so making the names uniform
// would break existing settings.
ENGINE_TYPE(Vantorel::IActivityService, Engine::NoBase, INTERFACE(), INTERFACES(Vantorel::IAsyncCoreService),
            ATTRIBUTES(ServiceTypeKeyAttribute(Key("activityModuleType"), "Vantorel.ActivityService"),
                       ServiceInitializationConfigurationAttribute(true)));
// The implementation's name cannot be worked out from the contract's: here it has an extra "Input"
// part that the contract's namespace lacks.
ENGINE_TYPE(Vantorel::IInputService, Engine::NoBase, INTERFACE(), INTERFACES(Vantorel::ICoreService),
            ATTRIBUTES(ServiceTypeKeyAttribute(Key("inputServiceType"), "Vantorel.Input.InputService"),
                       ServiceInitializationConfigurationAttribute(true)));
// The one contract registered without a ServiceInitializationConfigurationAttribute.
ENGINE_TYPE(Vantorel::IDateTimeProviderService, Engine::NoBase, INTERFACE(), INTERFACES(Vantorel::ICoreService),
            ATTRIBUTES(ServiceTypeKeyAttribute(Key("dateTimeServiceType"), "")));
ENGINE_TYPE(Vantorel::Assets::IAssetsService, Engine::NoBase, INTERFACE(), INTERFACES(Vantorel::ICoreService),
            ATTRIBUTES(ServiceTypeKeyAttribute(Key("assetsServiceType"), "Vantorel.Assets.AssetsService"),
                       ServiceInitializationConfigurationAttribute(true)));
ENGINE_TYPE(Vantorel::Localization::ILocalizationService, Engine::NoBase, INTERFACE(),
            INTERFACES(Vantorel::IAsyncCoreService),
            ATTRIBUTES(ServiceTypeKeyAttribute(Key("localizationServiceType"),
                                               "Vantorel.Localization.LocalizationService"),
                       ServiceInitializationConfigurationAttribute(true)));
// The implementation is named under "FilteredLoggerConfigurator", not under the contract's own
// Logging namespace.
ENGINE_TYPE(Vantorel::Logging::ILoggerConfiguratorService, Engine::NoBase, INTERFACE(),
            INTERFACES(Vantorel::ICoreService),
            ATTRIBUTES(ServiceTypeKeyAttribute(Key("loggerConfiguratorServiceType"),
                                               "Vantorel.FilteredLoggerConfigurator.LoggerConfiguratorService"),
                       ServiceInitializationConfigurationAttribute(true)));
// The implementation is given as text, so this file needs no declaration of it and compiles
// whether or not such a class exists. The header says that none is installed for this contract,
// nor for the state and UI ones below.
ENGINE_TYPE(Vantorel::Data::IDataService, Engine::NoBase, INTERFACE(), INTERFACES(Vantorel::IAsyncCoreService),
            ATTRIBUTES(ServiceTypeKeyAttribute(Key("dataServiceType"), "Vantorel.Data.DataService"),
                       ServiceInitializationConfigurationAttribute(true)));
ENGINE_TYPE(Vantorel::States::IStateService, Engine::NoBase, INTERFACE(), INTERFACES(Vantorel::IAsyncCoreService),
            ATTRIBUTES(ServiceTypeKeyAttribute(Key("stateServiceType"), "Vantorel.States.StateService"),
                       ServiceInitializationConfigurationAttribute(true)));
ENGINE_TYPE(Vantorel::UI::IUIService, Engine::NoBase, INTERFACE(), INTERFACES(Vantorel::IAsyncCoreService),
            ATTRIBUTES(ServiceTypeKeyAttribute(Key("uiModuleType"), "Vantorel.UI.UIService"),
                       ServiceInitializationConfigurationAttribute(true)));
ENGINE_TYPE(Vantorel::Audio::IAudioService, Engine::NoBase, INTERFACE(), INTERFACES(Vantorel::ICoreService),
            ATTRIBUTES(ServiceTypeKeyAttribute(Key("audioServiceType"), "Vantorel.Audio.AudioService"),
                       ServiceInitializationConfigurationAttribute(true)));
ENGINE_TYPE(Vantorel::Store::IStoreService, Engine::NoBase, INTERFACE(), INTERFACES(Vantorel::ICoreService),
            ATTRIBUTES(ServiceTypeKeyAttribute(Key("storeServiceType"), ""),
                       ServiceInitializationConfigurationAttribute(true)));
ENGINE_TYPE(Vantorel::Advertisements::IAdvertsService, Engine::NoBase, INTERFACE(), INTERFACES(Vantorel::ICoreService),
            ATTRIBUTES(ServiceTypeKeyAttribute(Key("advertsServiceType"), "Vantorel.Advertisements.AdvertsService"),
                       ServiceInitializationConfigurationAttribute(true)));
// The only contract that passes false here; the others that carry this attribute pass true.
// PluginsRemoteConfigHandler works through this contract and does nothing when there is no such
// service.
ENGINE_TYPE(Vantorel::Plugins::IPluginsService, Engine::NoBase, INTERFACE(), INTERFACES(Vantorel::ICoreService),
            ATTRIBUTES(ServiceTypeKeyAttribute(Key("pluginsServiceType"), ""),
                       ServiceInitializationConfigurationAttribute(false)));

// The older names of the contracts, obsolete so that dependency lists naming them still match their services.
#define VANTOREL_OBSOLETE_CONTRACT(Alias, Contract) \
    ENGINE_TYPE(Alias, Engine::NoBase, INTERFACE(), INTERFACES(Contract), ATTRIBUTES(Vantorel::ObsoleteAttribute()))

// Each alias lists its current contract as its interface, just as its class in the header derives
// from that contract. The aliases carry no configuration key of their own; the key stays with the
// contract, so a service is configured in one place.
VANTOREL_OBSOLETE_CONTRACT(Vantorel::IFrameHostModule, Vantorel::IFrameHostService);
// The frame host has two older names, and both lead to the same contract. The date and time and
// localization contracts have none, so they do not appear in this list.
VANTOREL_OBSOLETE_CONTRACT(Vantorel::FrameHost, Vantorel::IFrameHostService);
VANTOREL_OBSOLETE_CONTRACT(Vantorel::IActivityModule, Vantorel::IActivityService);
VANTOREL_OBSOLETE_CONTRACT(Vantorel::IInputModule, Vantorel::IInputService);
// Some older names, like this one and FrameHost, have no leading "I", yet they are registered as
// interfaces like the rest.
VANTOREL_OBSOLETE_CONTRACT(Vantorel::Assets::AssetsModule, Vantorel::Assets::IAssetsService);
VANTOREL_OBSOLETE_CONTRACT(Vantorel::Logging::ILoggerConfiguratorModule, Vantorel::Logging::ILoggerConfiguratorService);
VANTOREL_OBSOLETE_CONTRACT(Vantorel::Data::IDataModule, Vantorel::Data::IDataService);
VANTOREL_OBSOLETE_CONTRACT(Vantorel::States::IStateModule, Vantorel::States::IStateService);
VANTOREL_OBSOLETE_CONTRACT(Vantorel::UI::IUIModule, Vantorel::UI::IUIService);
VANTOREL_OBSOLETE_CONTRACT(Vantorel::Audio::IAudioModule, Vantorel::Audio::IAudioService);
VANTOREL_OBSOLETE_CONTRACT(Vantorel::Store::IStoreModule, Vantorel::Store::IStoreService);
VANTOREL_OBSOLETE_CONTRACT(Vantorel::Advertisements::IAdvertsModule, Vantorel::Advertisements::IAdvertsService);
// An alias needs both its class in the header and its line here, with the same contract in each.
VANTOREL_OBSOLETE_CONTRACT(Vantorel::Plugins::IPluginsModule, Vantorel::Plugins::IPluginsService);
