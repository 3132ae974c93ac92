/*
 * Checks the life of a TemplateLoader request, from the path and callbacks through the finished
 * object to Unload. The object arrives on one frame and its callback follows on the next, so there
 * is a frame where IsLoaded is true but nothing has been reported. A failed request takes the same
 * two steps, except that an empty path fails within the call itself. A loader serves one request
 * at a time and takes another after Unload or a failure.
 */
#include <gtest/gtest.h>

#include "engine/scene/transform.hpp"
#include "game/flow/template_loader.hpp"
#include "tests/game/flow/flow_test.hpp"

namespace {

using Engine::SceneObject;
using GameCore::Utils::TemplateLoader;

class TemplateLoaderTest : public FlowTesting::FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        // The child gives the tests a way to see that the template's whole tree was built and not
        // just its root.
        Write("Cars/Sedan.yaml", "name: Sedan\nchildren:\n  - name: Cabin\n");
        StartWithScene("Main", [this] {
            garage = &SceneObject::Create("Garage");
            loader = &garage->AddComponent<TemplateLoader>();
        });
        RunFrames(1);
    }

    // The callbacks record into the fixture, so a test can tell how often and on which frame each
    // one ran.
    void Load(const std::string& path) {
        loader->SetTemplatePath(path);
        loader->Load([this](SceneObject& made) { completed.push_back(&made); }, [this] { ++failures; });
    }

    SceneObject* garage = nullptr;
    TemplateLoader* loader = nullptr;
    std::vector<SceneObject*> completed;
    int failures = 0;
};

TEST_F(TemplateLoaderTest, TheObjectIsMadeOnALaterFrameAndReportedOneFrameAfterThat) {
    Load("Cars/Sedan");
    EXPECT_TRUE(loader->IsLoading());
    EXPECT_EQ(loader->LoadingProgress(), 0.0f);
    RunFrames(1);
    ASSERT_TRUE(loader->IsLoaded());
    ASSERT_NE(loader->LoadedObject(), nullptr);
    EXPECT_EQ(loader->LoadingProgress(), 1.0f);
    EXPECT_TRUE(completed.empty()) << "reported a frame after it arrived";
    EXPECT_EQ(loader->LoadedObject()->Parent(), garage) << "made under the loader without a parent given";
    EXPECT_NE(loader->LoadedObject()->Find("Cabin"), nullptr);
    // The second frame delivers the callback and switches the loader off. The three frames after
    // that show that the report is not repeated.
    RunFrames(1);
    ASSERT_EQ(completed.size(), 1u);
    EXPECT_EQ(completed[0], loader->LoadedObject());
    EXPECT_FALSE(loader->Enabled());
    RunFrames(3);
    EXPECT_EQ(completed.size(), 1u);
    EXPECT_EQ(failures, 0);
}

TEST_F(TemplateLoaderTest, ASecondLoadIsIgnoredUntilUnload) {
    Load("Cars/Sedan");
    int secondCalls = 0;
    // This call comes while the first request is pending and the one below after it has finished.
    // Both are ignored, callbacks included.
    loader->Load([&](SceneObject&) { ++secondCalls; }, [&] { ++secondCalls; });
    RunFrames(2);
    loader->Load([&](SceneObject&) { ++secondCalls; }, [&] { ++secondCalls; });
    RunFrames(2);
    EXPECT_EQ(completed.size(), 1u) << "the first callbacks stay";
    EXPECT_EQ(secondCalls, 0);

    // The reference is taken before Unload, as the loader returns null afterwards. It turns false
    // once the object is destroyed, which the test checks after one more frame.
    const auto made = Engine::Ref<SceneObject>(loader->LoadedObject());
    loader->Unload();
    EXPECT_FALSE(loader->IsLoaded());
    EXPECT_EQ(loader->LoadedObject(), nullptr);
    RunFrames(1);
    EXPECT_FALSE(made) << "the made object is destroyed";
    Load("Cars/Sedan");
    RunFrames(2);
    EXPECT_EQ(completed.size(), 2u);
}

TEST_F(TemplateLoaderTest, AnEmptyPathFailsAtOnceAndAMissingTemplateOneFrameAfterItsRequest) {
    const int errors = Errors();
    Load("");
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(Errors(), errors + 1);
    EXPECT_FALSE(loader->IsLoading());
    RunFrames(3);
    EXPECT_EQ(failures, 1) << "once";

    // No Unload is needed after the empty path, because that failure left the loader idle.
    Load("Cars/Ghost");
    RunFrames(1);
    EXPECT_TRUE(loader->IsLoaded()) << "done, but with nothing made";
    EXPECT_EQ(loader->LoadedObject(), nullptr);
    EXPECT_EQ(failures, 1);
    RunFrames(1);
    EXPECT_EQ(failures, 2);
    EXPECT_FALSE(loader->IsLoaded()) << "back to idle";
    EXPECT_TRUE(completed.empty());
}

TEST_F(TemplateLoaderTest, TheObjectGoesUnderTheGivenParentWhileItLives) {
    auto& stand = SceneObject::Create("Stand");
    loader->SetTemplateParent(&stand.transform());
    Load("Cars/Sedan");
    RunFrames(2);
    EXPECT_EQ(loader->LoadedObject()->Parent(), &stand);

    // Unloading first leaves the loader without an object when the stand is destroyed. With its
    // given parent gone, the loader falls back to its own transform.
    loader->Unload();
    Engine::DestroyNow(stand);
    EXPECT_EQ(&loader->TemplateParent(), &loader->transform());
}

}  // namespace
