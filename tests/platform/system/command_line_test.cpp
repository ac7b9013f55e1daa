/*
 * Checks that shared command-line options fill an engine configuration, that malformed values are
 * refused, and that clock readings of any size turn into a seed. The option parser handles one
 * option per call and moves the caller's index, so the caller's loop only has to step on to the
 * next option.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/system/CommandLine.h"
#include "platform/system/System.h"

using namespace platform;

TEST(CommandLine, SharedOptionsFillTheEngineConfigAndBadValuesAreRefused) {
    std::vector<std::string> args = {"prog",     "--docs",   "/tmp/d", "--platform", "Win",     "--model",
                                     "iPad",     "--screen", "1024x768", "--epoch",  "12.5",   "--other"};
    // These pointers lead into the strings of args, which must stay unchanged while argv is in
    // use.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    EngineConfig cfg;
    int i = 1;
    std::vector<OptionResult> results;
    // Taking an option leaves i on its value and ++i steps past it, so five pairs and the unknown
    // --other give six results.
    for (; i < int(argv.size()); ++i) results.push_back(takeEngineOption(int(argv.size()), argv.data(), i, cfg));
    EXPECT_EQ(results, (std::vector<OptionResult>{OptionResult::Taken, OptionResult::Taken, OptionResult::Taken,
                                                  OptionResult::Taken, OptionResult::Taken, OptionResult::NotMine}));
    EXPECT_EQ(cfg.documentsDir, "/tmp/d");
    EXPECT_EQ(cfg.profile.platformName, "Win");
    EXPECT_EQ(cfg.profile.model, "iPad");
    EXPECT_EQ(cfg.profile.pixelWidth, 1024);
    EXPECT_EQ(cfg.profile.pixelHeight, 768);
    EXPECT_DOUBLE_EQ(cfg.epochSeconds, 12.5);

    // Each list holds a program name and one faulty option; a missing value, as with --docs,
    // counts as bad too.
    for (std::vector<std::string> bad : {std::vector<std::string>{"p", "--screen", "1024by768"},
                                         {"p", "--screen", "0x10"}, {"p", "--screen", "10x10x"},
                                         {"p", "--epoch", "soon"}, {"p", "--docs"},
                                         // numbers past what the clock and the screen can hold
                                         {"p", "--screen", "-3000000000x640"}, {"p", "--screen", "99999999999x640"},
                                         {"p", "--screen", "960x-1"}, {"p", "--screen", "+960x640"},
                                         {"p", "--epoch", "nan"}, {"p", "--epoch", "inf"}, {"p", "--epoch", "-1e300"}}) {
        std::vector<char*> v;
        for (auto& a : bad) v.push_back(a.data());
        int j = 1;
        EXPECT_EQ(takeEngineOption(int(v.size()), v.data(), j, cfg), OptionResult::Bad) << bad[1] << " " << bad.back();
    }
}

TEST(RandomSeed, AnyClockReadingGivesASeed) {
    EXPECT_EQ(platform::random::seedFromSeconds(1767225600.7), 1767225600u);  // today's: their own number
    // Seeds wrap at 4294967296, so 5 above it gives 5 and -1 gives 4294967295.
    EXPECT_EQ(platform::random::seedFromSeconds(4294967296.0 + 5), 5u);
    EXPECT_EQ(platform::random::seedFromSeconds(-1), 4294967295u);
    // Too large for any built-in integer type, so only a repeatable answer is asked for, not a
    // particular one.
    EXPECT_EQ(platform::random::seedFromSeconds(1e300), platform::random::seedFromSeconds(1e300));
    EXPECT_EQ(platform::random::seedFromSeconds(std::nan("")), 0u);
}
