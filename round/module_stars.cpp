/*
 * Turns a star count fixed at construction into saved progress for the round named in
 * currentRound. Four template instances, one per count from 0 to 3, are registered under the names
 * starsModuleName() builds, so a rated result leads to its writer by name.
 */
#include "round/module_stars.h"

#include <map>

#include "app/Globals.h"
#include "app/Keys.h"
#include "round/RoundId.h"

namespace progress {

void StarsWriter::whichRound() const {
    const auto id = round_id::parse(app::g().currentRound);
    if (!id) return;
    std::map<std::string, platform::StoreValue> keys;
    keys[app::keys::countStars(id->text())] = static_cast<double>(stars_);
    if (id->round == 12 && stars_ >= 1) keys[app::keys::missionCompleted(id->mission)] = std::string("yes");
    // The unlock does not depend on the stars: mission 2 round 12 opens mission 3 round 1 even
    // with 0 stars. Mission 4 round 12 opens nothing.
    if (id->round < 12)
        keys[app::keys::isPlayable(round_id::RoundId{id->mission, id->round + 1}.text())] = 1.0;
    else if (id->mission < 4)
        keys[app::keys::isPlayable(round_id::RoundId{id->mission + 1, 1}.text())] = 1.0;
    // One write for the whole result: a crash never leaves the stars saved without the
    // unlock that goes with them.
    platform::Engine::get().store().save(keys);
}

std::string starsModuleName(int stars) {
    return "module_stars_" + std::to_string(stars);
}

namespace {
// Registration passes no arguments, so each count needs a type of its own.
template <int N>
struct StarsWriterOf : StarsWriter {
    StarsWriterOf() : StarsWriter(N) {}
};
using StarsWriter0 = StarsWriterOf<0>;
using StarsWriter1 = StarsWriterOf<1>;
using StarsWriter2 = StarsWriterOf<2>;
using StarsWriter3 = StarsWriterOf<3>;
}  // namespace

PLATFORM_REGISTER_MODULE(StarsWriter0, "module_stars_0");
PLATFORM_REGISTER_MODULE(StarsWriter1, "module_stars_1");
PLATFORM_REGISTER_MODULE(StarsWriter2, "module_stars_2");
PLATFORM_REGISTER_MODULE(StarsWriter3, "module_stars_3");

}  // namespace progress
