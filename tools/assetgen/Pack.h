// What the asset pack holds, family by family.
#pragma once

#include <string>
#include <vector>

#include "Output.h"

namespace assetgen {

// One line of data/words.tsv.
struct RoundWord {
    std::string round;  // "M_R", e.g. "1_1"
    int k = 0;          // 1..10
    std::string word;
    std::string distractor;
};

// Reads and checks the word list; throws with the line number on bad input.
std::vector<RoundWord> readWords(const std::string& file);

// The story captions: drawn on the caption images and read by the narrator.
// Page 1..4 are the opening pages, 5 the finale.
const std::string& storyCaption(int page);

std::vector<Picture> scenePictures();
std::vector<Picture> sheetPictures();
std::vector<Picture> cardPictures(const std::vector<RoundWord>& words);

// Speech, effects and music; work files go under workDir.
void makeSounds(const std::vector<RoundWord>& words, const std::string& root, const std::string& workDir,
                int jobs);

}  // namespace assetgen
