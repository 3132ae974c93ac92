// The overlay's settings and pieces that need no running framework: stored choices, the start-up rule, the FPS
// graph's columns, the app-info rows, the cleanup's delete, the recordings' names and the shipped layout.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "engine/content/resources.hpp"
#include "engine/core/store.hpp"
#include "engine/device/device.hpp"
#include "engine/document/controls.hpp"
#include "engine/document/ui_document.hpp"
#include "framework/core/config.hpp"
#include "framework/core/json.hpp"
#include "framework/foundation/file_utility.hpp"
#include "framework/tester/configuration.hpp"
#include "framework/tester/element_factory.hpp"
#include "framework/tester/fps_counter.hpp"
#include "framework/tester/output/output_panel.hpp"
#include "framework/tester/pages/built_in_pages.hpp"
#include "framework/tester/styles.hpp"
#include "framework/tester/tester_gui_service.hpp"
#include "tests/support/engine_test.hpp"

namespace Vantorel::TesterGUI {
namespace {

namespace fs = std::filesystem;
using Configuration::TesterGUIConfigNode;

class OverlayTest : public Engine::Testing::EngineTest {};

// Setting a value equal to the current one neither writes nor tells listeners, which is why two
// calls of SetValue give one notice. A setting never changed thus leaves no key behind and goes on
// following its default.
TEST_F(OverlayTest, StoredChoiceWritesOnlyChangesAndReadsAWrongTextAsAbsent) {
    Configuration::FloatParam opacity("fpsOpacity", 0.8f);
    int told = 0;
    opacity.onChanged.Add([&] { ++told; });
    EXPECT_FALSE(opacity.HasValue()) << "the default is not written";
    opacity.SetValue(0.8f);
    EXPECT_FALSE(opacity.HasValue());
    opacity.SetValue(0.5f);
    // The name is stored behind a common prefix and the number as text, which is how the next
    // cases can plant a wrong text by hand.
    EXPECT_EQ(Engine::Store::GetString("TesterGuiPrefs_fpsOpacity"), "0.5");
    EXPECT_EQ(Configuration::FloatParam("fpsOpacity", 0.8f).Value(), 0.5f) << "a new object reads the store";
    EXPECT_EQ(told, 1);

    Engine::Store::SetString("TesterGuiPrefs_lineNumbers", "sometimes");
    EXPECT_TRUE(Configuration::BoolParam("lineNumbers", true).Value()) << "a text that is no bool counts as absent";
    // A capital first letter is still read as a bool; the default of true shows that the stored
    // text was used.
    Engine::Store::SetString("TesterGuiPrefs_lineNumbers", "False");
    EXPECT_FALSE(Configuration::BoolParam("lineNumbers", true).Value());
}

// Being turned off wins over everything. After that a stored visibility, where there is one, takes
// the place of showOnStartup: it shows the overlay only if it is 1 and remembering is on. So a
// stored 1 without remembering stays hidden even with showOnStartup set, and showOnStartup decides
// only when nothing is stored.
TEST_F(OverlayTest, ShowsAtStartOnlyWhenTurnedOnAndTheStoredVisibilityOrTheSwitchesSaySo) {
    struct Case {
        std::optional<int> stored;
        bool remember, showOnStartup, off, shown;
    };
    const Case cases[] = {
        {std::nullopt, true, false, false, false}, {std::nullopt, true, true, false, true},
        {1, true, false, false, true},             {1, false, true, false, false},
        {0, true, true, false, false},             {1, true, true, true, false},
        {std::nullopt, true, true, true, false},
    };
    for (const auto& c : cases) {
        // An absent key and a stored 0 lead to different answers, so what the row before left
        // behind must go first.
        Engine::Store::DeleteAll();
        if (c.stored) {
            Engine::Store::SetInt(TesterGUIConfigNode::VisibilityPrefsKey, *c.stored);
        }
        TesterGUIConfigNode node;
        node.generalConfiguration.rememberStateBetweenSessions = c.remember;
        node.generalConfiguration.showOnStartup = c.showOnStartup;
        node.generalConfiguration.disableTesterGUI = c.off;
        EXPECT_EQ(node.ShouldShowOnStart(), c.shown)
            << "stored " << c.stored.value_or(-1) << " remember " << c.remember << " show " << c.showOnStartup
            << " off " << c.off;
    }
    TesterGUIConfigNode shipped;
    shipped.generalConfiguration.disableTesterGUI = true;
    EXPECT_TRUE(shipped.IsOff());
    TesterGUIConfigNode::SetTurnedOnByCommandLine(true);
    EXPECT_FALSE(shipped.IsOff()) << "--tester turns it on";
    // The switch is static and outlives this test, so it is put back for the tests that run after
    // it.
    TesterGUIConfigNode::SetTurnedOnByCommandLine(false);
}

// The values differ from one another so that a setting read into the wrong field would show.
TEST_F(OverlayTest, TheConfiguredSectionSetsEveryGraphSettingItNames) {
    const auto config = std::make_shared<Vantorel::Config::Config>(*Vantorel::Json::GetPropertyTreeFromJson(
        R"({"TesterGUIConfigNode":{"fpsCounterSettings":{"sampleCount":120,"opacity":0.4,)"
        R"("initialRectNormalized":{"x":0.1,"y":0.5,"width":0.5,"height":0.25}},)"
        R"("launcherConfiguration":{"cornerSize":0.1},"exclusionConfiguration":{"excludedFoldouts":["TimeFoldout"]}}})"));
    const auto node = config->GetConfigNode<TesterGUIConfigNode>(TesterGUIConfigNode::Key);
    ASSERT_TRUE(node);
    auto& settings = node->fpsCounterSettings;
    EXPECT_EQ(settings.sampleCount, 120);
    EXPECT_FLOAT_EQ(settings.opacity, 0.4f);
    EXPECT_FLOAT_EQ(node->launcherConfiguration.cornerSize, 0.1f);
    EXPECT_EQ(node->exclusionConfiguration.excludedFoldouts, std::vector<std::string>{"TimeFoldout"});
    // The graph's first placement comes from the section too, not from the built-in one.
    FpsCounter::FrameTimeBuffer samples(settings.sampleCount);
    // The rectangle comes as a corner and a size, while the graph answers with edges: 0.1 + 0.5 =
    // 0.6 across and 0.5 + 0.25 = 0.75 upwards.
    FpsCounter::FpsGraphDisplayer graph(settings, samples);
    EXPECT_FLOAT_EQ(graph.XStart(), 0.1f);
    EXPECT_FLOAT_EQ(graph.XEnd(), 0.6f);
    EXPECT_FLOAT_EQ(graph.YStart(), 0.5f);
    EXPECT_FLOAT_EQ(graph.YEnd(), 0.75f);
}

// One sample takes one pixel column, so five samples make a picture five pixels wide. Four frame
// times and then the marker fill it exactly, with the oldest in column 0 and the marker in column
// 4.
TEST_F(OverlayTest, GraphColumnsGrowWithTheFrameTimeAndMarkersStandOneShortOfTheTop) {
    Configuration::FPSCounterSettings settings;
    settings.sampleCount = 5;  // Fewer than 16: the stripes still end.
    // With no interval and the clock moved on by a second, the redraw below cannot be put off as
    // too early.
    settings.textureRefreshInterval = 0;
    FpsCounter::FrameTimeBuffer samples(settings.sampleCount);
    FpsCounter::FpsGraphDisplayer graph(settings, samples);
    for (float frame : {1.0f / 60, 1.0f / 30, 0.102f, 0.5f}) {
        samples.Add(frame);
    }
    samples.Add(FpsCounter::FpsGraphDisplayer::specialMarkerValue);
    clock->Advance(1);
    graph.RedrawTexture();
    const auto& pixels = graph.Pixels();
    // Counts the plot's pixels from row 0 upwards, where the pixel of column x in a row is at row
    // * 5 + x. Green at 255 with no red tells the plot from the background and the marker. The
    // bound of 40 is tested first, so the index stays within the plotted rows.
    const auto plot = [&](int x) {
        int rows = 0;
        while (rows < 40 && pixels[static_cast<size_t>(rows * 5 + x)].g == 255 &&
               pixels[static_cast<size_t>(rows * 5 + x)].r == 0) {
            ++rows;
        }
        return rows;
    };
    EXPECT_EQ(plot(0), 6) << "1/60 s";
    EXPECT_EQ(plot(1), 12) << "1/30 s";
    EXPECT_EQ(plot(2), 40) << "0.102 s fills the column";
    // A frame almost five times as long gets no higher: the column is capped, not scaled down.
    EXPECT_EQ(plot(3), 40);
    int marker = 0;
    while (marker < 40 && pixels[static_cast<size_t>(marker * 5 + 4)].r == 230) {
        ++marker;
    }
    EXPECT_EQ(marker, 39);
    // The labels take seconds: 0.025 s is 25 ms, and 1 / 0.025 is 40 frames a second. A frame time
    // of zero has no rate and gets a text of its own.
    EXPECT_EQ(FpsCounter::FpsGraphDisplayer::Ms(0.025f), "25ms");
    EXPECT_EQ(FpsCounter::FpsGraphDisplayer::Fps(0.025f), "40 FPS");
    EXPECT_EQ(FpsCounter::FpsGraphDisplayer::Fps(0), "NaN");
}

// An empty name stands for a device that reports no installer. The row must then be missing
// altogether, not shown without a value.
TEST_F(OverlayTest, AppInfoNamesTheInstallerOnlyWhenTheDeviceReportsOne) {
    for (const std::string installer : {"com.android.vending", ""}) {
        Engine::Device::SetInstallerPackageName(installer);
        BasicAppInfoFoldout page;
        ElementFactory factory;
        page.FillContent(factory);
        std::vector<std::string> rows;
        for (const auto& child : factory.Content()->HierarchyChildren()) {
            // Children that are no labels are passed over, so the list holds the text rows alone.
            if (auto* label = dynamic_cast<Engine::Elements::Label*>(child.get())) {
                // Keeps the title up to and including its colon, because the values depend on the
                // machine that runs the test. Without a colon, npos + 1 wraps round to 0 and the
                // row becomes an empty text, which fails the comparison.
                rows.push_back(label->Text().substr(0, label->Text().find(':') + 1));
            }
        }
        std::vector<std::string> expected{"Region (ISO):", "System language:", "Platform:"};
        if (!installer.empty()) {
            expected.push_back("Installer:");
        }
        expected.push_back("Company name:");
        EXPECT_EQ(rows, expected) << installer;
        if (!installer.empty()) {
            // The installer is the fourth child, between the platform and the company name. Both
            // at() and the cast to a reference throw if the row is missing or is not a label.
            EXPECT_EQ(dynamic_cast<Engine::Elements::Label&>(*factory.Content()->HierarchyChildren().at(3)).Text(),
                      "Installer: " + installer);
        }
    }
}

TEST_F(OverlayTest, ClearingThePersistentFolderStaysInsideItAndKeepsTheFolderAndTheStore) {
    // The process number in the name keeps test runs that go on at the same time out of each
    // other's folders.
    const fs::path base = fs::temp_directory_path() / ("overlay_test_" + std::to_string(::getpid()));
    const fs::path data = base / "data";
    const fs::path outside = base / "outside";
    fs::create_directories(data / "AssetBundles");
    fs::create_directories(outside);
    std::ofstream(data / "AssetBundles" / "a.bin") << "a";
    std::ofstream(data / "Log 26-01-01 00-00-05.log") << "line";
    std::ofstream(data / "settings.sqlite") << "store";
    std::ofstream(outside / "keep.txt") << "keep";
    // The link points out of the folder to be cleared. A delete that followed it would take
    // keep.txt along.
    fs::create_directory_symlink(outside, data / "link");
    // Has to come before the calls below, because the folder to be cleared is checked against this
    // path.
    Utility::AppEnvironment::SetPersistentDataPath(data.string());

    // Nothing but the persistent folder itself is accepted: an empty path, a neighbouring folder
    // and the root are all refused by throwing, before a delete can begin.
    EXPECT_THROW(CleanupFoldout::ClearPersistentData(""), std::invalid_argument);
    EXPECT_THROW(CleanupFoldout::ClearPersistentData(outside.string()), std::invalid_argument);
    EXPECT_THROW(CleanupFoldout::ClearPersistentData("/"), std::invalid_argument);
    CleanupFoldout::ClearPersistentData(data.string());

    EXPECT_TRUE(fs::is_directory(data)) << "the folder stays, empty, for what is written next";
    // The store's file lies in the same folder and is spared by name, while the rest goes,
    // subfolders and their content included.
    EXPECT_TRUE(fs::exists(data / "settings.sqlite"));
    EXPECT_FALSE(fs::exists(data / "AssetBundles"));
    EXPECT_FALSE(fs::exists(data / "link"));
    EXPECT_TRUE(fs::exists(outside / "keep.txt")) << "a link is taken away, not what it points to";
    fs::remove_all(base);
}

TEST_F(OverlayTest, RecordingsAreNamedForTheirKindAndLocalStart) {
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    std::tm start{};
    // std::tm counts years from 1900 and months from 0, so 11 is December.
    start.tm_year = 2026 - 1900;
    start.tm_mon = 11;
    start.tm_mday = 18;
    start.tm_hour = 14;
    start.tm_min = 5;
    start.tm_sec = 9;
    // timegm reads the fields as UTC, and local time was set to UTC above, so the name must show
    // these same fields again whatever the machine's own zone.
    const double seconds = static_cast<double>(::timegm(&start));
    // The year has two digits and the other fields are padded, so 5 minutes become 05; names of
    // one kind then sort by time within a century.
    EXPECT_EQ(Output::RecordingFileName(true, seconds), "Log 26-12-18 14-05-09.log");
    EXPECT_EQ(Output::RecordingFileName(false, seconds), "Partial 26-12-18 14-05-09.log");
}

// The slider runs in a straight line from 85 at 0 to 400 at 100: the middle gives 85 + 0.5 * 315 =
// 242.5. Values beyond either end are held at that end, as 120 and -5 show.
TEST_F(OverlayTest, DensitySliderMapsToReferenceDpi) {
    for (const auto [value, dpi] : {std::pair{50.0f, 242.5f}, {0.0f, 85.0f}, {100.0f, 400.0f}, {120.0f, 400.0f},
                                    {-5.0f, 85.0f}}) {
        EXPECT_FLOAT_EQ(DocumentBinding::DpiFor(value), dpi) << value;
    }
}

// The code finds the elements and styles by these texts, so a name changed in the layout or the
// sheet alone would go unnoticed when building. This test ties the shipped content to the
// constants.
TEST_F(OverlayTest, ShippedLayoutCarriesEveryNameAndTheSheetEveryClass) {
    Engine::Resources::SetRoot(fs::path(VANTOREL_SOURCE_DIR) / "content" / "common");
    const auto* layout = Engine::VisualTreeAsset::Load("TesterGUI_Layout");
    ASSERT_NE(layout, nullptr);
    Engine::Elements::VisualElement root;
    layout->CloneTree(root);
    using Styles::UIObjectNames;
    for (const char* name : {UIObjectNames::StatusBar, UIObjectNames::ConsolePosSliderName,
                             UIObjectNames::ScreenScaleSliderName, UIObjectNames::ToolbarPanelName,
                             UIObjectNames::CloseButtonName, UIObjectNames::OutputPanelName,
                             UIObjectNames::AppHeaderLabel}) {
        EXPECT_NE(root.Q(name), nullptr) << name;
    }
    // The typed search also checks the kind of element: a plain element with the right name would
    // pass the loop above but not this.
    EXPECT_NE(root.Q<Engine::Elements::Slider>(UIObjectNames::ConsolePosSliderName), nullptr);
    EXPECT_NE(root.Q<Engine::Elements::Button>(UIObjectNames::CloseButtonName), nullptr);
    ASSERT_NE(layout->styleSheet, nullptr);
    using Styles::UIStyles;
    for (const char* style : {UIStyles::confirmButton, UIStyles::cancelButton, UIStyles::onClass, UIStyles::offClass,
                              UIStyles::outputPanel, UIStyles::valueDescriptionClass, UIStyles::valueTextClass,
                              UIStyles::valueCopyClass, UIStyles::toggleClass, UIStyles::sliderClass,
                              UIStyles::sliderLabelClass, UIStyles::sliderValueClass, UIStyles::valueBoxClass,
                              UIStyles::dimText, UIStyles::toolbarFoldout, UIStyles::subFoldout, UIStyles::statusText}) {
        const auto& rules = layout->styleSheet->rules;
        // The selector must be the class alone with its dot; a class that appears merely inside a
        // longer selector does not count.
        EXPECT_TRUE(std::any_of(rules.begin(), rules.end(), [&](const auto& r) { return r.selector == std::string(".") + style; }))
            << style;
    }
    const auto* settings = Engine::Resources::LoadAsset<Engine::PanelSettings>("UI/TesterGUI_PanelSettings");
    ASSERT_NE(settings, nullptr);
    // The shipped panel has to start at the density that the slider's default position stands for,
    // or the two would disagree before the slider is touched.
    EXPECT_EQ(settings->referenceDpi, DocumentBinding::DpiFor(DocumentBinding::DefaultDPI));
}

}  // namespace
}  // namespace Vantorel::TesterGUI
