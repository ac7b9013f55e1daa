#pragma once
// The real start-up on the asset pack, on a screen of a given shape: the screen metrics (and
// the crop) are that screen's, and texts are measured with the fonts they are drawn with.
#include <string>

#include "app/Startup.h"
#include "platform/Platform.h"
#include "platform/render/Fonts.h"
#include "tests/support/GameFixture.h"

namespace testing_support {

struct ScreenShape {
    const char* what;
    int w, h;
    const char* model;
};

class ScreenFixture : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        if (!assetsBuilt()) GTEST_SKIP() << "no asset pack (build the 'assets' target)";
    }
    void TearDown() override {
        platform::render::removeTextMeasurer();
        GameFixture::TearDown();
    }
    // Boots on the screen and runs the real start-up; false when the fonts cannot measure.
    bool startOn(const ScreenShape& s) {
        DeviceOptions d;
        d.pixelWidth = s.w;
        d.pixelHeight = s.h;
        d.model = s.model;
        d.platformName = std::string(s.model) == "iPad" ? "iPhone OS" : "Android";
        boot(d);
        if (!platform::render::installTextMeasurer()) return false;
        app::startup();
        advance(20);
        return true;
    }
};

}  // namespace testing_support
