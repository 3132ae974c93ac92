// The drawing order is kept between questions: after every kind of change that game code makes to the canvases,
// the kept order must answer as one walked afresh.

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/ui_system.hpp"
#include "tests/engine/ui/ui_test.hpp"

namespace Engine::Testing {
namespace {

// Takes snapshots of what `UiSystem::DrawOrder` answers, graphic by graphic, and compares the kept
// answer with the one given after `ForgetDrawOrder`. `Build` sets up the canvases and leaves
// pointers to the parts that the test then writes to. Each change is applied on top of those
// before it, laid out, read from the kept order and read again from a fresh one. The two must be
// equal, and the fresh one must differ from the order before the change.
struct Seen {
    std::string name;
    float alpha;
    bool blocksPointer, interactable, clipped;
    Rect clip;
    // The `clip` of an unclipped graphic counts for nothing, so two of them are equal whatever
    // rectangles they carry.
    bool operator==(const Seen& other) const {
        return name == other.name && alpha == other.alpha && blocksPointer == other.blocksPointer &&
               interactable == other.interactable && clipped == other.clipped && (!clipped || clip == other.clip);
    }
};

// Names and values are copied out, so a snapshot can still be compared and printed after
// `DestroyNow` has taken one of its graphics away.
std::vector<Seen> Order() {
    std::vector<Seen> seen;
    for (const auto& e : UiSystem::DrawOrder()) {
        seen.push_back({e.graphic->object().Name(), e.alpha, e.blocksPointer, e.interactable, e.clipped, e.clip});
    }
    return seen;
}

// Flags are spelled out only where they depart from the plain case, as in "Row 0[clipped]
// a=0.800000; ". The numbers of the clip are left out.
std::string Describe(const std::vector<Seen>& order) {
    std::string text;
    for (const Seen& s : order) {
        text += s.name + (s.clipped ? "[clipped]" : "") + " a=" + std::to_string(s.alpha) +
                (s.blocksPointer ? "" : " passes") + (s.interactable ? "" : " inert") + "; ";
    }
    return text;
}

/// Two canvases: the main one, faded, holds a group with a masked list of rows, the other a popup on top.
class DrawOrderTest : public UiTest {
protected:
    void Build() {
        StartCanvas([this] {
            // An alpha below 1 is what lets `ignoreParentGroups` on the inner group show in the
            // order later.
            canvas->object().AddComponent<CanvasGroup>().alpha = 0.8f;
            auto& panel = Box("Panel", {0.5f, 0.5f}, {}, {800, 1200});
            panel.object().AddComponent<Image>();
            group = &panel.object().AddComponent<CanvasGroup>();
            mask = &Box("List", {0.5f, 0.5f}, {0, 0}, {600, 400}, &panel.object());
            mask->object().AddComponent<RectMask2D>();
            // The rows stand at 150, 0 and -150 and are 120 high, so the outer two reach 210 from
            // the centre while the mask ends at 200.
            for (int i = 0; i < 3; ++i) {
                auto& row = Box(("Row " + std::to_string(i)).c_str(), {0.5f, 0.5f}, {0, 150.0f - 150.0f * i},
                                {500, 120}, &mask->object());
                row.object().AddComponent<Image>();
            }
            Box("Badge", {0.9f, 0.9f}, {}, {80, 80}).object().AddComponent<Image>();

            // Created without a parent, so this is a canvas of its own and not one nested in the
            // main one.
            auto& other = SceneObject::Create("Popups");
            other.AddComponent<RectTransform>();
            popups = &other.AddComponent<Canvas>();
            other.AddComponent<CanvasScaler>();
            auto& popup = SceneObject::Create("Popup", &other);
            auto& rect = popup.AddComponent<RectTransform>();
            rect.sizeDelta = {300, 300};
            popup.AddComponent<Image>();
        });
    }

    // Null until `Build` has run; the changes below write through these.
    CanvasGroup* group = nullptr;
    RectTransform* mask = nullptr;
    Canvas* popups = nullptr;
};

TEST_F(DrawOrderTest, TheKeptOrderAnswersAsAFreshWalkAfterEveryKindOfChange) {
    Build();
    // Looks the name up when a change runs, not when the table is built.
    const auto object = [](const char* name) { return SceneObject::FindNamed(name); };
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    // The order matters, as no change is undone but by a later entry: "switched on" shows
    // something only because "switched off" came just before it.
    const Change changes[] = {
        {"a group's alpha written", [&] { group->alpha = 0.5f; }},
        {"a group made inert", [&] { group->interactable = false; }},
        {"a group let pointers through", [&] { group->blocksRaycasts = false; }},
        {"a group told to ignore its parents", [&] { group->ignoreParentGroups = true; }},
        {"a group switched off", [&] { group->SetEnabled(false); }},
        {"a group switched on", [&] { group->SetEnabled(true); }},
        {"a masked box moved", [&] { mask->anchoredPosition = {0, 200}; }},
        {"a masked box resized", [&] { mask->sizeDelta = {600, 200}; }},
        {"a mask's parent moved", [&] { RectTransform::Of(group->object())->anchoredPosition = {40, 0}; }},
        {"a mask switched off", [&] { mask->object().GetComponent<RectMask2D>()->SetEnabled(false); }},
        {"a mask switched on", [&] { mask->object().GetComponent<RectMask2D>()->SetEnabled(true); }},
        {"an object moved to the front", [&] { object("Row 2")->SetSiblingIndex(0); }},
        {"a graphic switched off", [&] { object("Row 1")->GetComponent<Image>()->SetEnabled(false); }},
        {"an object switched off", [&] { object("Row 0")->SetActive(false); }},
        {"a graphic added", [&] { object("List")->AddComponent<Image>(); }},
        {"a canvas's sorting order written", [&] { popups->sortingOrder = -1; }},
        {"a canvas switched off", [&] { popups->SetEnabled(false); }},
        {"a canvas switched on", [&] { popups->SetEnabled(true); }},
        {"an object destroyed", [&] { DestroyNow(*object("Badge")); }},
    };
    // This first question also gives the system an order to keep, so that the first change already
    // meets a kept one.
    std::vector<Seen> before = Order();
    for (const Change& change : changes) {
        change.apply();
        UiSystem::Layout();  // What a moved box's mask clips to is known once it is laid out.
        const std::vector<Seen> kept = Order();
        // Must come after `kept` is read, or both snapshots would be fresh walks and a stale order
        // would pass.
        UiSystem::ForgetDrawOrder();
        const std::vector<Seen> fresh = Order();
        EXPECT_EQ(kept, fresh) << change.what << "\n kept:  " << Describe(kept) << "\n fresh: " << Describe(fresh);
        // Guards the check above: a change without a visible effect would let even an order that
        // was never refreshed pass.
        EXPECT_NE(fresh, before) << change.what << " changed nothing the order shows";
        before = fresh;
    }
}

}  // namespace
}  // namespace Engine::Testing
