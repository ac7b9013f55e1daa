// tibbleroo-assetgen: draws, speaks and composes the whole default asset pack.
//
//   tibbleroo-assetgen --out DIR --words data/words.tsv [--jobs N] [--only images|sounds]
//
// Output is the same for the same inputs: no clocks, no unseeded randomness.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "Pack.h"

namespace assetgen {

// Reads round, k, word and distractor from a tab-separated table and throws at the first bad line,
// so the caller gets a complete list or none.
std::vector<RoundWord> readWords(const std::string& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot read " + file);
    std::vector<RoundWord> words;
    std::string line;
    int lineNo = 0;
    std::set<std::string> seen;
    while (std::getline(in, line)) {
        ++lineNo;
        // The first line is skipped whatever it holds. Blank lines are skipped too but still
        // counted, so the numbers in the error messages match the file.
        if (lineNo == 1 || line.empty()) continue;  // header
        std::istringstream fields(line);
        RoundWord w;
        std::string k;
        if (!std::getline(fields, w.round, '\t') || !std::getline(fields, k, '\t') ||
            !std::getline(fields, w.word, '\t') || !std::getline(fields, w.distractor))
            throw std::runtime_error(file + ":" + std::to_string(lineNo) +
                                     ": expected 4 tab-separated fields");
        // Text that is not a number gives 0, which the range check below turns down.
        w.k = std::atoi(k.c_str());
        int m = 0, r = 0;
        if (std::sscanf(w.round.c_str(), "%d_%d", &m, &r) != 2 || m < 1 || m > 4 || r < 1 || r > 12 ||
            w.k < 1 || w.k > 10)
            throw std::runtime_error(file + ":" + std::to_string(lineNo) + ": bad round or k");
        // The last field runs to the end of the line, so an extra column or a carriage return ends
        // up in the distractor and is refused here.
        for (const std::string* s : {&w.word, &w.distractor})
            for (char c : *s)
                if (!std::isalpha(static_cast<unsigned char>(c)) && c != '\'')
                    throw std::runtime_error(file + ":" + std::to_string(lineNo) +
                                             ": words hold letters and ' only");
        if (!seen.insert(w.round + "/" + k).second)
            throw std::runtime_error(file + ":" + std::to_string(lineNo) + ": round " + w.round + " word " +
                                     k + " twice");
        words.push_back(w);
    }
    // Four groups of 12 rounds with 10 words each make 4 x 12 x 10 = 480.
    if (words.size() != 480)
        throw std::runtime_error(file + ": expected 480 round words, found " + std::to_string(words.size()));
    return words;
}

}  // namespace assetgen

// Exits with 0 on success, 1 when reading the words or making the assets fails, and 2 for a wrong
// command line.
int main(int argc, char** argv) {
    using namespace assetgen;
    std::string out, wordsFile, only;
    // hardware_concurrency may return 0 when the number is not known, hence the floor of 1.
    int jobs = std::max(1u, std::thread::hardware_concurrency());
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the next argument and moves i past it, so the loop does not read a value as an
        // option. A missing value throws into the catch below.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) throw std::runtime_error(a + " needs a value");
            return argv[++i];
        };
        try {
            if (a == "--out")
                out = value();
            else if (a == "--words")
                wordsFile = value();
            else if (a == "--jobs")
                jobs = std::max(1, std::atoi(value().c_str()));
            else if (a == "--only")
                only = value();
            else
                throw std::runtime_error("unknown option " + a);
        } catch (const std::exception& e) {
            std::cerr << "tibbleroo-assetgen: " << e.what() << "\n";
            return 2;
        }
    }
    if (out.empty() || wordsFile.empty()) {
        std::cerr << "usage: tibbleroo-assetgen --out DIR --words FILE [--jobs N] [--only images|sounds]\n";
        return 2;
    }
    // The clock feeds only the progress messages, so it does not affect the assets.
    auto started = std::chrono::steady_clock::now();
    auto seconds = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    };
    try {
        // Comes before any directory is made, so a bad word table leaves the output directory
        // untouched.
        std::vector<RoundWord> words = readWords(wordsFile);
        for (const char* dir : {"images", "animations", "audio"}) makeDirs(out + "/" + dir);
        if (only.empty() || only == "images") {
            std::vector<Picture> pictures = scenePictures();
            for (auto& p : sheetPictures()) pictures.push_back(std::move(p));
            for (auto& p : cardPictures(words)) pictures.push_back(std::move(p));
            // Sized before the workers start, so each one fills its own slot without locking. Slot
            // i belongs to picture i, and the surfaces are kept until the contact sheets are
            // drawn.
            std::vector<cairo_surface_t*> surfaces(pictures.size());
            parallelFor(pictures.size(), jobs,
                        [&](size_t i) { surfaces[i] = writePicture(pictures[i], out); });
            // Groups the pictures by sheet for one contact sheet each. It points into pictures, so
            // that vector must not grow from here on.
            std::map<std::string, std::pair<std::vector<const Picture*>, std::vector<cairo_surface_t*>>>
                sheets;
            for (size_t i = 0; i < pictures.size(); ++i) {
                std::string name = pictures[i].sheet == "sheets" ? "main" : pictures[i].sheet;
                sheets[name].first.push_back(&pictures[i]);
                sheets[name].second.push_back(surfaces[i]);
            }
            // The parallel loop needs an index, which a map does not offer, so the keys are copied
            // to a vector.
            std::vector<std::string> names;
            for (auto& s : sheets) names.push_back(s.first);
            parallelFor(names.size(), jobs, [&](size_t i) {
                auto& s = sheets[names[i]];
                std::string file = out + "/contact_" + names[i] + ".png";
                writeContactSheet(s.first, s.second, file);
            });
            // Only after the contact sheets, which draw from these surfaces.
            for (auto* s : surfaces) cairo_surface_destroy(s);
            std::cout << "tibbleroo-assetgen: " << pictures.size() << " pictures (x2 with @2x) in "
                      << seconds() << " s\n";
        }
        if (only.empty() || only == "sounds") {
            std::string work = out + "/.work";
            makeSounds(words, out, work, jobs);
            // Setting the variable to anything, even nothing, keeps the intermediate files. After
            // a failure this line is not reached, so the logs named in the error message are still
            // there to read.
            if (!std::getenv("TIBBLEROO_ASSETGEN_KEEP_WORK")) std::filesystem::remove_all(work);
            // Counted from the start of the run, so it includes the time for the pictures when
            // both are made.
            std::cout << "tibbleroo-assetgen: sounds done at " << seconds() << " s\n";
        }
    } catch (const std::exception& e) {
        std::cerr << "tibbleroo-assetgen: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
