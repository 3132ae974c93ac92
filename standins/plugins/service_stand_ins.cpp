/*
 * Stands in for remote configuration, analytics, attribution, the social network, crash reports,
 * messages, permissions and device values. Constants initialized at start-up register one bridge
 * class per service, and the framework's calls then land in the lambdas given there. Most calls
 * end as a record in one of the `Recorders` logs, after a small gate function has checked consent
 * or whether the service was started. Calls that owe a reply go to a listener, either at once or
 * through `AnswerAs` with the service's configured mode. Consent and start flags are shared static
 * state, which `Reset` puts back.
 */
#include <fmt/core.h>

#include <fstream>
#include <sstream>

#include "engine/content/resources.hpp"
#include "engine/core/random.hpp"
#include "engine/core/store.hpp"
#include "engine/device/device.hpp"
#include "engine/sdk/bridge.hpp"
#include "standins/plugins/plugin_stand_ins.hpp"

namespace StandIns {

namespace {
std::string Text(const Engine::Variant& value) {
    if (const auto* text = std::get_if<std::string>(&value)) {
        return *text;
    }
    if (const auto* integer = std::get_if<int64_t>(&value)) {
        return std::to_string(*integer);
    }
    if (const auto* real = std::get_if<double>(&value)) {
        return fmt::format("{}", *real);
    }
    if (const auto* flag = std::get_if<bool>(&value)) {
        return *flag ? "true" : "false";
    }
    return "";
}
const char* Flag(bool value) {
    return value ? "true" : "false";
}

/// A list the framework reads with "size" and "get".
class ListStandIn : public Engine::BridgeInstance {
public:
    ListStandIn() : BridgeInstance("java.util.List") {}
    std::vector<Engine::Variant> items;
    // Shares ownership of the objects that `items` refers to. The references are made from raw
    // pointers, so these entries are what ties the objects' lives to the list.
    std::vector<std::shared_ptr<Engine::BridgeShared>> keep;
};

// Returned by reference so that `setHostProxyListener` can replace it. It is null until a listener
// is set, and each use has to check for that.
std::shared_ptr<Engine::BridgeProxy>& RemoteListener() {
    static std::shared_ptr<Engine::BridgeProxy> listener;
    return listener;
}

/// The plug-in's fetch-data object: "fetched", the changed entries and the removed keys.
std::shared_ptr<Engine::BridgeInstance> FetchData(bool fetched, const std::map<std::string, std::string>& changed,
                                                  const std::vector<std::string>& removed) {
    auto data = std::make_shared<Engine::BridgeInstance>("com.vantorel.firebase.remoteconfig.FetchData");
    data->SetField("fetched", fetched);
    auto entries = std::make_shared<ListStandIn>();
    // Each changed value becomes an object with two fields, referred to from `items` and owned
    // through `keep`. With two changed keys and one removed key, `items` ends with two elements
    // and `keep` with three, the third being the list of removed keys.
    for (const auto& [key, value] : changed) {
        auto entry = std::make_shared<Engine::BridgeInstance>("com.vantorel.firebase.remoteconfig.Entry");
        entry->SetField("key", key);
        entry->SetField("value", value);
        entries->items.emplace_back(Engine::Ref<Engine::Object>(entry.get()));
        entries->keep.push_back(entry);
    }
    auto removedList = std::make_shared<ListStandIn>();
    for (const auto& key : removed) {
        removedList->items.emplace_back(key);
    }
    data->SetField("changedEntries", Engine::Ref<Engine::Object>(entries.get()));
    data->SetField("removedEntries", Engine::Ref<Engine::Object>(removedList.get()));
    // The list of removed keys has no other lasting owner: it is kept by `entries`, which in turn
    // is kept by `alive`.
    entries->keep.push_back(removedList);
    data->SetField("lists", Engine::Ref<Engine::Object>(entries.get()));
    static std::vector<std::shared_ptr<Engine::BridgeShared>> alive;  // The lists live as long as the process.
    // Only the lists are kept here. The returned object belongs to the caller, who has to hold it
    // while the listener reads it.
    alive.push_back(entries);
    return data;
}

}  // namespace

// Reads the file again at each call, so an edit shows at the next fetch without a restart. The
// choice between the two sources rests on whether the data folder's file opens, not on what is in
// it.
std::map<std::string, std::string> RemoteConfigStandIn::Values() {
    std::optional<std::string> text;
    if (!Settings::DataFolder().empty()) {
        std::ifstream file(Settings::DataFolder() / DataFile);
        if (file) {
            std::stringstream buffer;
            buffer << file.rdbuf();
            text = buffer.str();
        }
    }
    if (!text) {
        text = Engine::Resources::LoadText(ContentResource);
    }
    // Text that `ParseFlatObject` does not accept gives an empty set. A bad file in the data
    // folder therefore does not bring back the values of the content.
    return text ? ParseFlatObject(*text).value_or(std::map<std::string, std::string>{})
                : std::map<std::string, std::string>{};
}

void RemoteConfigStandIn::PushUpdate(const std::map<std::string, std::string>& changed,
                                     const std::vector<std::string>& removed) {
    // The listener is called right here, before `PushUpdate` returns; with none registered the
    // update is dropped and not kept for later.
    if (auto listener = RemoteListener()) {
        // `data` must stay in scope until `Invoke` returns, since the reference passed on is made
        // from its raw pointer.
        auto data = FetchData(true, changed, removed);
        listener->Invoke("UpdateValues", {Engine::Ref<Engine::Object>(data.get())});
    }
}

// As with the other three logs, a static inside the function is made at the first call, so it can
// be used whatever the order in which the program's statics are set up.
EventLog& Recorders::Analytics() {
    static EventLog log("analytics");
    return log;
}
EventLog& Recorders::Attribution() {
    static EventLog log("attribution");
    return log;
}
EventLog& Recorders::Social() {
    static EventLog log("social");
    return log;
}
EventLog& Recorders::Crashes() {
    static EventLog log("crashes");
    return log;
}

// Consents go back to absent, which is not the same as refused: analytics and crash records are
// written again afterwards. Attribution and social events stay off until `startSDK` and `Init` are
// called anew. Registered listeners and the ids in the store are left as they are.
void Recorders::Reset() {
    Analytics().Clear();
    Attribution().Clear();
    Social().Clear();
    Crashes().Clear();
    analyticsConsent.reset();
    crashCollection.reset();
    socialAutoLog.reset();
    socialAdvertiserTracking.reset();
    inAppCollection.reset();
    attributionStarted = false;
    socialInitialized = false;
    attributionAnswer = Answer::Normal;
    socialAnswer = Answer::Normal;
}

namespace {

// Remote configuration -------------------------------------------------------------------------------------------

[[maybe_unused]] const bool lists = Engine::Bridge::Register(
    Engine::BridgeClassDefinition("java.util.List")
        .Method<ListStandIn>("size", [](ListStandIn& self) { return static_cast<int64_t>(self.items.size()); })
        .Method<ListStandIn>("get", [](ListStandIn& self, int64_t index) {
            // The size is cast to a signed type before the comparison, so -1 is compared as -1 and
            // not as a huge unsigned number. A list of two accepts 0 and 1.
            if (index < 0 || index >= static_cast<int64_t>(self.items.size())) {
                throw Engine::BridgeError("index out of range");
            }
            return self.items[static_cast<size_t>(index)];
        }));

// Both getters dereference the field without a check. That holds for objects made by `FetchData`,
// which sets both fields even when a list is empty; an object of this class made elsewhere must do
// the same.
[[maybe_unused]] const bool fetchData = Engine::Bridge::Register(
    Engine::BridgeClassDefinition("com.vantorel.firebase.remoteconfig.FetchData")
        .Method<Engine::BridgeInstance>("getChangedEntries",
                                        [](Engine::BridgeInstance& self) { return *self.FindField("changedEntries"); })
        .Method<Engine::BridgeInstance>(
            "getRemovedEntries", [](Engine::BridgeInstance& self) { return *self.FindField("removedEntries"); }));

// The listener is kept outside the instance, so it does not matter that each `getInstance` makes a
// new object: all of them share the one listener.
[[maybe_unused]] const bool remoteConfig = Engine::Bridge::Register(
    Engine::BridgeClassDefinition(RemoteConfigStandIn::PluginClass)
        .Static("getInstance",
                [] { return std::make_shared<Engine::BridgeInstance>(RemoteConfigStandIn::PluginClass); })
        .Method<Engine::BridgeInstance>("setHostProxyListener",
                                        [](Engine::BridgeInstance&, Engine::Variant listener) {
                                            // A second call replaces the former listener. Replies
                                            // not yet given go to the new one, because they look
                                            // it up only when they run.
                                            RemoteListener() = Engine::Bridge::Share<Engine::BridgeProxy>(listener);
                                        })
        .Method<Engine::BridgeInstance>("initialize",
                                        [](Engine::BridgeInstance&, int64_t) {
                                            AnswerAs(RemoteConfigStandIn::initialize, [] {
                                                if (auto listener = RemoteListener()) {
                                                    listener->Invoke("InitializeSucceeded", {});
                                                }
                                            });
                                        })
        .Method<Engine::BridgeInstance>("fetch", [](Engine::BridgeInstance&) {
            // Counted when asked for, so fetches that fail or are never answered count too.
            ++RemoteConfigStandIn::fetches;
            AnswerAs(RemoteConfigStandIn::fetch, [] {
                // Looked up at the time of the reply, not captured at the call: a listener set in
                // between still gets the result.
                auto listener = RemoteListener();
                if (!listener) {
                    return;
                }
                // The mode is read again here, so changing it between the call and its reply
                // changes the outcome.
                if (RemoteConfigStandIn::fetch == Answer::Fail) {
                    listener->Invoke("FetchFailed", {});
                    return;
                }
                // The values are read when the reply runs, so they are those of that moment. No
                // removed keys are listed; only `PushUpdate` reports removals. `data` has to live
                // until `Invoke` is done.
                auto data = FetchData(true, RemoteConfigStandIn::Values(), {});
                listener->Invoke("FetchSucceeded", {Engine::Ref<Engine::Object>(data.get())});
            });
        }));

// Analytics ------------------------------------------------------------------------------------------------------

/// Writes an analytics record unless the player declined analytics.
void Analyze(const std::string& event, std::map<std::string, std::string> fields = {}) {
    // The consent has three states, and an empty optional does not equal false. Events are
    // therefore recorded while nobody was asked yet and after a yes, and dropped only after a
    // clear no.
    if (Recorders::analyticsConsent == false) {
        return;
    }
    Recorders::Analytics().Write(event, fields);
}

// Reads back what `Put` stored, going by the key list. After `putString("mode", "easy")` and
// `putInt("score", 10)` the result has `mode` as `easy` and `score` as `10`. A value that is no
// bridge instance, or one without a key list, gives an empty map.
std::map<std::string, std::string> BundleFields(const Engine::Variant& bundle) {
    std::map<std::string, std::string> fields;
    if (auto instance = Engine::Bridge::Share<Engine::BridgeInstance>(bundle)) {
        if (const auto* keys = instance->FindField("keys")) {
            std::istringstream list(Text(*keys));
            for (std::string key; std::getline(list, key, '\n');) {
                if (const auto* value = instance->FindField("value:" + key)) {
                    fields[key] = Text(*value);
                }
            }
        }
    }
    return fields;
}

// Fields can only be looked up by name, so the bundle keeps its own list of keys, one per line, in
// the field `keys`. The values lie under `value:` and the key, which keeps a bundle key that is
// itself called `keys` from overwriting the list.
void Put(Engine::BridgeInstance& bundle, const std::string& key, const Engine::Variant& value) {
    const auto* keys = bundle.FindField("keys");
    std::string list = keys ? Text(*keys) : "";
    // Asked before the value is set below; the other way round the field would already be there
    // and no key would get on the list. Putting a key a second time replaces its value and leaves
    // the list alone.
    if (!bundle.FindField("value:" + key)) {
        list += key + "\n";
    }
    bundle.SetField("keys", list);
    bundle.SetField("value:" + key, value);
}

// The typed methods all end in `Put`, which keeps the value in its own kind; it becomes text only
// when an event is logged with the bundle.
[[maybe_unused]] const bool bundle = Engine::Bridge::Register(
    Engine::BridgeClassDefinition("android.os.Bundle")
        .Constructor([] { return std::make_shared<Engine::BridgeInstance>("android.os.Bundle"); })
        .Method<Engine::BridgeInstance>("putString", [](Engine::BridgeInstance& self, std::string key,
                                                        Engine::Variant value) { Put(self, key, value); })
        .Method<Engine::BridgeInstance>(
            "putInt", [](Engine::BridgeInstance& self, std::string key, int64_t value) { Put(self, key, value); })
        .Method<Engine::BridgeInstance>(
            "putLong", [](Engine::BridgeInstance& self, std::string key, int64_t value) { Put(self, key, value); })
        .Method<Engine::BridgeInstance>(
            "putFloat", [](Engine::BridgeInstance& self, std::string key, double value) { Put(self, key, value); })
        .Method<Engine::BridgeInstance>(
            "putDouble", [](Engine::BridgeInstance& self, std::string key, double value) { Put(self, key, value); })
        .Method<Engine::BridgeInstance>(
            "putBoolean", [](Engine::BridgeInstance& self, std::string key, bool value) { Put(self, key, value); }));

// Events and consent are static calls, while the listener is a field of the instance it was set
// on. As `getInstance` makes a new object each time, the listener has to be set and the instance
// id asked for on the same object.
[[maybe_unused]] const bool analytics = Engine::Bridge::Register(
    Engine::BridgeClassDefinition("com.velmora.sdk.firebase.core.Analytics")
        .Static("getInstance",
                [] { return std::make_shared<Engine::BridgeInstance>("com.velmora.sdk.firebase.core.Analytics"); })
        .Method<Engine::BridgeInstance>(
            "setHostProxyListener",
            [](Engine::BridgeInstance& self, Engine::Variant listener) { self.SetField("listener", listener); })
        .Method<Engine::BridgeInstance>("getAppInstanceId",
                                        [](Engine::BridgeInstance& self) {
                                            // Reads the field that `setHostProxyListener` sets, so
                                            // that call has to come first on this instance.
                                            auto proxy =
                                                Engine::Bridge::Share<Engine::BridgeProxy>(*self.FindField("listener"));
                                            std::string id = Engine::Store::GetString("StandIn_AppInstanceId");
                                            if (id.empty()) {
                                                // Each half is padded to eight hexadecimal digits,
                                                // so the id is 16 long whatever was drawn: 255 and
                                                // 4096 give `000000ff00001000`. The upper bound of 2
                                                // to the power of 30 fits in eight digits.
                                                id = fmt::format("{:08x}{:08x}", Engine::Random::Range(0, 1 << 30),
                                                                 Engine::Random::Range(0, 1 << 30));
                                                // Kept in the store, so that later calls and later
                                                // runs report the same id, as long as the store
                                                // keeps it.
                                                Engine::Store::SetString("StandIn_AppInstanceId", id);
                                            }
                                            if (proxy) {
                                                // Called from inside `getAppInstanceId`, with no
                                                // delay and no configured mode; the listener must be
                                                // ready for that.
                                                proxy->Invoke("AppInstanceIdReceived", {id});
                                            }
                                        })
        .Static("logEvent", [](std::string name) { Analyze(name); })
        .Static("logEvent", [](std::string name, Engine::Variant bundle) { Analyze(name, BundleFields(bundle)); })
        .Static("setConsent",
                [](bool granted) {
                    Recorders::analyticsConsent = granted;
                    // Written straight to the log and not through `Analyze`, which would drop the
                    // record of a refusal because the consent was set to false just before.
                    Recorders::Analytics().Write("setConsent", {{"granted", Flag(granted)}});
                })
        .Static("setUserId", [](std::string id) { Analyze("setUserId", {{"id", id}}); })
        .Static(
            "setUserProperty",
            [](std::string name, std::string value) { Analyze("setUserProperty", {{"name", name}, {"value", value}}); })
        .Static("setSessionTimeoutDuration", [](int64_t milliseconds) {
            Analyze("setSessionTimeoutDuration", {{"ms", std::to_string(milliseconds)}});
        }));

// Keeps each entry as a field under its own key. Unlike the bundle it holds no list of keys, so
// the entries can be looked up by name but not gone through.
[[maybe_unused]] const bool hashMap = Engine::Bridge::Register(
    Engine::BridgeClassDefinition("java.util.HashMap")
        .Constructor([] { return std::make_shared<Engine::BridgeInstance>("java.util.HashMap"); })
        .Method<Engine::BridgeInstance>("put", [](Engine::BridgeInstance& self, std::string key,
                                                  Engine::Variant value) { self.SetField(key, value); }));

// Attribution ----------------------------------------------------------------------------------------------------

std::shared_ptr<Engine::BridgeProxy>& AttributionListener() {
    static std::shared_ptr<Engine::BridgeProxy> listener;
    return listener;
}

// Events that come too early are dropped, not queued: a `setCustomerUserId` before `startSDK`
// leaves no record, and starting later does not bring it back.
void Attribute(const std::string& event, std::map<std::string, std::string> fields = {}) {
    // Before its start the attribution service sends nothing: it starts only once consent was asked.
    if (Recorders::attributionStarted) {
        Recorders::Attribution().Write(event, fields);
    }
}

[[maybe_unused]] const bool attribution = Engine::Bridge::Register(
    Engine::BridgeClassDefinition("com.vantorel.appsflyer.AppsFlyerAgent")
        .Static("initSDK",
                [](std::string, std::string, Engine::Variant listener) {
                    // The two texts before the listener are ignored. Nothing is recorded or
                    // answered yet; that begins with `startSDK`.
                    AttributionListener() = Engine::Bridge::Share<Engine::BridgeProxy>(listener);
                })
        .Static("setIsDebug", [](bool) {})
        .Static("enableTCFDataCollection", [](bool) {})
        .Static("setCustomerUserId", [](std::string id) { Attribute("setCustomerUserId", {{"id", id}}); })
        .Static("startSDK",
                [] {
                    // Set at once and not in the reply, so events sent right after `startSDK` are
                    // recorded even if the conversion data comes late or never.
                    Recorders::attributionStarted = true;
                    Recorders::Attribution().Write("startSDK");
                    AnswerAs(Recorders::attributionAnswer, [] {
                        auto listener = AttributionListener();
                        if (!listener) {
                            return;
                        }
                        // Mode and data are both read when the reply runs, so a test can still set
                        // them after the start. Either a failing mode or an empty text leads to
                        // the failure callback.
                        if (Recorders::attributionAnswer == Answer::Fail || Recorders::conversionData.empty()) {
                            listener->Invoke("onConversionDataFail", {std::string("Conversion data unavailable")});
                        } else {
                            listener->Invoke("onConversionDataSuccess", {Recorders::conversionData});
                        }
                    });
                })
        .Static("updateServerUninstallToken", [](std::string) {})
        .Static("sendEvent", [](std::string name,
                                Engine::Variant parameters) { Attribute(name, {{"parameters", Text(parameters)}}); })
        .Static("setAdditionalData",
                [](std::string data) { Recorders::Attribution().Write("setAdditionalData", {{"data", data}}); })
        .Static("getAppsFlyerId",
                [] {
                    std::string id = Engine::Store::GetString("StandIn_AttributionId");
                    if (id.empty()) {
                        // Two numbers of six digits with a dash between, such as `123456-654321`.
                        // The id is drawn once and then read from the store, and it can be asked
                        // for before the service is started.
                        id = fmt::format("{}-{}", Engine::Random::Range(100000, 999999),
                                         Engine::Random::Range(100000, 999999));
                        Engine::Store::SetString("StandIn_AttributionId", id);
                    }
                    return id;
                })
        .Static("startAdRevenue", [](bool) {})
        .Static("logAdRevenue", [](std::string network, int64_t mediation, double revenue, std::string currency,
                                   std::string parameters) {
            // `fmt` writes the shortest text that reads back as the same number, which matters for
            // tiny amounts: 0.0000012 becomes `1.2e-06`, where `std::to_string` would cut it to
            // `0.000001`. Like other events, revenue before the start is dropped.
            Attribute("logAdRevenue", {{"network", network},
                                       {"mediation", std::to_string(mediation)},
                                       {"revenue", fmt::format("{}", revenue)},
                                       {"currency", currency},
                                       {"parameters", parameters}});
        }));

// Social network -------------------------------------------------------------------------------------------------

void Socialize(const std::string& event, std::map<std::string, std::string> fields = {}) {
    // Until `Init` has been answered, events are dropped and not kept for later.
    if (!Recorders::socialInitialized) {
        return;
    }
    // Every event carries the tracking state of its own moment, so a log shows which events came
    // before a change. A state never given counts as `false`. `fields` is a copy, so the caller's
    // map is not changed.
    fields["advertiserTracking"] = Recorders::socialAdvertiserTracking == true ? "true" : "false";
    Recorders::Social().Write(event, fields);
}

[[maybe_unused]] const bool social = Engine::Bridge::Register(
    Engine::BridgeClassDefinition("com.vantorel.facebook.FacebookAgent")
        .Static("Init",
                [](std::string, std::string, bool, bool, bool, bool, bool, std::string, Engine::Variant listener) {
                    // The reply below captures this shared pointer, which keeps the listener alive
                    // until `OnInitComplete` is called.
                    auto proxy = Engine::Bridge::Share<Engine::BridgeProxy>(listener);
                    AnswerAs(Recorders::socialAnswer, [proxy] {
                        // Set in the reply and not at the call: between the two `IsInitialized` is
                        // still false and events are dropped. It is set before the listener is
                        // told, so an event logged from inside `OnInitComplete` is recorded.
                        Recorders::socialInitialized = true;
                        if (proxy) {
                            proxy->Invoke("OnInitComplete", {});
                        }
                    });
                })
        .Static("IsInitialized", [] { return Recorders::socialInitialized; })
        .Static("IsLoggedIn", [] { return false; })
        .Static("ActivateApp", [] { Socialize("ActivateApp"); })
        .Static("SetDataProcessingOptions", [](std::string) {})
        .Static("SetAutoLogAppEventsEnabled",
                [](bool enabled) {
                    // The two consent switches write to the log directly, so they are recorded
                    // before `Init` too, and their records carry no `advertiserTracking` field.
                    Recorders::socialAutoLog = enabled;
                    Recorders::Social().Write("SetAutoLogAppEventsEnabled", {{"enabled", Flag(enabled)}});
                })
        .Static("SetAdvertiserTrackingEnabled",
                [](bool enabled) {
                    Recorders::socialAdvertiserTracking = enabled;
                    Recorders::Social().Write("SetAdvertiserTrackingEnabled", {{"enabled", Flag(enabled)}});
                })
        .Static("LogAppEvent",
                [](std::string name, Engine::Variant value, std::string parameters) {
                    // The value comes as a variant because it may be of different kinds or absent;
                    // `Text` turns an absent one into an empty text.
                    Socialize(name, {{"value", Text(value)}, {"parameters", parameters}});
                })
        .Static("LogPurchase",
                [](double amount, std::string currency, std::string) {
                    // A purchase is logged under a fixed event name with its amount and currency;
                    // the third argument is not recorded.
                    Socialize("fb_mobile_purchase", {{"amount", fmt::format("{}", amount)}, {"currency", currency}});
                })
        .Static("LogOut", [] {}));

// Crash reports --------------------------------------------------------------------------------------------------

void Report(const std::string& event, std::map<std::string, std::string> fields) {
    // As with analytics, only a clear no stops the records: an empty optional differs from false,
    // so reports are written until collection is switched off.
    if (Recorders::crashCollection != false) {
        Recorders::Crashes().Write(event, fields);
    }
}

[[maybe_unused]] const bool crashes = Engine::Bridge::Register(
    Engine::BridgeClassDefinition("com.velmora.sdk.firebase.FCrashlytics")
        .Static("setCustomKey",
                [](std::string key, Engine::Variant value) {
                    Report("setCustomKey", {{"key", key}, {"value", Text(value)}});
                })
        .Static("logMessage", [](std::string message) { Report("logMessage", {{"message", message}}); })
        .Static("setUserId", [](std::string id) { Report("setUserId", {{"id", id}}); })
        .Static("logException", [](std::string what) { Report("logException", {{"what", what}}); })
        .Static("setCrashlyticsCollectionEnabled", [](bool enabled) {
            Recorders::crashCollection = enabled;
            // Bypasses `Report`, so that switching collection off is itself recorded.
            Recorders::Crashes().Write("setCrashlyticsCollectionEnabled", {{"enabled", Flag(enabled)}});
        }));

// Push and in-app messages, permissions, device values -----------------------------------------------------------

[[maybe_unused]] const bool messaging = Engine::Bridge::Register(
    Engine::BridgeClassDefinition("com.velmora.plugins.firebase.messaging.VLFirebaseMessagingService")
        .StaticField("HOST_OBJECT", std::string("FirebaseMessagingReceiver"))
        .Static("fetchToken",
                [] {
                    // The token goes out inside the call, addressed by the name of the receiving
                    // object, the same one that `HOST_OBJECT` gives. It is a fixed text, so tests
                    // can compare against it.
                    Engine::Bridge::SendMessage("FirebaseMessagingReceiver", "OnTokenFetchSucceeded",
                                                "stand-in-push-token");
                })
        .Static("clearNotifications", [] {})
        .Static("manualRegisterNotification", [] {})
        .Static("getIntentExtras", [] { return Engine::Variant(); }));

// Only the collection switch leaves a trace, in `inAppCollection`; the other calls are accepted
// and do nothing, and no message is ever shown.
[[maybe_unused]] const bool inApp = Engine::Bridge::Register(
    Engine::BridgeClassDefinition("com.velmora.sdk.firebaseinappmessaging.NativeFirebaseInAppMessaging")
        .StaticField("HOST_OBJECT", std::string("FirebaseInAppMessaging"))
        .Static("initialize", [] {})
        .Static("triggerEvent", [](std::string) {})
        .Static("setMessagesSuppressed", [](bool) {})
        .Static("setAutomaticDataCollectionEnabled", [](bool enabled) { Recorders::inAppCollection = enabled; }));

// Two classes are registered by one constant. Because of the `&&`, the second is registered only
// if the first `Register` returned true.
[[maybe_unused]] const bool permissions =
    Engine::Bridge::Register(
        Engine::BridgeClassDefinition("com.velmora.nativepermissions.PermissionRequester")
            .Constructor([] {
                return std::make_shared<Engine::BridgeInstance>("com.velmora.nativepermissions.PermissionRequester");
            })
            .Method<Engine::BridgeInstance>(
                "requestAllPermissions",
                [](Engine::BridgeInstance&, std::string, Engine::Variant proxy) {
                    // The listener is called at once with the notification permission, whatever
                    // text came as the first argument. Without a usable listener the call does
                    // nothing.
                    if (auto listener = Engine::Bridge::Share<Engine::BridgeProxy>(proxy)) {
                        listener->Invoke("RequestPermission", {std::string("android.permission.POST_NOTIFICATIONS")});
                    }
                })) &&
    Engine::Bridge::Register(Engine::BridgeClassDefinition("com.vantorel.device.Permission")
                                 .Static("requestUserPermission", [](std::string name, Engine::Variant callbacks) {
                                     // Each request is granted at once, with the requested name
                                     // handed back; no dialog is shown and no refusal can be had
                                     // from here.
                                     if (auto listener = Engine::Bridge::Share<Engine::BridgeProxy>(callbacks)) {
                                         listener->Invoke("OnPermissionGranted", {name});
                                     }
                                 }));

// Maps a two-letter region to its three-letter country code: `DE` gives `DEU`. A region that is
// not in the table, the empty one included, gives `USA`, so a new market needs its own row here to
// be told apart.
std::string Alpha3(const std::string& region) {
    static const std::map<std::string, std::string> table{
        {"US", "USA"}, {"GB", "GBR"}, {"DE", "DEU"}, {"FR", "FRA"}, {"ES", "ESP"}, {"IT", "ITA"}, {"NL", "NLD"},
        {"PL", "POL"}, {"PT", "PRT"}, {"BR", "BRA"}, {"MX", "MEX"}, {"CA", "CAN"}, {"AU", "AUS"}, {"JP", "JPN"},
        {"KR", "KOR"}, {"CN", "CHN"}, {"IN", "IND"}, {"RU", "RUS"}, {"TR", "TUR"}, {"UA", "UKR"}, {"SE", "SWE"},
        {"NO", "NOR"}, {"DK", "DNK"}, {"FI", "FIN"}, {"CZ", "CZE"}, {"AT", "AUT"}, {"CH", "CHE"}, {"BE", "BEL"}};
    const auto found = table.find(region);
    return found == table.end() ? "USA" : found->second;
}

// The region is read from the device at each call, so a change of region shows at once. A system
// property is answered with an empty text whatever its name.
[[maybe_unused]] const bool device = Engine::Bridge::Register(
    Engine::BridgeClassDefinition("com.vud.oskelandroidnative.Utils")
        .Static("instance", [] { return std::make_shared<Engine::BridgeInstance>("com.vud.oskelandroidnative.Utils"); })
        .Static("getISOCountry", [] { return Alpha3(Engine::Device::Region()); })
        .Static("GetAndroidSystemProperty", [](std::string) { return std::string(); }));

}  // namespace
}  // namespace StandIns
