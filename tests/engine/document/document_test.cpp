// The document UI: a layout file builds a tree that is laid out, styled and shown through the canvas; controls
// tell of changes only when there is one; the list view makes only the rows in view.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/content/resources.hpp"
#include "engine/document/controls.hpp"
#include "engine/document/ui_document.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "tests/engine/ui/ui_test.hpp"

namespace Engine::Testing {
namespace {

using namespace Elements;
using ::testing::ElementsAre;

// The tests rely on these names, classes and values: the class query expects exactly two elements
// with "action" (Close and Sound), and the slider checks expect a range of 0 to 10 starting at 4.
// The root is a column, so the fixed bar comes first and Pages grows into what is left.
constexpr const char* kLayout = R"(
styles: TestStyles
root:
  - VisualElement: {name: Header, class: [bar], style: {height: 40, flex-direction: row}}
    children:
      - Label: {name: Title, text: "Overlay", style: {width: 34%}}
      - Button: {name: Close, text: "Close", class: [action], style: {flex-grow: 1}}
  - ScrollView: {name: Pages, style: {flex-grow: 1}}
    children:
      - Toggle: {name: Sound, label: "Sound", class: [action]}
      - Slider: {name: Volume, low-value: 0, high-value: 10, value: 4}
)";

// Order matters here: ".hot" stands after ".action", so it wins on an element that has both
// classes. Moving it up would break the class test.
constexpr const char* kStyles = R"(
Label: {font-size: 20, background-color: "#101010"}
".bar": {background-color: "#202830", padding: 4}
".action": {background-color: "#3060C0"}
"#Close": {margin: 2}
".hot": {background-color: "#FF0000"}
)";

// Gives each test a resource folder of its own with the layout and style files in it, and a way to
// put a document on the canvas. Tests that parse their layout from a string still go through the
// same setup.
class DocumentTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // The process id keeps test processes running side by side out of each other's folders.
        // Tests within one process use the same path in turn, as TearDown removes it.
        root = std::filesystem::temp_directory_path() / ("document_test_" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "UI");
        // The temporary stream is destroyed at the end of the statement, which flushes and closes
        // the file before anything loads it.
        std::ofstream(root / "UI" / "TestLayout.yaml") << kLayout;
        std::ofstream(root / "UI" / "TestStyles.yaml") << kStyles;
        Resources::SetRoot(root);
    }
    void TearDown() override {
        std::filesystem::remove_all(root);
        UiTest::TearDown();
    }

    /// A shown document of the test layout, 100 units to 160 screen pixels... one unit a pixel here.
    UIDocument& Show(const VisualTreeAsset* layout) {
        // The layout is held by pointer, so the caller keeps it alive for as long as the document
        // may use it.
        StartCanvas([&] {
            auto& host = SceneObject::Create("Host");
            auto settings = std::make_shared<PanelSettings>();
            settings->referenceDpi = Screen::Dpi();  // One panel unit a pixel.
            // The host stays inactive while the document is given its layout and panel settings,
            // so that both are in place when it becomes active.
            host.SetActive(false);
            document = &host.AddComponent<UIDocument>();
            document->SetVisualTree(layout);
            document->SetPanelSettings(settings);
            host.SetActive(true);
        });
        // A frame runs before the document is handed back, so callers can read layout, computed
        // styles and canvas objects at once.
        RunFrames(1);
        return *document;
    }

    std::filesystem::path root;
    // Null until Show has run. The component belongs to its host object, not to the fixture.
    UIDocument* document = nullptr;
};

TEST_F(DocumentTest, LayoutFileBuildsAStyledTreeThatTheCanvasShowsAndHits) {
    const auto* layout = VisualTreeAsset::Load("TestLayout");
    ASSERT_NE(layout, nullptr);
    auto& doc = Show(layout);
    auto* rootElement = doc.RootVisualElement();
    ASSERT_NE(rootElement, nullptr);

    // Queries by name, by type and by class.
    auto* title = rootElement->Q<Label>("Title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->Text(), "Overlay");
    EXPECT_EQ(rootElement->Q<Button>()->name, "Close");
    EXPECT_EQ(rootElement->Query<VisualElement>({}, "action").size(), 2u);
    EXPECT_EQ(rootElement->Q<Slider>("Volume")->Value(), 4);
    EXPECT_EQ(rootElement->Q<Label>("Close"), nullptr) << "a name query of the wrong type finds nothing";

    // Layout: a 40-high bar with 4 of padding; a 34 % label, then the button taking the rest less its margin.
    auto* header = rootElement->Q("Header");
    EXPECT_EQ(header->Layout().height, 40);
    // The bar spans the 540 wide screen and has 4 of padding on each side, which leaves 532 for
    // its children.
    const float inner = 540 - 8;
    // 34 % is taken of the inner width, not of the whole bar: 532 * 0.34 = 180.88.
    EXPECT_NEAR(title->Layout().width, inner * 0.34f, 0.01f);
    auto* close = rootElement->Q<Button>("Close");
    // The padding of 4, the label's 180.88 and the button's own left margin of 2 put it at 186.88.
    EXPECT_NEAR(close->Layout().x, 4 + inner * 0.34f + 2, 0.01f);
    // The label leaves 351.12, and the margin of 2 on both sides of the button brings that down to
    // 347.12.
    EXPECT_NEAR(close->Layout().width, inner * 0.66f - 4, 0.01f);
    auto* pages = rootElement->Q("Pages");
    EXPECT_EQ(pages->Layout().y, 40);
    EXPECT_EQ(pages->Layout().height, 960 - 40) << "flex-grow takes what the bar leaves";

    // Style: type rule, class rule, then the name's rule.
    EXPECT_EQ(title->Computed().fontSize, 20);
    EXPECT_EQ(close->Computed().margin.left, 2);
    EXPECT_EQ(header->Computed().backgroundColor, *Color::FromHex("#202830"));

    // The canvas shows it: an object per element with its box and its text.
    SceneObject* closeObject = close->Object();
    ASSERT_NE(closeObject, nullptr);
    EXPECT_EQ(closeObject->Name(), "Close");
    // Screen y counts up from the bottom and panel y down from the top, so the box's upper edge, y
    // plus height, is what must match the panel position.
    const Rect screenBox = RectTransform::Of(*closeObject)->ScreenRect();
    EXPECT_NEAR(screenBox.width, close->Layout().width, 0.01f);
    EXPECT_NEAR(screenBox.y + screenBox.height, 960 - close->Layout().y, 0.01f) << "panel y runs down the screen";
    ASSERT_NE(closeObject->FindInChildren<Text>(), nullptr);
    EXPECT_EQ(closeObject->FindInChildren<Text>()->GetText(), "Close");

    // The canvas's hit test finds it, and a tap clicks it even with the canvas dispatcher off.
    int clicks = 0;
    close->clicked.Add([&] { ++clicks; });
    EventSystem::Current()->SetEnabled(false);
    Tap(screenBox.Center());
    EXPECT_EQ(clicks, 1);
    // The button starts at about x 187, so 50 to its left is about 137, well inside the label,
    // which ends near 185.
    Tap({screenBox.x - 50, screenBox.Center().y});
    EXPECT_EQ(clicks, 1) << "a tap on the title beside it";
}

TEST_F(DocumentTest, StyleClassesAndInlineValuesApplyInOrderAndFollowChanges) {
    auto& doc = Show(VisualTreeAsset::Load("TestLayout"));
    auto* close = doc.RootVisualElement()->Q<Button>("Close");
    EXPECT_EQ(close->Computed().backgroundColor, *Color::FromHex("#3060C0"));
    close->AddToClassList("hot");
    // A frame runs between each edit and its check: the test asks for the new style by the next
    // frame, not at once.
    RunFrames(1);
    EXPECT_EQ(close->Computed().backgroundColor, *Color::FromHex("#FF0000")) << "a later class rule wins";
    close->style.backgroundColor = Color(0, 1, 0, 1);
    RunFrames(1);
    EXPECT_EQ(close->Computed().backgroundColor, Color(0, 1, 0, 1)) << "inline over every rule";
    // Both overrides go together, so the colour falls back past ".hot" to the ".action" rule.
    close->style.backgroundColor.reset();
    close->RemoveFromClassList("hot");
    RunFrames(1);
    EXPECT_EQ(close->Computed().backgroundColor, *Color::FromHex("#3060C0"));

    // Display none takes the element and its object out; re-parenting moves it.
    close->SetDisplayed(false);
    RunFrames(1);
    EXPECT_FALSE(close->Object()->ActiveSelf());
    close->SetDisplayed(true);
    auto* pages = doc.RootVisualElement()->Q<ScrollView>("Pages");
    // The checks below go on using the same raw pointer, so the move has to keep this element
    // alive and must not replace it with a copy.
    pages->Add(close->Shared());
    RunFrames(2);
    // What is added to a scroll view becomes a child of its content container, not of the view
    // itself.
    EXPECT_EQ(close->Parent(), &pages->ContentContainer());
    ASSERT_NE(close->Object(), nullptr);
    EXPECT_TRUE(close->Object()->IsChildOf(*pages->Object()));
}

// Plain elements take taps through a handler; an element that ignores picking lets a tap beside its children
// through to what lies below; a hidden element keeps its place in the layout but draws nothing and takes no tap;
// types made outside the engine can be named in a layout once registered.
TEST_F(DocumentTest, TapHandlersPickingAndHiddenElements) {
    class Marker : public VisualElement {
    public:
        std::string_view TypeName() const override { return "Marker"; }
    };
    // Registering has to come before the Parse below, which looks for a type called Marker.
    VisualTreeAsset::RegisterType("Marker", [] { return std::make_shared<Marker>(); });
    // Static, because the document gets only a pointer to it and is still there when the test body
    // ends.
    static const VisualTreeAsset layout = VisualTreeAsset::Parse(R"(
root:
  - Marker: {name: Cover, style: {flex-grow: 1, flex-shrink: 1}}
    children:
      - VisualElement: {name: Icon, style: {width: 100, height: 100}}
      - VisualElement: {name: Gone, style: {width: 100, height: 100, visibility: hidden}}
      - VisualElement: {name: After, style: {width: 100, height: 100}}
)", "taps");
    auto& doc = Show(&layout);
    auto* cover = doc.RootVisualElement()->Q<Marker>("Cover");
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(cover->Computed().flexShrink, 1);
    auto* icon = doc.RootVisualElement()->Q("Icon");
    auto* gone = doc.RootVisualElement()->Q("Gone");
    auto* after = doc.RootVisualElement()->Q("After");
    // Three boxes of 100 in a column start at 0, 100 and 200. If the hidden one gave up its place,
    // this would be 100.
    EXPECT_EQ(after->Layout().y, 200) << "the hidden element keeps its place";
    // Either outcome will do: no canvas object was made for the hidden element, or one exists but
    // is inactive.
    EXPECT_TRUE(gone->Object() == nullptr || !gone->Object()->ActiveSelf());

    std::vector<std::string> taps;
    // The hidden element gets a handler as well, so a tap that wrongly reached it would show up in
    // the list.
    for (VisualElement* e : {static_cast<VisualElement*>(cover), icon, gone}) {
        e->pointerClicked.Add([&taps, e] { taps.push_back(e->name); });
    }
    // Turns a panel point, measured from the top, into a screen point, measured from the bottom:
    // on a 960 high screen (50, 50) becomes (50, 910).
    const auto screenOf = [&](float x, float y) { return Vec2{x, static_cast<float>(Screen::Height()) - y}; };
    Tap(screenOf(50, 50));
    Tap(screenOf(300, 50));
    // The first tap is told to the icon alone and does not carry on to the Cover that contains it.
    EXPECT_EQ(taps, (std::vector<std::string>{"Icon", "Cover"}));
    cover->pickingMode = PickingMode::Ignore;
    RunFrames(1);
    Tap(screenOf(50, 50));
    Tap(screenOf(300, 50));  // Beside the icon: nothing of this document is hit.
    Tap(screenOf(50, 150));  // Where the hidden element sits.
    // Three more taps add one entry. The icon still takes its own although its parent now ignores
    // picking, and the tap at y 150 reaches neither the hidden element nor Cover.
    EXPECT_EQ(taps, (std::vector<std::string>{"Icon", "Cover", "Icon"}));
}

TEST_F(DocumentTest, ValueChangesAreToldOnlyWhenTheValueChanges) {
    // One change to a slider that ranges from 0 to 10 and stands at 4, with the values its
    // callback should hear and the value it should end on.
    struct Case {
        const char* what;
        std::function<void(Slider&)> act;
        std::vector<float> heard;
        float value;
    };
    // Clamping comes before the comparison: with the slider at 10, asking for 12 gives 10 again,
    // so nothing is told. Shrinking the range pulls 4 down to 2 but is silent too.
    const std::vector<Case> cases{
        {"same value", [](Slider& s) { s.SetValue(4); }, {}, 4},
        {"new value", [](Slider& s) { s.SetValue(6); }, {6}, 6},
        {"without notify", [](Slider& s) { s.SetValueWithoutNotify(7); }, {}, 7},
        {"clamped high", [](Slider& s) { s.SetValue(50); }, {10}, 10},
        {"clamped low", [](Slider& s) { s.SetValue(-3); }, {0}, 0},
        {"clamped to where it is", [](Slider& s) { s.SetValueWithoutNotify(10); s.SetValue(12); }, {}, 10},
        {"range shrinks", [](Slider& s) { s.SetHighValue(2); }, {}, 2},
    };
    for (const auto& c : cases) {
        Slider slider("Volume", 0, 10);
        // Set silently and before the callback is registered, so that `heard` holds only what the
        // case itself causes.
        slider.SetValueWithoutNotify(4);
        std::vector<float> heard;
        slider.RegisterValueChangedCallback([&](const ChangeEvent<float>& e) { heard.push_back(e.newValue); });
        c.act(slider);
        EXPECT_EQ(heard, c.heard) << c.what;
        EXPECT_EQ(slider.Value(), c.value) << c.what;
    }

    // A handler may set the value again from inside the raise: it is told once more, and the value stays put.
    Slider len("Len", 20, 300);
    len.SetValueWithoutNotify(200);
    std::vector<std::pair<float, float>> changes;
    len.RegisterValueChangedCallback([&](const ChangeEvent<float>& e) {
        changes.emplace_back(e.previousValue, e.newValue);
        // This condition also ends the nesting: the inner call brings 30, which is not below 30,
        // so the value is not set again.
        if (e.newValue < 30) {
            len.SetValue(30);
        }
    });
    len.SetValue(25);
    // The inner raise sees 25 as its previous value, so the first change was already stored when
    // the handler ran. The outer call must not write 25 back afterwards.
    EXPECT_THAT(changes, ElementsAre(std::pair(200.0f, 25.0f), std::pair(25.0f, 30.0f)));
    EXPECT_EQ(len.Value(), 30);

    Toggle toggle("Sound");
    int toggled = 0;
    toggle.valueChanged.Add([&](ChangeEvent<bool>) { ++toggled; });
    toggle.SetValue(false);  // It starts off.
    toggle.SetValue(true);
    toggle.SetValue(true);
    toggle.SetValueWithoutNotify(false);
    // Only the step from off to on counts; the repeated value and the silent change back add
    // nothing.
    EXPECT_EQ(toggled, 1);

    TextField field("Custom:");
    std::vector<std::string> texts;
    field.RegisterValueChangedCallback([&](const ChangeEvent<std::string>& e) { texts.push_back(e.newValue); });
    // The flag erases one character: "er" is typed, the second call cuts it to "e", and the third
    // neither adds nor erases, so no change is told.
    field.OnTextInput("er", false);
    field.OnTextInput("", true);
    field.OnTextInput("", false);
    EXPECT_THAT(texts, ElementsAre("er", "e"));
}

TEST_F(DocumentTest, KeyboardWritesIntoTheTappedTextFieldAndSlidersFollowTheFinger) {
    auto& doc = Show(VisualTreeAsset::Load("TestLayout"));
    auto* pages = doc.RootVisualElement()->Q<ScrollView>("Pages");
    auto& field = pages->Add<TextField>("Custom:");
    field.name = "Filter";
    RunFrames(1);
    const Rect box = RectTransform::Of(*field.Object())->ScreenRect();
    // The tap gives the field the focus, without which the typed text would have nowhere to go.
    Tap(box.Center());
    EXPECT_TRUE(field.Focused());
    Input::TypeText("adv");
    RunFrames(1);
    Input::Tap(KeyCode::Backspace);
    RunFrames(2);
    // "adv" less the character taken by Backspace.
    EXPECT_EQ(field.Value(), "ad");

    auto* volume = doc.RootVisualElement()->Q<Slider>("Volume");
    // The position is measured on the track, not on the whole slider, whose box may hold its label
    // too.
    const Rect track = RectTransform::Of(*volume->Track().Object())->ScreenRect();
    Input::PointerDown({track.x + track.width * 0.5f, track.Center().y});
    RunFrames(1);
    // Halfway along the track of a 0 to 10 slider is 5; the tolerance allows for rounding in the
    // track's position.
    EXPECT_NEAR(volume->Value(), 5, 0.05f);
    // The pointer is now two track widths past the end. The drag still belongs to the slider, and
    // the value is clamped instead of growing to 30.
    Input::PointerMove({track.x + track.width * 3, track.Center().y});
    RunFrames(1);
    Input::PointerUp();
    RunFrames(1);
    EXPECT_EQ(volume->Value(), 10) << "dragged past the end, the slider stops at its high value";
}

TEST_F(DocumentTest, ListOfAThousandRowsMakesAndFillsOnlyThoseInView) {
    auto& doc = Show(VisualTreeAsset::Load("TestLayout"));
    auto* pages = doc.RootVisualElement()->Q<ScrollView>("Pages");
    // Taken out of the layout so that it does not compete with the list for the column's height.
    pages->SetDisplayed(false);
    auto& list = doc.RootVisualElement()->Add<ListView>();
    list.style.height = Length::Px(200);
    list.itemHeight = 20;
    list.itemCount = 1000;
    int made = 0;
    std::vector<size_t> bound;
    // Counts the rows made, while bindItem below records which indices are filled. Together they
    // tell a reused row from a new one.
    list.makeItem = [&] {
        ++made;
        return std::make_shared<Label>();
    };
    list.bindItem = [&](VisualElement& row, size_t index) {
        bound.push_back(index);
        row.SetText("line " + std::to_string(index));
    };
    RunFrames(1);
    EXPECT_EQ(made, 11) << "ten rows in 200 units, and one for the row cut at the edge";
    EXPECT_EQ(bound.size(), 11u);
    std::vector<Text*> texts;
    list.Object()->FindAllInChildren<Text>(texts);
    // One text object for each row label, so the count shows that no objects exist for the other
    // 989 items.
    EXPECT_EQ(texts.size(), 11u) << "the canvas holds only the rows in view";

    bound.clear();
    RunFrames(3);
    EXPECT_TRUE(bound.empty()) << "nothing changed, nothing is filled again";

    list.ScrollToItem(500);
    RunFrames(1);
    EXPECT_EQ(made, 11) << "rows are reused";
    EXPECT_EQ(list.FirstVisible(), 500u);
    EXPECT_EQ(bound.front(), 500u);
    // `bound` has been empty since the clear above, so these eleven are the rows from 500 on, each
    // filled once after the jump.
    EXPECT_EQ(bound.size(), 11u);

    list.ScrollToItem(-1);  // The end.
    bound.clear();
    // Asks for the rows to be filled again, so `bound` shows what the list binds at its end
    // whether or not the scroll alone would have done it.
    list.RefreshItems();
    RunFrames(1);
    // Ten whole rows fit, so the last full view starts at 1000 - 10 = 990.
    EXPECT_EQ(list.FirstVisible(), 990u);
    EXPECT_THAT(bound, ::testing::Contains(999u));
    // The spare eleventh row would fall on index 1000, one past the last item, and must not be
    // bound.
    EXPECT_THAT(bound, ::testing::Not(::testing::Contains(1000u)));
}

TEST_F(DocumentTest, ListThatFillsWhatIsLeftOfAColumnScrollsToItsLastRow) {
    // A console: a bar of 40 over a list that takes the rest of a 200 high box; its height comes from the room
    // it is given, never from the rows it made.
    auto& doc = Show(VisualTreeAsset::Load("TestLayout"));
    doc.RootVisualElement()->Q<ScrollView>("Pages")->SetDisplayed(false);
    auto& box = doc.RootVisualElement()->Add<VisualElement>();
    box.style.height = Length::Px(200);
    box.Add<VisualElement>().style.height = Length::Px(40);
    auto& list = box.Add<ListView>();
    // The list has no height of its own, so growing is what gives it the room left under the bar.
    list.style.flexGrow = 1;
    list.itemHeight = 20;
    list.makeItem = [] { return std::make_shared<Label>(); };
    std::vector<size_t> bound;
    list.bindItem = [&](VisualElement& row, size_t index) {
        bound.push_back(index);
        row.SetText("line " + std::to_string(index));
    };
    // The same list goes from fewer rows than fit to many more, so each step also checks that
    // nothing stale is left from the one before.
    for (const size_t lines : {size_t{3}, size_t{100}, size_t{400}}) {
        list.itemCount = lines;
        // On the first pass no frame has laid the list out yet, so the request for the end has to
        // hold until its height is known.
        list.ScrollToItem(-1);
        list.RefreshItems();
        // Cleared after the refresh, so that only rows bound during the frames below are counted.
        bound.clear();
        RunFrames(3);
        SCOPED_TRACE(lines);
        EXPECT_FLOAT_EQ(list.Layout().height, 160);
        // 160 / 20 gives eight rows, so 100 lines start at 92 and 400 at 392. With 3 lines the
        // test picks 0, as the unsigned subtraction would wrap.
        EXPECT_EQ(list.FirstVisible(), lines > 8 ? lines - 8 : 0) << "eight rows fit; the newest is the last in view";
        EXPECT_THAT(bound, ::testing::Contains(lines - 1));
        // Eight rows that fit and one spare, however many lines there are.
        EXPECT_LE(list.RowCount(), 9u);
    }
}

}  // namespace
}  // namespace Engine::Testing
