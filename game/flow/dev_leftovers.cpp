/*
 * Small development components that work independently of one another. One steps through an
 * animation player's clips by keyboard, one spends frame time on random draws, and one can post a
 * text as a web form and log the outcome. The other three are registered with no behaviour of
 * their own.
 */
#include "game/flow/dev_leftovers.hpp"

#include <memory>

#include "engine/animation/animation_player.hpp"
#include "engine/core/console.hpp"
#include "engine/core/format.hpp"
#include "engine/core/math.hpp"
#include "engine/core/random.hpp"
#include "engine/core/type.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/text.hpp"
#include "framework/core/web_request.hpp"

ENGINE_TYPE(AnimationTest, Engine::Component, FIELDS(text));
ENGINE_TYPE(CPULoad, Engine::Component, FIELDS(loopCount, randomizeInPercent));
ENGINE_TYPE(TestGoogleDoc, Engine::Component, FIELDS(url), METHODS(SendDataToGoogleSheet));
ENGINE_TYPE(Orvant::AndroidKeyHashGenerator, Engine::Component);
ENGINE_TYPE(Shortcuts, Engine::Component);
ENGINE_TYPE(TimeDebug, Engine::Component);

void AnimationTest::OnStart() {
    player_ = GetComponent<Engine::AnimationPlayer>();
    if (!player_) {
        return;
    }
    for (const auto& clip : player_->clips) {
        // Empty slots are skipped, so an index here can differ from the clip's place in the
        // player: clips A, none, B give B index 1.
        if (clip) {
            names_.push_back(clip->Name());
        }
    }
}

void AnimationTest::OnFrame() {
    if (!player_ || names_.empty()) {
        return;
    }
    const int count = static_cast<int>(names_.size());
    // Looping is done by starting the clip again once it has stopped. PlayCurrent reads the shift
    // key anew each time, so letting go of it ends the loop after the pass that is running.
    if (looping_ && !player_->IsPlaying()) {
        PlayCurrent();
    }
    if (Engine::Input::GetKeyDown(Engine::KeyCode::RightArrow)) {
        current_ = (current_ + 1) % count;
        PlayCurrent();
    } else if (Engine::Input::GetKeyDown(Engine::KeyCode::LeftArrow)) {
        // Adding count first keeps the left side from going negative, where % would give a
        // negative index: with 4 clips, stepping left from 0 gives (0 + 4 - 1) % 4 = 3.
        current_ = (current_ + count - 1) % count;
        PlayCurrent();
    } else if (Engine::Input::GetKeyDown(Engine::KeyCode::Space)) {
        PlayCurrent();
    }
}

void AnimationTest::PlayCurrent() {
    looping_ = Engine::Input::GetKey(Engine::KeyCode::LeftShift);
    const std::string& name = names_[static_cast<size_t>(current_)];
    player_->Stop();
    player_->Play(name);
    if (text) {
        text->SetText(Engine::Format("{0} [{1}]", name, current_));
    }
}

void CPULoad::OnFrame() {
    int count = loopCount;
    if (randomizeInPercent > 0) {
        const float share = randomizeInPercent / 100.0f;
        // With a loopCount of 3000000 and 20 percent, share is 0.2 and the count lands between
        // 2400000 and 3600000. Above 100 percent the lower bound is negative, and a negative count
        // draws nothing.
        count = Engine::Math::RoundToInt(static_cast<float>(loopCount) * Engine::Random::Range(1 - share, 1 + share));
        Engine::Console::Error("currentLoopCount = " + std::to_string(count));
    }
    float sink = 0;
    for (int i = 0; i < count; ++i) {
        sink += Engine::Random::Value();
    }
    static_cast<void>(sink);
}

namespace {

// A form body sent with POST: "text=...".
class FormPayload : public Vantorel::IWebRequestPayload {
public:
    explicit FormPayload(std::string body) : body_(std::move(body)) {}
    std::string Payload() const override { return body_; }
    std::string ContentType() const override { return "application/x-www-form-urlencoded"; }
    std::string DefaultMethod() const override { return "POST"; }
    bool AttachToUri() const override { return false; }
    std::string BinaryData() const override { return body_; }

private:
    std::string body_;
};

}  // namespace

void TestGoogleDoc::Post(const std::string& data) {
    if (url.empty()) {
        Engine::Console::Error("Error: no address to post to");
        return;
    }
    // The form encoder attaches "?text=..."; the body carries the same pairs without the '?'.
    const std::string query = Vantorel::UrlEncodedPayload::CreateFromDictionary({{"text", data}})->Payload();
    // substr(1) relies on that leading character: on an empty string it would throw
    // std::out_of_range.
    auto request = Vantorel::WebRequest::Create(url, std::make_shared<FormPayload>(query.substr(1)));
    request->DispatchEventsInMainThread = true;
    // The handlers hang on the request itself, so they hold it weakly; a shared pointer captured
    // there would have the request keep itself alive.
    const std::weak_ptr<Vantorel::WebRequest> sent = request;
    request->Succeeded.Add([sent] {
        if (const auto done = sent.lock()) {
            Engine::Console::Info("Success: " + done->Response().Text);
        }
    });
    request->Failed.Add([sent] {
        if (const auto done = sent.lock()) {
            Engine::Console::Error("Error: " + done->Response().message);
        }
    });
    // Sent last, so both handlers are in place before any answer can arrive.
    request->Send();
}
