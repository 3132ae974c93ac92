/*
 * Turns queued key, pointer and text events into per-frame input state that the rest of the
 * program polls. Producers only append to a queue; `BeginFrame` applies it once a frame, so the
 * state changes at one point and stays stable between calls. A control gets at most one press or
 * release a frame, and whatever follows waits its turn in order. Presses and releases are recorded
 * twice, by frame number for ordinary code and as sticky bits for physics steps, which need not
 * line up with frames. All of it lives in a single state object reached through `S()`.
 */
#include "engine/input/input.hpp"

#include "engine/core/type.hpp"

#include <algorithm>
#include <array>
#include <bitset>
#include <cctype>
#include <vector>

#include "engine/core/console.hpp"
#include "engine/core/time.hpp"
#include "engine/render/screen.hpp"
#include "engine/scene/loop.hpp"

namespace Engine {

namespace {

constexpr int kKeys = static_cast<int>(KeyCode::Count);
constexpr float kAxisSensitivity = 3.0f;  ///< Units a second towards a held key.
constexpr float kAxisGravity = 3.0f;      ///< Units a second back to rest.
constexpr float kMouseAxisScale = 0.1f;   ///< Axis units a pixel of motion.

enum class EventKind { KeyDown, KeyUp, PointerDown, PointerMove, PointerUp, Cancel };

// Input not yet applied. Keys use their own index and fingers start at `kKeys`, so one integer
// identifies the control and finger 0 can't be mistaken for key 0.
struct QueuedEvent {
    EventKind kind;
    int control;  ///< A key, or a finger (offset by kKeys).
    Vec2 position;
};

// A touch that is down or ended in the current frame. An ended or cancelled entry stays in the
// list until the next `BeginFrame`, so that pollers get one frame to see its final phase.
struct Finger {
    int id = 0;
    Vec2 position;
    Vec2 delta;
    TouchPhase phase = TouchPhase::Began;
};

// `downFrame` and `upFrame` hold the frame of the last edge, which makes "went down this frame" a
// comparison with `frame` that needs no clearing. The physics bits instead stay set until a
// physics step has run.
struct State {
    int64_t frame = 0;
    std::array<bool, kKeys> held{};
    std::array<int64_t, kKeys> downFrame{};
    std::array<int64_t, kKeys> upFrame{};
    std::bitset<kKeys> physicsDown;
    std::bitset<kKeys> physicsUp;
    std::vector<Finger> fingers;
    Vec2 mouse;
    Vec2 mouseDelta;
    std::vector<QueuedEvent> queue;
    // Scratch of a frame's start, kept so that a frame with input allocates nothing.
    std::vector<QueuedEvent> waiting;
    // Controls that already had an edge this frame, or have an event waiting; further events for
    // them are put off.
    std::vector<int> edged;
    std::function<void()> pump;
    float horizontal = 0;
    float vertical = 0;
    std::string pendingText;
    std::string typed;

    State() {
        // Frames count from 0, so a stamp of -1 matches none; zeroed stamps would make every key
        // read as just pressed before the first frame.
        downFrame.fill(-1);
        upFrame.fill(-1);
    }
};

State& S() {
    static State state;
    return state;
}

int KeyIndex(KeyCode key) {
    return static_cast<int>(key);
}

// The pointer goes into the `fingers` vector, so adding or erasing a finger invalidates it. Null
// when the id is not in the list.
Finger* FindFinger(int id) {
    for (auto& finger : S().fingers) {
        if (finger.id == id) {
            return &finger;
        }
    }
    return nullptr;
}

void SetKey(int key, bool down) {
    auto& s = S();
    // A repeat of the current state, such as key auto-repeat, makes no new edge.
    if (s.held[key] == down) {
        return;
    }
    s.held[key] = down;
    if (down) {
        s.downFrame[key] = s.frame;
        s.physicsDown.set(key);
    } else {
        s.upFrame[key] = s.frame;
        s.physicsUp.set(key);
    }
}

/// Applies one event. False when it must wait for the next frame (its control already changed this frame).
bool Apply(const QueuedEvent& e, std::vector<int>& edged) {
    // Presses and releases enter their control in `edged`; moves don't, so any number of moves can
    // be merged into one frame until an edge blocks them.
    auto& s = S();
    const bool blocked = std::find(edged.begin(), edged.end(), e.control) != edged.end();
    switch (e.kind) {
        case EventKind::KeyDown:
        case EventKind::KeyUp: {
            if (blocked) {
                return false;
            }
            const bool down = e.kind == EventKind::KeyDown;
            // An event that changes nothing is dropped as applied, and leaves the control free for
            // a real change later in the same frame.
            if (s.held[e.control] != down) {
                SetKey(e.control, down);
                edged.push_back(e.control);
            }
            return true;
        }
        case EventKind::PointerDown: {
            if (blocked) {
                return false;
            }
            const int id = e.control - kKeys;
            Finger* finger = FindFinger(id);
            if (!finger) {
                s.fingers.push_back({id, e.position, {}, TouchPhase::Began});
            } else {
                // A second press without a release in between restarts the existing entry, which
                // keeps ids unique in the list.
                finger->position = e.position;
                finger->phase = TouchPhase::Began;
            }
            // Finger 0 doubles as the mouse: it moves the mouse position and drives `Mouse0`, so
            // code that polls the mouse also works with touch.
            if (id == 0) {
                s.mouseDelta += e.position - s.mouse;
                s.mouse = e.position;
                SetKey(KeyIndex(KeyCode::Mouse0), true);
            }
            edged.push_back(e.control);
            return true;
        }
        case EventKind::PointerMove: {
            if (blocked) {
                return false;
            }
            const int id = e.control - kKeys;
            if (Finger* finger = FindFinger(id)) {
                // Moves add up: going from x 10 to 14 and then 20 in one frame gives 4 + 6 = 10.
                finger->delta += e.position - finger->position;
                finger->position = e.position;
                // Only a resting finger becomes `Moved`, so a move doesn't overwrite another phase
                // set this frame.
                if (finger->phase == TouchPhase::Stationary) {
                    finger->phase = TouchPhase::Moved;
                }
            }
            if (id == 0) {
                s.mouseDelta += e.position - s.mouse;
                s.mouse = e.position;
            }
            return true;
        }
        case EventKind::PointerUp:
        case EventKind::Cancel: {
            if (blocked) {
                return false;
            }
            const int id = e.control - kKeys;
            if (Finger* finger = FindFinger(id)) {
                finger->phase = e.kind == EventKind::Cancel ? TouchPhase::Canceled : TouchPhase::Ended;
            }
            if (id == 0) {
                SetKey(KeyIndex(KeyCode::Mouse0), false);
            }
            edged.push_back(e.control);
            return true;
        }
    }
    return true;
}

// Eases an axis towards its raw value in unscaled time, so it keeps responding when game time is
// slowed. With steps of 0.1 s, a held key takes the axis through 0.3, 0.6, 0.9 and 1; on reversal
// 0.6 drops to 0 and reaches -0.3 in the same step.
float Approach(float current, float target) {
    const float dt = Time::UnscaledDelta();
    if (target == 0) {
        return Math::MoveTowards(current, 0, kAxisGravity * dt);
    }
    if (current * target < 0) {
        current = 0;  // Reversing snaps through rest, as a stick would.
    }
    return Math::MoveTowards(current, target, kAxisSensitivity * dt);
}

// Two keys for the same side count once, and opposite sides held together cancel to 0, so the
// result is -1, 0 or 1.
float RawAxis(KeyCode negative, KeyCode negative2, KeyCode positive, KeyCode positive2) {
    const auto& s = S();
    float value = 0;
    if (s.held[KeyIndex(positive)] || s.held[KeyIndex(positive2)]) {
        value += 1;
    }
    if (s.held[KeyIndex(negative)] || s.held[KeyIndex(negative2)]) {
        value -= 1;
    }
    return value;
}

struct KeyName {
    KeyCode key;
    const char* name;
};

constexpr KeyName kNames[] = {
    {KeyCode::Escape, "Escape"},
    {KeyCode::Space, "Space"},
    {KeyCode::Return, "Return"},
    {KeyCode::Backspace, "Backspace"},
    {KeyCode::Tab, "Tab"},
    {KeyCode::LeftArrow, "Left"},
    {KeyCode::RightArrow, "Right"},
    {KeyCode::UpArrow, "Up"},
    {KeyCode::DownArrow, "Down"},
    {KeyCode::LeftShift, "LeftShift"},
    {KeyCode::RightShift, "RightShift"},
    {KeyCode::LeftControl, "LeftControl"},
    {KeyCode::RightControl, "RightControl"},
    {KeyCode::Mouse0, "Mouse0"},
    {KeyCode::Mouse1, "Mouse1"},
    {KeyCode::Mouse2, "Mouse2"},
};

std::string Lower(std::string_view text) {
    std::string out(text);
    // The `unsigned char` parameter matters: `std::tolower` is undefined for negative values,
    // which a plain `char` can hold for non-ASCII bytes.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

}  // namespace

bool Input::GetMouseButton(int button) {
    // Adding the button number relies on `Mouse0` to `Mouse2` being consecutive in `KeyCode`.
    return button >= 0 && button < 3 && S().held[KeyIndex(KeyCode::Mouse0) + button];
}
bool Input::GetMouseButtonDown(int button) {
    return button >= 0 && button < 3 && GetKeyDown(static_cast<KeyCode>(KeyIndex(KeyCode::Mouse0) + button));
}
bool Input::GetMouseButtonUp(int button) {
    return button >= 0 && button < 3 && GetKeyUp(static_cast<KeyCode>(KeyIndex(KeyCode::Mouse0) + button));
}
Vec2 Input::MousePosition() {
    return S().mouse;
}
Vec2 Input::MouseDelta() {
    return S().mouseDelta;
}

int Input::TouchCount() {
    return static_cast<int>(S().fingers.size());
}

// `index` is a place in the current list, not a finger id. Places shift when an ended finger is
// erased, so follow a touch across frames by its id.
Touch Input::GetTouch(int index) {
    const auto& fingers = S().fingers;
    if (index < 0 || index >= static_cast<int>(fingers.size())) {
        Console::Error("Touch {} asked for, with {} touches down.", index, fingers.size());
        return {};
    }
    const Finger& f = fingers[index];
    return {f.id, f.position, f.delta, f.phase, 1};
}

bool Input::GetKey(KeyCode key) {
    return key > KeyCode::None && key < KeyCode::Count && S().held[KeyIndex(key)];
}

bool Input::GetKeyDown(KeyCode key) {
    if (key <= KeyCode::None || key >= KeyCode::Count) {
        return false;
    }
    // Inside a physics step the frame stamp won't do: a frame may run no step and the press would
    // be missed. The bit waits for the next step instead.
    return Time::InPhysicsStep() ? S().physicsDown.test(KeyIndex(key)) : S().downFrame[KeyIndex(key)] == S().frame;
}

// Consumes the press: the first caller gets true and later ones false, in both frame and physics
// code. The key still counts as held.
bool Input::TakeKeyDown(KeyCode key) {
    if (!GetKeyDown(key)) {
        return false;
    }
    S().downFrame[KeyIndex(key)] = -1;
    S().physicsDown.reset(KeyIndex(key));
    return true;
}

bool Input::GetKeyUp(KeyCode key) {
    if (key <= KeyCode::None || key >= KeyCode::Count) {
        return false;
    }
    return Time::InPhysicsStep() ? S().physicsUp.test(KeyIndex(key)) : S().upFrame[KeyIndex(key)] == S().frame;
}

bool Input::GetKey(std::string_view name) {
    const KeyCode key = KeyFromName(name);
    // An unknown name is logged, then reads as not pressed, because `GetKey` rejects `None`.
    if (key == KeyCode::None) {
        Console::Error("Input key named \"{}\" is unknown.", name);
    }
    return GetKey(key);
}

bool Input::GetKeyDown(std::string_view name) {
    const KeyCode key = KeyFromName(name);
    if (key == KeyCode::None) {
        Console::Error("Input key named \"{}\" is unknown.", name);
    }
    return GetKeyDown(key);
}

bool Input::AnyKey() {
    const auto& held = S().held;
    return std::any_of(held.begin(), held.end(), [](bool h) { return h; });
}

bool Input::AnyKeyDown() {
    // Starts at 1 to skip `None`.
    for (int k = 1; k < kKeys; ++k) {
        if (GetKeyDown(static_cast<KeyCode>(k))) {
            return true;
        }
    }
    return false;
}

float Input::GetAxisRaw(std::string_view name) {
    if (name == "Horizontal") {
        return RawAxis(KeyCode::A, KeyCode::LeftArrow, KeyCode::D, KeyCode::RightArrow);
    }
    if (name == "Vertical") {
        return RawAxis(KeyCode::S, KeyCode::DownArrow, KeyCode::W, KeyCode::UpArrow);
    }
    if (name == "Mouse X") {
        return S().mouseDelta.x * kMouseAxisScale;
    }
    if (name == "Mouse Y") {
        return S().mouseDelta.y * kMouseAxisScale;
    }
    Console::Error("Input axis {} is not set up.", name);
    return 0;
}

float Input::GetAxis(std::string_view name) {
    if (name == "Horizontal") {
        return S().horizontal;
    }
    if (name == "Vertical") {
        return S().vertical;
    }
    // Other names, the mouse axes among them, have no smoothing and take the raw value.
    return GetAxisRaw(name);
}

// Ignores case and tries the table, then aliases, then single letters and digits, then function
// keys. "f" alone is therefore the letter, while "F5" gives 5 and lands on `F1` + 4. What matches
// nothing gives `None`.
KeyCode Input::KeyFromName(std::string_view name) {
    const std::string wanted = Lower(name);
    for (const auto& entry : kNames) {
        if (Lower(entry.name) == wanted) {
            return entry.key;
        }
    }
    if (wanted == "back" || wanted == "esc") {
        return KeyCode::Escape;
    }
    if (wanted == "enter") {
        return KeyCode::Return;
    }
    if (wanted.size() == 1 && wanted[0] >= 'a' && wanted[0] <= 'z') {
        return static_cast<KeyCode>(KeyIndex(KeyCode::A) + (wanted[0] - 'a'));
    }
    if (wanted.size() == 1 && wanted[0] >= '0' && wanted[0] <= '9') {
        return static_cast<KeyCode>(KeyIndex(KeyCode::Alpha0) + (wanted[0] - '0'));
    }
    if (wanted.size() >= 2 && wanted[0] == 'f') {
        const int n = std::atoi(wanted.c_str() + 1);
        if (n >= 1 && n <= 12) {
            return static_cast<KeyCode>(KeyIndex(KeyCode::F1) + n - 1);
        }
    }
    return KeyCode::None;
}

std::string_view Input::NameOf(KeyCode key) {
    for (const auto& entry : kNames) {
        if (entry.key == key) {
            return entry.name;
        }
    }
    // Built once and kept, since the returned view needs characters that outlive the call.
    static const std::array<std::string, 26> letters = [] {
        std::array<std::string, 26> made;
        for (int i = 0; i < 26; ++i) {
            made[i] = std::string(1, static_cast<char>('A' + i));
        }
        return made;
    }();
    if (key >= KeyCode::A && key <= KeyCode::Z) {
        return letters[KeyIndex(key) - KeyIndex(KeyCode::A)];
    }
    return "None";
}

namespace {
Vec2 FractionToPixels(Vec2 fraction) {
    return {fraction.x * static_cast<float>(Screen::Width()), fraction.y * static_cast<float>(Screen::Height())};
}
}  // namespace

void Input::PressAt(Vec2 fraction, int finger) {
    PointerDown(FractionToPixels(fraction), finger);
}
void Input::MoveTo(Vec2 fraction, int finger) {
    PointerMove(FractionToPixels(fraction), finger);
}
void Input::Release(int finger) {
    PointerUp(finger);
}

void Input::PointerDown(Vec2 pixels, int finger) {
    S().queue.push_back({EventKind::PointerDown, kKeys + finger, pixels});
}
void Input::PointerMove(Vec2 pixels, int finger) {
    S().queue.push_back({EventKind::PointerMove, kKeys + finger, pixels});
}
void Input::PointerUp(int finger) {
    S().queue.push_back({EventKind::PointerUp, kKeys + finger, {}});
}

// Queued like other events, so the fingers end at the next `BeginFrame`, behind whatever was
// queued before.
void Input::CancelAll() {
    for (const auto& finger : S().fingers) {
        S().queue.push_back({EventKind::Cancel, kKeys + finger.id, {}});
    }
}

void Input::KeyDown(KeyCode key) {
    S().queue.push_back({EventKind::KeyDown, KeyIndex(key), {}});
}
void Input::KeyUp(KeyCode key) {
    S().queue.push_back({EventKind::KeyUp, KeyIndex(key), {}});
}

// Both events go into the queue at once, but the release has to wait a frame, so the key is seen
// held for one full frame.
void Input::Tap(KeyCode key) {
    KeyDown(key);
    KeyUp(key);
}

void Input::TypeText(std::string_view text) {
    S().pendingText += text;
}

const std::string& Input::TextTyped() {
    return S().typed;
}

void Input::SetEventSource(std::function<void()> pump) {
    S().pump = std::move(pump);
}

Event<>& Input::Applied() {
    static Event<> event;
    return event;
}

// The order matters. The pump runs first so that its events count for this frame, and the frame
// number rises before any edge is stamped with it. Old phases and deltas are cleared before new
// events add to them, the axes follow once the keys are settled, and `Applied` comes last so
// handlers see the finished state.
void Input::BeginFrame() {
    auto& s = S();
    if (s.pump) {
        s.pump();
    }
    ++s.frame;
    std::erase_if(s.fingers,
                  [](const Finger& f) { return f.phase == TouchPhase::Ended || f.phase == TouchPhase::Canceled; });
    for (auto& finger : s.fingers) {
        finger.phase = TouchPhase::Stationary;
        finger.delta = {};
    }
    s.mouseDelta = {};
    s.typed.clear();
    // Text collected since the last frame becomes this frame's text, and the cleared buffer takes
    // its place for the next.
    std::swap(s.typed, s.pendingText);
    s.edged.clear();
    s.waiting.clear();
    for (const auto& event : s.queue) {
        if (!Apply(event, s.edged)) {
            s.waiting.push_back(event);
            s.edged.push_back(event.control);  // Later events of the control keep their order behind it.
        }
    }
    // The postponed events become the start of the next queue, ahead of anything pushed later.
    std::swap(s.queue, s.waiting);
    s.horizontal = Approach(s.horizontal, GetAxisRaw("Horizontal"));
    s.vertical = Approach(s.vertical, GetAxisRaw("Vertical"));
    Applied().Raise();
}

// Edges gathered over several frames are dropped once a step has had its chance, so when two steps
// run in one frame only the first sees the press.
void Input::PhysicsStepSeen() {
    S().physicsDown.reset();
    S().physicsUp.reset();
}

void Input::Reset() {
    // The event source is set from outside, so it is carried over the reset; held keys, fingers
    // and queued events are lost.
    auto pump = std::move(S().pump);
    S() = State();
    S().pump = std::move(pump);
}

ENGINE_ON_LOAD(LoadStage::CodeLoaded) {
    Frame::AddSystem(FramePhase::Input, "input", [] { Input::BeginFrame(); });
    Frame::AddSystem(FramePhase::PhysicsSolve, "input edges seen", [] { Input::PhysicsStepSeen(); });
}

}  // namespace Engine

// Key codes can be written in scene files by name.
ENGINE_ENUM(Engine::KeyCode, None, Escape, Space, Return, Backspace, Tab, LeftArrow, RightArrow, UpArrow, DownArrow,
            LeftShift, RightShift, LeftControl, RightControl, A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S,
            T, U, V, W, X, Y, Z, Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9, F1, F2,
            F3, F4, F5, F6, F7, F8, F9, F10, F11, F12, Mouse0, Mouse1, Mouse2);
