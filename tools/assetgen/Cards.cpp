// Word cards: the spoken word and its distractor on cards that look the same, so
// only the word tells them apart.
#include "ArtKit.h"
#include "Pack.h"

namespace assetgen {

using namespace art;

namespace {

void card(cairo_t* cr, const std::string& word) {
    const double w = 120, h = 180;
    roundRect(cr, 3, 4, w - 5, h - 5, 14);
    setColour(cr, {0, 0, 0, 0.2});
    cairo_fill(cr);
    roundRect(cr, 2, 2, w - 5, h - 5, 14);
    fillVertical(cr, 2, h - 3, hex("#ffffff"), hex("#fff4dc"));
    outline(cr, 3, hex("#3fa9f5"));
    roundRect(cr, 8, 8, w - 17, h - 17, 9);
    outline(cr, 1.5, hex("#a8d8fa"));
    for (double x : {20.0, 97.0})
        for (double y : {20.0, 156.0}) starPath(cr, x, y, 5, 2.3);
    fill(cr, hex("#ffd23f"));
    outline(cr, 0.8, hex("#b07a00"));
    // The word: lowercase as the child meets it, big, dark and in a reading font.
    Font f = fitFont(cr, word, readingFont(46), w - 22, 60);
    // Centred on the x-height, so the word sits at the same height on both cards.
    textOnBaseline(cr, word, w / 2 - 1.5, h / 2 - 2 + xHeight(cr, f) / 2, f,
                   {hex("#1f2a44"), kInk, 0, {}, 0});
}

}  // namespace

std::vector<Picture> cardPictures(const std::vector<RoundWord>& words) {
    std::vector<Picture> list;
    for (const RoundWord& rw : words) {
        std::string suffix = rw.round + "_" + std::to_string(rw.k) + ".png";
        std::string sheetName = "cards_" + rw.round.substr(0, rw.round.find('_'));
        std::string word = rw.word, distractor = rw.distractor;
        list.push_back(
            {"images/correct_" + suffix, 120, 180, [word](cairo_t* cr) { card(cr, word); }, sheetName});
        list.push_back({"images/incorrect_" + suffix, 120, 180,
                        [distractor](cairo_t* cr) { card(cr, distractor); }, sheetName});
    }
    return list;
}

}  // namespace assetgen
