#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Platform.h"
#include "tests/support/GameFixture.h"

using namespace platform;

namespace {

std::vector<std::string>& journal() {
    static std::vector<std::string> j;
    return j;
}

// A scene that writes every event it gets to the journal.
template <int N>
class Probe : public Scene {
public:
    Probe() { journal().push_back(tag() + " load"); }
    void create() override {
        journal().push_back(tag() + " create");
        display::makeRect(view(), 10, 10, 5, 5);
    }
    void show(Phase p) override { journal().push_back(tag() + (p == Phase::Will ? " show will" : " show did")); }
    void hide(Phase p) override { journal().push_back(tag() + (p == Phase::Will ? " hide will" : " hide did")); }
    void destroy() override { journal().push_back(tag() + " destroy"); }
    std::string tag() const { return "P" + std::to_string(N); }
    int visits = 0;  // module state: kept while the scene object lives
};
using A = Probe<1>;
using B = Probe<2>;
using O = Probe<3>;
PLATFORM_REGISTER_SCENE(A, "test_scene_a");
PLATFORM_REGISTER_SCENE(B, "test_scene_b");
PLATFORM_REGISTER_SCENE(O, "test_overlay");

class SceneTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        journal().clear();
    }
    SceneManager& scenes() { return engine().scenes(); }
};

}  // namespace

TEST_F(SceneTest, ChangeRunsTheEventsInTheAgreedOrderAndTheNewSceneExistsWhenTheRequestReturns) {
    scenes().gotoScene("test_scene_a");
    journal().clear();
    scenes().gotoScene("test_scene_b");
    EXPECT_EQ(journal(), (std::vector<std::string>{"P1 hide will", "P2 load", "P2 create", "P2 show will",
                                                   "P1 hide did", "P1 destroy", "P2 show did"}));
    EXPECT_EQ(scenes().currentName(), "test_scene_b");
    EXPECT_EQ(scenes().find("test_scene_a")->view(), nullptr);  // recycled: view dropped, object kept
}

TEST_F(SceneTest, FadeDelaysTheHideOfTheOldSceneByTheEffectTime) {
    scenes().gotoScene("test_scene_a");
    journal().clear();
    scenes().gotoScene("test_scene_b", {"fade", 400});
    EXPECT_EQ(journal().back(), "P2 show will");
    EXPECT_NE(scenes().find("test_scene_b")->view(), nullptr);  // built before the request returned
    advance(390);
    EXPECT_EQ(journal().back(), "P2 show will");
    advance(30);
    EXPECT_EQ(journal().back(), "P2 show did");
}

TEST_F(SceneTest, RequestForTheSceneOnShowDoesNothing) {
    scenes().gotoScene("test_scene_a");
    journal().clear();
    scenes().gotoScene("test_scene_a");
    EXPECT_TRUE(journal().empty());
}

TEST_F(SceneTest, UnknownSceneIsRefusedAndTheCurrentOneStays) {
    scenes().gotoScene("test_scene_a");
    EXPECT_FALSE(scenes().gotoScene("no_such_scene"));
    EXPECT_EQ(scenes().currentName(), "test_scene_a");
}

TEST_F(SceneTest, RecyclingKeepsModuleStateAndRemovalForgetsIt) {
    scenes().gotoScene("test_scene_a");
    static_cast<A*>(scenes().find("test_scene_a"))->visits = 7;
    scenes().gotoScene("test_scene_b");
    scenes().gotoScene("test_scene_a");
    EXPECT_EQ(static_cast<A*>(scenes().find("test_scene_a"))->visits, 7);
    scenes().gotoScene("test_scene_b");
    scenes().removeScene("test_scene_a");
    journal().clear();
    scenes().gotoScene("test_scene_a");
    EXPECT_EQ(journal().at(1), "P1 load");  // loaded anew
    EXPECT_EQ(static_cast<A*>(scenes().find("test_scene_a"))->visits, 0);
}

TEST_F(SceneTest, OverlayLeavesTheSceneBeneathAloneAndIsDiscardedWhenClosedOrWhenTheSceneIsLeft) {
    scenes().gotoScene("test_scene_a");
    journal().clear();
    scenes().showOverlay("test_overlay");
    EXPECT_EQ(journal(), (std::vector<std::string>{"P3 load", "P3 create", "P3 show will", "P3 show did"}));
    scenes().hideOverlay();
    journal().clear();
    scenes().showOverlay("test_overlay");
    EXPECT_EQ(journal().at(0), "P3 load");  // its next showing runs create again
    scenes().gotoScene("test_scene_b");
    EXPECT_EQ(scenes().overlayName(), "");
    EXPECT_EQ(engine().stage().overlayLayer->numChildren(), 0u);
}

TEST_F(SceneTest, RequestMadeDuringAChangeRunsAfterIt) {
    scenes().gotoScene("test_scene_a");
    scenes().gotoScene("test_scene_b", {"fade", 200});
    scenes().gotoScene("test_scene_a");
    EXPECT_EQ(scenes().currentName(), "test_scene_b");
    advance(300);
    EXPECT_EQ(scenes().currentName(), "test_scene_a");
}
