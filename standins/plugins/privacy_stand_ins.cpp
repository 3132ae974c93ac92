/*
 * Answers the framework's calls for consent and for the advertising id, through classes registered
 * with the bridge while the program's statics are set up. A call checks its listener, takes what
 * it needs from the store and leaves the reply to `AnswerAs`, which is given the configured mode.
 * The consent choice and the id are kept in `Engine::Store`, so later calls find them again; the
 * switches that make a reply fail are read again when the reply runs.
 */
#include <sstream>

#include "engine/content/resources.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scheduler.hpp"
#include "engine/core/store.hpp"
#include "engine/sdk/bridge.hpp"
#include "standins/ads/stand_in_screens.hpp"
#include "standins/plugins/plugin_stand_ins.hpp"

namespace StandIns {

// One id per line, with `#` starting a comment: `  abc  # ads` gives `abc`, and a line with only a
// comment gives nothing. A missing resource gives an empty list.
std::vector<std::string> ConsentDialog::ServiceIds() {
    std::vector<std::string> ids;
    const auto text = Engine::Resources::LoadText(ServicesResource);
    std::istringstream lines(text.value_or(""));
    for (std::string line; std::getline(lines, line);) {
        const auto hash = line.find('#');
        line = line.substr(0, hash);
        // Also removes the carriage return that `getline` leaves in a file with Windows line ends.
        // The cast is needed because `isspace` is undefined for negative values.
        while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) {
            line.pop_back();
        }
        while (!line.empty() && std::isspace(static_cast<unsigned char>(line.front()))) {
            line.erase(0, 1);
        }
        if (!line.empty()) {
            ids.push_back(line);
        }
    }
    return ids;
}

// One choice is applied to every service: ids `a` and `b`, declined, give two entries in
// `consents`, both with status false. With no ids the array is empty.
std::string ConsentDialog::AnswerText(bool accepted) {
    std::string text = "{\"shouldCollectConsent\":false,\"consents\":[";
    bool first = true;
    for (const auto& id : ServiceIds()) {
        text += std::string(first ? "" : ",") + "{\"templateId\":" + Quote(id) +
                ",\"status\":" + (accepted ? "true" : "false") + "}";
        first = false;
    }
    return text + "]}";
}

void ConsentDialog::Reset() {
    ConsentDialogScreen::Hide();
    choice.reset();
    answer = Answer::Normal;
    garbled = false;
    timesShown = 0;
    // Without this the next request would be answered from the remembered choice and the dialog
    // would not come up.
    Engine::Store::DeleteKey(RememberedKey);
}

namespace {

/// Remembers the choice and tells the listener.
void Remember(const std::shared_ptr<Engine::BridgeProxy>& proxy, bool accepted) {
    // Stored before the listener is told, so a listener that asks again from inside its callback
    // is answered from memory.
    Engine::Store::SetString(ConsentDialog::RememberedKey, accepted ? "accepted" : "declined");
    proxy->Invoke("ResponseReceived", {ConsentDialog::AnswerText(accepted)});
}

/// Shows the dialog (or answers from memory) and calls the listener back on a later frame.
void ShowLayer(Engine::Variant listener, bool forceDialog) {
    auto proxy = Engine::Bridge::Share<Engine::BridgeProxy>(listener);
    if (!proxy) {
        throw Engine::BridgeError("showFirstLayerIfNeeded needs a listener");
    }
    const std::string remembered = Engine::Store::GetString(ConsentDialog::RememberedKey);
    // An empty text means no choice was ever made; a refusal is stored as `declined`, so it is
    // remembered just like an acceptance.
    const bool ask = forceDialog || remembered.empty();
    if (ask) {
        // Counted when the call comes in, so a request later met by a preset choice or a failure
        // counts as well.
        ++ConsentDialog::timesShown;
    }
    // `ask` and `remembered` are fixed at the time of the call, while `answer`, `garbled` and
    // `choice` are read when the reply runs. Holding `proxy` keeps the listener alive until then.
    AnswerAs(ConsentDialog::answer, [proxy, ask, remembered] {
        if (ConsentDialog::answer == Answer::Fail) {
            proxy->Invoke("ResponseFailed", {std::string("The consent platform could not show its dialog")});
            return;
        }
        if (ConsentDialog::garbled) {
            // The text breaks off in the middle of an object, so a JSON parser must reject it.
            proxy->Invoke("ResponseReceived", {std::string("{\"consents\": [ {\"templateId\": ")});
            return;
        }
        if (!ask) {
            proxy->Invoke("ResponseReceived", {ConsentDialog::AnswerText(remembered == "accepted")});
        } else if (ConsentDialog::choice) {
            Remember(proxy, *ConsentDialog::choice == ConsentDialog::Choice::Accept);
        } else {
            ConsentDialogScreen::Show([proxy](bool accepted) {
                // The tap lands in the frame's input stage; handed to the main thread's queue first, the answer
                // comes on the next frame, as the platform's other answers do, not inside the tap.
                Engine::Scheduler::Post(
                    [proxy, accepted] { AnswerAfter(0, [proxy, accepted] { Remember(proxy, accepted); }); });
            });
        }
    });
}

[[maybe_unused]] const bool consent = Engine::Bridge::Register(
    Engine::BridgeClassDefinition(ConsentDialog::PluginClass)
        .Static("getInstance", [] { return std::make_shared<Engine::BridgeInstance>(ConsentDialog::PluginClass); })
        .Method<Engine::BridgeInstance>("showFirstLayerIfNeeded",
                                        [](Engine::BridgeInstance&, Engine::Variant listener, bool, int64_t,
                                           bool force) { ShowLayer(listener, force); })
        .Method<Engine::BridgeInstance>("showSecondLayer", [](Engine::BridgeInstance&, Engine::Variant listener, bool) {
            // The second layer is opened to change an earlier choice, so the remembered one does
            // not stand in for the dialog.
            ShowLayer(listener, true);
        }));

// Made once and then read back from the store. The dashes follow digits 8, 12, 16 and 20, which
// gives the usual UUID layout of 8-4-4-4-12, 36 characters in all.
std::string StoredAdvertisingId() {
    std::string id = Engine::Store::GetString("StandIn_AdvertisingId");
    if (id.empty()) {
        static const char* digits = "0123456789abcdef";
        for (int i = 0; i < 32; ++i) {
            id += digits[Engine::Random::Range(0, 16)];
            if (i == 7 || i == 11 || i == 15 || i == 19) {
                id += '-';
            }
        }
        Engine::Store::SetString("StandIn_AdvertisingId", id);
    }
    return id;
}

[[maybe_unused]] const bool advertisingId = Engine::Bridge::Register(
    Engine::BridgeClassDefinition(AdvertisingIdStandIn::PluginClass)
        .Static("fetchAdvertisingIdInfo", [](Engine::Variant listener) {
            auto proxy = Engine::Bridge::Share<Engine::BridgeProxy>(listener);
            // Counted before the listener is checked, so a call that throws is counted too.
            ++AdvertisingIdStandIn::fetches;
            if (!proxy) {
                throw Engine::BridgeError("fetchAdvertisingIdInfo needs a listener");
            }
            const std::string id = StoredAdvertisingId();
            AnswerAs(AdvertisingIdStandIn::answer, [proxy, id] {
                // A failure reports tracking as limited, with an empty id and an error text. With
                // `limitAdTracking` alone the id is still delivered, and it is up to the receiver
                // to heed the flag.
                const bool failed = AdvertisingIdStandIn::answer == Answer::Fail;
                proxy->Invoke("AdvertisingIdInfoReceived",
                              {AdvertisingIdStandIn::limitAdTracking || failed, failed ? std::string() : id,
                               failed ? std::string("Advertising id unavailable") : std::string()});
            });
        }));

}  // namespace
}  // namespace StandIns
