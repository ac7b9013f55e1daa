/*
 * Drives the scene manager with probe scenes that append each lifecycle call to one shared
 * journal, then compares the journal with the expected order. Most tests bring up a starting scene
 * and clear the journal, so that only the change under test is recorded. Changes with an effect
 * stay unfinished until the test moves time on with advance, while those without one are expected
 * to be complete when the request returns.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Platform.h"
#include "tests/support/GameFixture.h"

using namespace platform;

namespace {

// One list for all Probe instantiations, built on first use so that it exists whenever a scene is
// constructed.
std::vector<std::string>& journal() {
    static std::vector<std::string> j;
    return j;
}

// A scene that writes every event it gets to the journal.
template <int N>
class Probe : public Scene {
public:
    // Logging from the constructor makes "load" mean that a new object was built; a kept object
    // shown again logs no load.
    Probe() { journal().push_back(tag() + " load"); }
    void create() override {
        journal().push_back(tag() + " create");
        display::makeRect(view(), 10, 10, 5, 5);
    }
    void show(Phase p) override { journal().push_back(tag() + (p == Phase::Before ? " show before" : " show after")); }
    void hide(Phase p) override { journal().push_back(tag() + (p == Phase::Before ? " hide before" : " hide after")); }
    void destroy() override { journal().push_back(tag() + " destroy"); }
    std::string tag() const { return "P" + std::to_string(N); }
    // A rebuilt scene starts again at 0, which is how the removal test tells it from a kept one.
    int visits = 0;  // module state: kept while the scene object lives
};
using A = Probe<1>;
using B = Probe<2>;
using O = Probe<3>;
// Requests use these names but the journal uses N: test_scene_a appears as P1, test_scene_b as P2,
// test_overlay as P3.
PLATFORM_REGISTER_SCENE(A, "test_scene_a");
PLATFORM_REGISTER_SCENE(B, "test_scene_b");
PLATFORM_REGISTER_SCENE(O, "test_overlay");

// Asks for itself while it is being torn down.
class SelfAsker : public Scene {
public:
    void destroy() override { scenes::switchTo("test_self_asker"); }
};
PLATFORM_REGISTER_SCENE(SelfAsker, "test_self_asker");

class SceneTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // The journal is static and outlives each test, so entries from an earlier one must go.
        journal().clear();
    }
    SceneManager& scenes() { return engine().scenes(); }
};

}  // namespace

TEST_F(SceneTest, ChangeRunsTheEventsInTheAgreedOrderAndTheNewSceneExistsWhenTheRequestReturns) {
    scenes().switchTo("test_scene_a");
    journal().clear();
    scenes().switchTo("test_scene_b");
    // The new scene is built and about to show before the old one gets its second hide and loses
    // its view.
    EXPECT_EQ(journal(), (std::vector<std::string>{"P1 hide before", "P2 load", "P2 create", "P2 show before",
                                                   "P1 hide after", "P1 destroy", "P2 show after"}));
    EXPECT_EQ(scenes().currentName(), "test_scene_b");
    EXPECT_EQ(scenes().find("test_scene_a")->view(), nullptr);  // view dropped, object kept
}

TEST_F(SceneTest, FadeDelaysTheHideOfTheOldSceneByTheEffectTime) {
    scenes().switchTo("test_scene_a");
    journal().clear();
    scenes().switchTo("test_scene_b", {"fade", 400});
    EXPECT_EQ(journal().back(), "P2 show before");
    EXPECT_NE(scenes().find("test_scene_b")->view(), nullptr);  // built before the request returned
    // 390 is still short of the 400 effect; the 30 that follow bring the total to 420, past its
    // end.
    advance(390);
    EXPECT_EQ(journal().back(), "P2 show before");
    advance(30);
    EXPECT_EQ(journal().back(), "P2 show after");
}

TEST_F(SceneTest, RequestForTheSceneOnShowDoesNothing) {
    scenes().switchTo("test_scene_a");
    journal().clear();
    scenes().switchTo("test_scene_a");
    EXPECT_TRUE(journal().empty());
}

TEST_F(SceneTest, UnknownSceneIsRefusedAndTheCurrentOneStays) {
    scenes().switchTo("test_scene_a");
    EXPECT_FALSE(scenes().switchTo("no_such_scene"));
    EXPECT_EQ(scenes().currentName(), "test_scene_a");
}

TEST_F(SceneTest, DroppedViewsKeepModuleStateAndRemovalForgetsIt) {
    scenes().switchTo("test_scene_a");
    static_cast<A*>(scenes().find("test_scene_a"))->visits = 7;
    scenes().switchTo("test_scene_b");
    scenes().switchTo("test_scene_a");
    EXPECT_EQ(static_cast<A*>(scenes().find("test_scene_a"))->visits, 7);
    scenes().switchTo("test_scene_b");
    // Done while the other scene is on show, so the object being discarded is not the current one.
    scenes().discard("test_scene_a");
    journal().clear();
    scenes().switchTo("test_scene_a");
    // Entry 0 is "P2 hide before", since the scene being left is told first.
    EXPECT_EQ(journal().at(1), "P1 load");  // loaded anew
    EXPECT_EQ(static_cast<A*>(scenes().find("test_scene_a"))->visits, 0);
}

TEST_F(SceneTest, OverlayLeavesTheSceneBeneathAloneAndIsDiscardedWhenClosedOrWhenTheSceneIsLeft) {
    scenes().switchTo("test_scene_a");
    journal().clear();
    scenes().openOverlay("test_overlay");
    // No P1 entry may appear: the scene beneath is neither hidden nor destroyed.
    EXPECT_EQ(journal(), (std::vector<std::string>{"P3 load", "P3 create", "P3 show before", "P3 show after"}));
    scenes().closeOverlay();
    journal().clear();
    scenes().openOverlay("test_overlay");
    EXPECT_EQ(journal().at(0), "P3 load");  // its next showing runs create again
    // The overlay is still open here, so this change has to close it too.
    scenes().switchTo("test_scene_b");
    EXPECT_EQ(scenes().overlayName(), "");
    EXPECT_EQ(engine().stage().overlayLayer->childCount(), 0u);
}

TEST_F(SceneTest, RequestMadeDuringAChangeRunsAfterIt) {
    scenes().switchTo("test_scene_a");
    scenes().switchTo("test_scene_b", {"fade", 200});
    scenes().switchTo("test_scene_a");
    // The fade is still running, yet the current name is already the incoming scene's; the second
    // request waits.
    EXPECT_EQ(scenes().currentName(), "test_scene_b");
    advance(300);
    EXPECT_EQ(scenes().currentName(), "test_scene_a");
}

TEST_F(SceneTest, ASceneRequestedFromInsideItsOwnDestroyIsAProgrammersError) {
#ifdef NDEBUG
    GTEST_SKIP() << "a debug build stops there";
#else
    scenes().switchTo("test_self_asker");
    // Leaving the scene runs its destroy, which makes the forbidden request. The death test runs
    // this in a child process, so the abort does not end the test run.
    EXPECT_DEATH(scenes().switchTo("test_scene_a"), "its own destroy");
#endif
}
