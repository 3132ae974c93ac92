/*
 * Receives web view events from the phone side, checks their shape and passes them to the callback
 * on the main thread. OnCall unpacks the arguments and OnAdEventReceived chooses between a direct
 * call and a hand-over.
 */
#include "framework/crosspromo/android_callback_handler.hpp"

#include "framework/foundation/log.hpp"
#include "framework/foundation/thread_utility.hpp"

namespace Vantorel::CrossPromo {

AndroidCallbackHandler::AndroidCallbackHandler(AndroidAdEventReceivedDelegate callback)
    : Engine::BridgeProxy(ListenerInterface, nullptr), callback(std::move(callback)) {}

void AndroidCallbackHandler::OnAdEventReceived(const std::string& adId, const std::string& eventId,
                                               const std::string& data) {
    if (!callback) {
        return;
    }
    if (Utility::ThreadUtility::IsMainThread()) {
        callback(adId, eventId, data);
        return;
    }
    // The callback and strings are captured by value, since the references may be gone when the
    // action runs. It does not capture the handler, so it does not depend on the handler's
    // lifetime.
    Utility::ThreadUtility::ExecuteOnMainThread([action = callback, adId, eventId, data] { action(adId, eventId, data); });
}

void AndroidCallbackHandler::OnCall(const std::string& method, std::span<const Engine::Variant> arguments) {
    // The phone's interface names its method in either case convention.
    const bool known = method == EventMethod || method == "onAdEventReceived";
    // The count is checked before the three arguments are indexed below; a call that does not fit
    // is logged and dropped.
    if (!known || arguments.size() != 3) {
        Log::WarningFormat("[CP] Unknown web view callback {0} with {1} arguments", method, arguments.size());
        return;
    }
    // An argument that is not a string becomes an empty one, and the event is still delivered.
    const auto text = [](const Engine::Variant& value) {
        const auto* string = std::get_if<std::string>(&value);
        return string ? *string : std::string();
    };
    OnAdEventReceived(text(arguments[0]), text(arguments[1]), text(arguments[2]));
}

}  // namespace Vantorel::CrossPromo
