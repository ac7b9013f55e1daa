#pragma once
// The scenario runner's command interpreter: one command line in, one JSON line out.
// It drives the real scenes on the headless engine and virtual clock.
#include <string>

#include <nlohmann/json.hpp>

namespace sim {

class SimSession {
public:
    // Answers one command; quit() turns true after "quit".
    nlohmann::json handle(const std::string& line);
    // The answer to one line as the runner writes it: one line of JSON. Bytes that are not
    // UTF-8 are already written out as \xNN, and anything else the game holds is mended
    // rather than ending the run.
    std::string answer(const std::string& line);
    bool quit() const { return quit_; }

private:
    bool quit_ = false;
};

// Every display object on screen, in draw order.
nlohmann::json dumpObjects();

}  // namespace sim
