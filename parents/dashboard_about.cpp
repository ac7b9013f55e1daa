// The parents' about page: what the game teaches and where its words come from.
#include <cmath>

#include "app/Globals.h"
#include "app/SceneNames.h"
#include "parents/DashboardFrame.h"
#include "platform/Platform.h"

namespace parents {

using namespace platform;

// Five blocks separated by blank lines, two spaces between sentences, typographic quotes.
extern const char* const kAboutText;
const char* const kAboutText =
    "Tibbleroo is a game that helps your child build reading fluency, one word at a time.  It is made for "
    "beginning readers who are starting to read on their own.  It practises the words used most often in "
    "English, the \u201chigh-frequency words,\u201d which fill most of a young child\u2019s books.  Knowing "
    "these words by sight speeds up a child\u2019s reading development.\n"
    "\n"
    "Struggling readers gain confidence every time they recognise the right word and hear its letter "
    "sounds.  Each word is practised again and again, in short, playful rounds, until it is mastered.  The "
    "word lists come from the Dolch sight words (pre-primer, primer and first grade) and the first 400 of "
    "Fry\u2019s instant words.\n"
    "\n"
    "Relevant Common Core State Standards (www.corestandards.org):\n"
    "\n"
    "CCSS.ELA-Literacy.RF.K.3.c\n"
    "Read common high-frequency words by sight (e.g., the, of, to, you, she, my, is, are, do, does).\n"
    "\n"
    "CCSS.ELA-Literacy.RF.1.3.g\n"
    "Recognize and read grade-appropriate irregularly spelled words.\n"
    "\n";

class DashboardAbout : public Scene {
public:
    void create() override {
        auto& g = app::g();
        auto back = display::makeGroup(view());
        display::makeGroup(view());  // the front layer stays empty: the text lies in the scroll view
        insert_dashboard_frame(*back, Tab::About);

        const bool tablet = g.isTablet;
        const double spacerX = tablet ? 8 : 0, spacerY = tablet ? 17 : 0, textWidth = tablet ? 350 : 400;
        noteLayout("iPad_spacer_x", spacerX);
        noteLayout("iPad_spacer_y", spacerY);
        noteLayout("text_width", textWidth);

        // Not part of the scene's view: it lies over the page and the page removes it itself.
        scroll_ = display::makeScrollView(nullptr, {.left = 16 - spacerX,
                                                   .top = g.screenH / 2 - 190 + 104 - spacerY,
                                                   .width = g.viewableScreenW,
                                                   .height = 380});
        scroll_->name = "scrollView_moreApps";
        auto text = std::make_shared<Text>();
        text->font = g.fontName_4;
        text->fontSize = 10;
        text->align = TextAlign::Left;
        text->wrapWidth = textWidth;
        text->boxHeight = 520;
        text->setText(kAboutText);
        text->setColor(Color::gray(0));
        text->x = g.screenW / 2 - 10;
        text->y = std::floor(display::visibleTop()) + 28 + 218 + spacerY;
        scroll_->insert(text);
        // The text box reaches a little above the view: start with its first line in sight.
        scroll_->scrollToTop();
    }

    void show(Phase p) override {
        // The page's view joins the stage only after create: lift the scroll view above it.
        if (p == Phase::Before && scroll_) scroll_->raiseToTop();
    }

    void hide(Phase p) override {
        if (p != Phase::After || !scroll_) return;
        scroll_->detach();
        scroll_.reset();
    }

    ScrollView* scrollView() const { return scroll_.get(); }

private:
    std::shared_ptr<ScrollView> scroll_;
};

PLATFORM_REGISTER_SCENE(DashboardAbout, app::scene::kParentsAbout);

}  // namespace parents
