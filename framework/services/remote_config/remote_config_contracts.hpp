#pragma once
// One flat set of remote values (text keys to text values), fetched at start and pushed live: the contract of the
// native backend and of the framework service that forwards to it.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/event.hpp"
#include "engine/core/task.hpp"
#include "framework/core/core_service.hpp"

namespace Vantorel::Firebase {

using RemoteValues = std::map<std::string, std::string>;

/// What the start-up handler, the service and the facade use of remote configuration. All on the main thread.
class IRemoteConfigSource {
public:
    virtual ~IRemoteConfigSource() = default;
    virtual Engine::Event<>& FirebaseRemoteConfigInitializedSuccessful() = 0;
    virtual Engine::Event<const RemoteValues&>& RemoteConfigLoadingSucceeded() = 0;
    virtual Engine::Event<>& RemoteConfigLoadingFailed() = 0;
    /// (all values, the keys that changed)
    virtual Engine::Event<const RemoteValues&, const std::vector<std::string>&>& RemoteConfigUpdated() = 0;
    virtual bool IsRemoteConfigInitialized() const = 0;
    /// At least one value is held.
    virtual bool IsRemoteConfigLoaded() const = 0;
    virtual bool IsFetching() const = 0;
    virtual const RemoteValues& RemoteConfig() const = 0;
    /// Reports through the two events.
    virtual void FetchRemoteConfig() = 0;
    /// Exactly one of the callbacks runs once the fetch in progress (shared by every caller) ends.
    virtual void FetchRemoteConfig(std::function<void(const RemoteValues&)> succeeded,
                                   std::function<void()> failed) = 0;
    /// The values, or nothing after a failure.
    virtual Engine::Task<std::optional<RemoteValues>> FetchRemoteConfigAsync() = 0;
};

class IFirebaseRemoteConfig : public virtual IRemoteConfigSource {
public:
    virtual bool IsInitialized() const = 0;
    virtual void Initialize() = 0;
    virtual void Deinitialize() = 0;
};

class IFirebaseRemoteConfigService : public virtual ICoreService, public virtual IRemoteConfigSource {};

}  // namespace Vantorel::Firebase
