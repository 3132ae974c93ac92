/*
 * Builds small walls of linked pieces and checks when pieces fall, vanish, stay gone after the
 * scene is loaded again, or stop the wall from loading. A list of PieceLayout goes through
 * BuildWall, which makes the objects; a test then drives a vehicle at them, knocks pieces out
 * directly or just waits for the support sweep, and reads the outcome back by object name. The
 * last two tests write a YAML template to disk instead and expect a ContentError. Knocked-out
 * pieces are also recorded in the store, which is what carries them from one run into the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/content_error.hpp"
#include "engine/content/resources.hpp"
#include "engine/content/template.hpp"
#include "engine/core/store.hpp"
#include "engine/scene/scene.hpp"
#include "engine/ui/graphic.hpp"
#include "game/level/game_element_helper.hpp"
#include "game/level/shutter_parts.hpp"
#include "tests/game/level/level_test.hpp"

namespace {

using Engine::SceneObject;
using Engine::Vec3;
using LevelTesting::LevelTest;

/// One piece of a wall: a kinematic box of 1 m at `position`, under the object "Wall".
struct PieceLayout {
    std::string name;
    Vec3 position;
    bool grounded = false;
    // A link runs one way: "Middle" naming "Bottom" lets Bottom carry Middle, not the reverse. A
    // chance of 0 still counts as support; it only rules out being dragged down by a hit.
    std::vector<std::pair<std::string, float>> neighbours;  ///< Name and chance to fall along.
};

class ShutterTest : public LevelTest {
protected:
    /// A structure of `pieces` with its config and a completion bar, built as a level would hold it.
    static void BuildWall(const std::vector<PieceLayout>& pieces) {
        auto& wall = SceneObject::Create("Wall");
        auto& config = SceneObject::Create("Shutter").AddComponent<ShutterPartsConfig>();
        SceneObject::Create("CompletionBar").AddComponent<Engine::Image>();
        std::vector<ShutterPart*> made;
        for (const PieceLayout& layout : pieces) {
            auto& piece = SceneObject::Create(layout.name, &wall);
            piece.transform().SetPosition(layout.position);
            piece.AddComponent<Engine::BoxCollider>();
            auto& body = piece.AddComponent<Engine::Body>();
            body.mass = 20;
            // A standing piece is kinematic. The tests read a cleared flag as "this piece fell as
            // a body".
            body.kinematic = true;
            auto& part = piece.AddComponent<ShutterPart>();
            part.isGrounded = layout.grounded;
            made.push_back(&part);
            // The config gets the pieces in layout order, and the support test depends on that
            // order.
            config.sceneShutterParts.emplace_back(&part);
        }
        // Links need a second pass because a piece may name one that comes later in the list, as
        // "P" names "Q" and "G". Names have to be unique within the wall and each neighbour has to
        // exist, since the result of Find is used unchecked.
        for (size_t i = 0; i < pieces.size(); ++i) {
            for (const auto& [name, chance] : pieces[i].neighbours) {
                auto* neighbour = wall.Find(name)->GetComponent<ShutterPart>();
                made[i]->connectedShutterParts.push_back({neighbour, chance});
            }
        }
    }
    // For pieces known to exist: a missing wall or piece is a null dereference here. It is also
    // used on a piece that vanished, so it relies on Find returning children that are switched
    // off.
    static ShutterPart& Piece(const std::string& name) {
        return *SceneObject::FindNamed("Wall")->Find(name)->GetComponent<ShutterPart>();
    }
    // For use after a scene load, where a missing wall or piece should come back as null and fail
    // an assertion rather than crash the test.
    static ShutterPart* PieceOrNull(const std::string& name) {
        SceneObject* found = SceneObject::FindNamed("Wall");
        found = found ? found->Find(name) : nullptr;
        return found ? found->GetComponent<ShutterPart>() : nullptr;
    }
    // The bar shows the share of pieces still standing, from 0 to 1: with one of four knocked out
    // it reads 0.75.
    static float Fill() { return SceneObject::FindNamed("CompletionBar")->GetComponent<Engine::Image>()->fillAmount; }
    static Engine::Body& VehicleBody() { return *LoadedVehicle()->rigid; }
};

/// A tower of three with only the bottom grounded, and a loose block beside it.
std::vector<PieceLayout> Tower() {
    // Only upper pieces name lower ones, and with chance 0, so a hit on Bottom drags nothing
    // along. Middle and Top can come down only because the sweep finds them without support.
    return {{"Bottom", {0, 0.5f, 10}, true, {}},
            {"Middle", {0, 1.5f, 10}, false, {{"Bottom", 0}}},
            {"Top", {0, 2.5f, 10}, false, {{"Middle", 0}}}};
}

TEST_F(ShutterTest, ASlowVehicleKnocksTheBottomOutAndTheUnsupportedPiecesFallAsBodiesAtTheNextSweep) {
    WriteRoster();
    StartWithScene("Main", [] {
        AddRoster();
        BuildWall(Tower());
    });
    StartRosterVehicle({0, 0.4f, 0}, {0, 0, 8});
    RunSeconds(1.1);  // The start sweep found everything supported; the vehicle reached the wall at about 1.1 s.
    RunSeconds(0.2);
    for (const char* name : {"Bottom", "Middle", "Top"}) {
        ShutterPart& piece = Piece(name);
        EXPECT_TRUE(piece.object().ActiveSelf()) << name << " fell, it did not vanish";
        EXPECT_FALSE(piece.rigid->Kinematic()) << name;
        // A fall is also written to the store under the piece's key, where 1 means destroyed.
        EXPECT_TRUE(Engine::Store::GetInt(DestroyedObjects::Key(piece.KeyNumber())) == 1) << name;
    }
    EXPECT_FLOAT_EQ(Fill(), 0);
}

TEST_F(ShutterTest, AFastVehicleMakesTheHitPieceVanishPaysATenthOfItsHorizontalSpeedAndNeighboursFall) {
    WriteRoster();
    StartWithScene("Main", [] {
        AddRoster();
        // All three are grounded, so the support sweep cannot bring any of them down. Chances of 1
        // and 0 take luck out of the result: Left has to fall and Right has to stay.
        BuildWall({{"Hit", {0, 0.5f, 10}, true, {{"Left", 1}, {"Right", 0}}},
                   {"Left", {-3, 0.5f, 10}, true, {}},
                   {"Right", {3, 0.5f, 10}, true, {}}});
    });
    Engine::Body& body = *StartRosterVehicle({0, 0.5f, -60}, {0, 3, 20}).rigid;
    ShutterPartsConfig& config = *ShutterPartsConfig::Instance();
    EXPECT_EQ(config.CurrentState(), ShutterPartsConfig::ShutterCollisionState::disableObject);
    // The vehicle is still almost 70 m short of the wall, so this loss is the price of the fast
    // mode and not of a collision: 20 * 0.9 = 18.
    EXPECT_NEAR(body.Velocity().z, 18, 1e-4f);
    EXPECT_NEAR(body.Velocity().y, 3, 1e-4f) << "vertical speed is kept";
    // Put close to the wall at full speed again: at 20 m/s half a second covers 10 m, and the
    // front face of the pieces is at z = 9.5.
    body.SetPosition({0, 0.5f, 0});
    body.SetVelocity({0, 0, 20});
    RunSeconds(0.5);
    EXPECT_FALSE(Piece("Hit").object().ActiveSelf()) << "a fast hit makes the piece vanish";
    EXPECT_FALSE(Piece("Left").rigid->Kinematic()) << "a certain neighbour falls as a body";
    EXPECT_TRUE(Piece("Right").rigid->Kinematic()) << "an impossible one stays";
    // An upper bound only: the hit takes at least the tenth, and contact with the pieces may take
    // more.
    EXPECT_LT(body.Velocity().z, 20 * 0.9f + 1e-3f);
}

TEST_F(ShutterTest, OnceTheVehicleWasSlowNoPieceVanishesInTheSceneAgain) {
    WriteRoster();
    StartWithScene("Main", [] {
        AddRoster();
        // The piece stands 100 m away, so nothing is touched and the mode is all that is tested.
        BuildWall({{"A", {0, 0.5f, 100}, true, {}}});
    });
    StartRosterVehicle({0, 0.5f, 0}, {0, 0, 5});
    ShutterPartsConfig& config = *ShutterPartsConfig::Instance();
    EXPECT_FALSE(config.HardDisable());
    // 30 m/s is above the 20 that counted as fast in the test before, yet the mode stays slow. The
    // speed also stays at 30 instead of dropping to 27, so the tenth is no longer charged.
    VehicleBody().SetVelocity({0, 0, 30});
    EXPECT_FALSE(config.HardDisable()) << "the fast mode ended for good";
    EXPECT_NEAR(VehicleBody().Velocity().z, 30, 1e-4f);
}

TEST_F(ShutterTest, SupportIsReachabilityToAGroundedPieceOverStandingPiecesAtOrBelow) {
    // Tested in list order: P asks Q, which asks P back while P's search is unfinished; Q still reaches the
    // ground through P. A support walk that kept Q's half-done answer would drop Q for good.
    StartWithScene("Main", [] {
        Vehicle({0, 0.5f, -100});
        // P rests on G directly and Q on G by way of P; G is level with them, which is enough.
        // Loop1 and Loop2 lead only to each other. High's one neighbour is grounded but 1 m
        // higher, so it does not count.
        BuildWall({{"P", {0, 0.5f, 10}, false, {{"Q", 0}, {"G", 0}}},
                   {"Q", {1, 0.5f, 10}, false, {{"P", 0}}},
                   {"G", {2, 0.5f, 10}, true, {}},
                   {"Loop1", {5, 0.5f, 10}, false, {{"Loop2", 0}}},
                   {"Loop2", {6, 0.5f, 10}, false, {{"Loop1", 0}}},
                   {"High", {8, 0.5f, 10}, false, {{"Higher", 0}}},
                   {"Higher", {8, 1.5f, 10}, true, {}}});
    });
    RunSeconds(1.1);  // The start sweep.
    for (const char* standing : {"P", "Q", "G", "Higher"}) {
        EXPECT_FALSE(Piece(standing).IsActivated()) << standing;
    }
    for (const char* fallen : {"Loop1", "Loop2", "High"}) {
        EXPECT_TRUE(Piece(fallen).IsActivated()) << fallen << ": a cycle, or only a higher neighbour, holds nothing up";
    }
}

TEST_F(ShutterTest, TheBarShowsEveryPieceAFrameKnockedOutNotOnlyTheFirst) {
    StartWithScene("Main", [] {
        BuildWall({{"A", {0, 0.5f, 10}, true, {}},
                   {"B", {1, 0.5f, 10}, true, {}},
                   {"C", {2, 0.5f, 10}, true, {}},
                   {"D", {3, 0.5f, 10}, true, {}}});
    });
    RunFrames(2);
    EXPECT_FLOAT_EQ(Fill(), 1);
    // Two pieces go between the same two frames. Two of four left gives 0.5; a bar that noticed
    // only the first would stay at 0.75.
    Piece("A").ActivateShutterPart(true, false);
    Piece("B").ActivateShutterPart(true, false);
    RunFrames(1);
    EXPECT_FLOAT_EQ(Fill(), 0.5f);
}

TEST_F(ShutterTest, KnockedOutPiecesStayGoneInTheNextRunAndTheBarStartsWhereItWas) {
    const auto build = [] {
        BuildWall({{"A", {0, 0.5f, 10}, true, {}},
                   {"B", {1, 0.5f, 10}, true, {}},
                   {"C", {2, 0.5f, 10}, true, {}},
                   {"D", {3, 0.5f, 10}, true, {}}});
    };
    StartWithScene("Main", build);
    RunFrames(2);
    Piece("C").ActivateShutterPart(true, false);
    // A key of a piece that is no longer in the level is left alone.
    DestroyedObjects::Store(DestroyedObjects::TextHash("Wall//Gone"), 1);
    // The load builds all four pieces afresh, so C can be hidden only because of what was stored.
    // Pointers into the old scene are of no use from here on, hence the new lookups.
    Engine::Scenes::Load("Main");
    RunFrames(3);
    ASSERT_NE(PieceOrNull("A"), nullptr);
    SceneObject* c = SceneObject::FindNamed("Wall")->Find("C");
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(c->ActiveSelf()) << "hidden from the start";
    // Three of four stand. Had the stray key been counted as a lost piece, the bar would read 0.5.
    EXPECT_FLOAT_EQ(Fill(), 0.75f);
}

TEST_F(ShutterTest, TheWallProgressShowsOnlyWhileTheLevelHoldsAWallLookedForEachTimeTheScreenComesUp) {
    StartWithScene("Main", [] {
        auto& progress = SceneObject::Create("WallProgress");
        progress.AddComponent<ShutterProgressPanel>();
        SceneObject::Create("Back", &progress);
    });
    RunFrames(1);
    auto& screen = *SceneObject::FindNamed("WallProgress");
    const auto shown = [&] { return screen.Find("Back")->ActiveSelf(); };
    // The panel looks for a wall when its object is switched on, so the screen has to go off and
    // on again before a change in the level shows.
    const auto comeUp = [&] {
        screen.SetActive(false);
        screen.SetActive(true);
        return shown();
    };
    EXPECT_FALSE(shown()) << "no wall in this level";
    BuildWall(Tower());
    EXPECT_TRUE(comeUp());
    // Only the object with the ShutterPartsConfig goes; the pieces stay, so it is the config that
    // counts as the wall. DestroyNow makes it disappear before the next lookup, with no frame in
    // between.
    Engine::DestroyNow(*SceneObject::FindNamed("Shutter"));
    EXPECT_FALSE(comeUp());
}

}  // namespace

namespace {

/// A wall template of two pieces, A and B, as a level file writes it; `a` and `b` are their ShutterPart lines.
std::string WallFile(const std::string& a, const std::string& b) {
    // `a` and `b` land inside a bracketed YAML list, so each must be a single entry on one line,
    // without a leading dash. The config sits on the third line of the file.
    return "name: Wall\ncomponents:\n"
           "  - ShutterPartsConfig: {sceneShutterParts: [{ref: A, component: ShutterPart}, {ref: B, component: ShutterPart}]}\n"
           "children:\n"
           "  - {name: A, components: [BoxCollider: {}, Body: {kinematic: true}, " + a + "]}\n"
           "  - {name: B, components: [BoxCollider: {}, Body: {kinematic: true}, " + b + "]}\n";
}

TEST_F(ShutterTest, AStructureThatCannotStandOrSharesAKeyFailsToLoadNamingItsFileAndLine) {
    struct Case {
        std::string a, b, fault;
    };
    const Case cases[] = {
        {"ShutterPart: {isGrounded: true, connectedShutterParts: [{shutterPart: {ref: C, component: ShutterPart}}]}",
         "ShutterPart: {}", "no object 'C'"},
        {"ShutterPart: {}", "ShutterPart: {}", "rests on the ground"},
    };
    StartWithScene("Main");
    for (const Case& c : cases) {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before it is loaded.
        std::ofstream(root / "Wall.yaml") << WallFile(c.a, c.b);
        // Both cases use the same template name; a cached copy of the first would hide the second.
        Engine::Resources::ClearCache();
        try {
            // Loading and instantiating share the try block, so the fault may be reported by
            // either step.
            Engine::Resources::LoadTemplate("Wall")->Instantiate();
            ADD_FAILURE() << "loaded: " << c.fault;
        } catch (const Engine::ContentError& error) {
            EXPECT_NE(std::string(error.what()).find("Wall.yaml:"), std::string::npos) << error.what();
            EXPECT_NE(std::string(error.what()).find(c.fault), std::string::npos) << error.what();
        }
    }
}

TEST_F(ShutterTest, TwoPiecesOfOneNameInOnePlaceFailToLoad) {
    StartWithScene("Main");
    std::ofstream(root / "Wall.yaml")
        << "name: Wall\ncomponents:\n"
           "  - ShutterPartsConfig: {sceneShutterParts: [{ref: Bricks/A, component: ShutterPart}, {ref: Bricks/A, component: ShutterPart}]}\n"
           "children:\n"
           "  - name: Bricks\n    children:\n"
           "      - {name: A, components: [BoxCollider: {}, Body: {kinematic: true}, ShutterPart: {isGrounded: true}]}\n"
           "      - {name: A, components: [BoxCollider: {}, Body: {kinematic: true}, ShutterPart: {isGrounded: true}]}\n";
    try {
        Engine::Resources::LoadTemplate("Wall")->Instantiate();
        ADD_FAILURE() << "loaded";
    } catch (const Engine::ContentError& error) {
        EXPECT_NE(std::string(error.what()).find("Wall.yaml:3"), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find("two pieces are named 'A'"), std::string::npos) << error.what();
    }
}

}  // namespace
