// Registration of the service contracts, with the configuration keys that name their implementations.

#include "framework/core/service_interfaces.hpp"

namespace {
using Vantorel::ServiceInitializationConfigurationAttribute;
using Vantorel::ServiceTypeKeyAttribute;
constexpr const char* kKeys = "servicesFacade/servicesConfig/";
std::string Key(const char* last) {
    return std::string(kKeys) + last;
}
}  // namespace

ENGINE_TYPE(Vantorel::IFrameHostService, Engine::NoBase, INTERFACE(), INTERFACES(Vantorel::ICoreService),
            ATTRIBUTES(ServiceTypeKeyAttribute(Key("frameHostServiceType"), "Vantorel.FrameHostService"),
                       ServiceInitializationConfigurationAttribute(true)));
ENGINE_TYPE(Vantorel::IActivityService, Engine::NoBase, INTERFACE(), INTERFACES(Vantorel::IAsyncCoreService),
            ATTRIBUTES(ServiceTypeKeyAttribute(Key("activityModuleType"), "Vantorel.ActivityService"),
                       ServiceInitializationConfigurationAttribute(true)));
ENGINE_TYPE(Vantorel::IInputService, Engine::NoBase, INTERFACE(), INTERFACES(Vantorel::ICoreService),
            ATTRIBUTES(ServiceTypeKeyAttribute(Key("inputServiceType"), "Vantorel.Input.InputService"),
                       ServiceInitializationConfigurationAttribute(true)));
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
ENGINE_TYPE(Vantorel::Logging::ILoggerConfiguratorService, Engine::NoBase, INTERFACE(),
            INTERFACES(Vantorel::ICoreService),
            ATTRIBUTES(ServiceTypeKeyAttribute(Key("loggerConfiguratorServiceType"),
                                               "Vantorel.FilteredLoggerConfigurator.LoggerConfiguratorService"),
                       ServiceInitializationConfigurationAttribute(true)));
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
ENGINE_TYPE(Vantorel::Plugins::IPluginsService, Engine::NoBase, INTERFACE(), INTERFACES(Vantorel::ICoreService),
            ATTRIBUTES(ServiceTypeKeyAttribute(Key("pluginsServiceType"), ""),
                       ServiceInitializationConfigurationAttribute(false)));
