#pragma once
// The scenario runner's command interpreter: one command line in, one JSON line out.
// It drives the real scenes on the headless engine and virtual clock.
#include <cstddef>
#include <istream>
#include <string>

#include <nlohmann/json.hpp>

namespace sim {

// The longest span one "advance" may ask, in ms (some 2.8 virtual hours): a scene that
// never goes idle (a minigame waiting for its first touch) steps every frame of it, and
// every command must answer within moments. Longer spans are stepped by the script.
constexpr double kMaxAdvanceMs = 1e7;
// The longest command line, in bytes; a longer one is answered with an error and skipped.
constexpr std::size_t kMaxLineBytes = 1u << 20;

enum class LineRead { Line, TooLong, End };
// Reads one line (without its line break and a CR before it) of at most maxBytes. A longer
// one is read to its end but never held: line stays empty and the answer is TooLong.
LineRead readLine(std::istream& in, std::string& line, std::size_t maxBytes = kMaxLineBytes);

class SimSession {
public:
    // Answers one command; quit() turns true after "quit".
    nlohmann::json handle(const std::string& line);
    // The answer to one line as the runner writes it: one line of JSON. Bytes that are not
    // UTF-8 are already written out as \xNN, and anything else the game holds is mended
    // rather than ending the run.
    std::string answer(const std::string& line);
    // The answer to a line that was too long to read.
    std::string answerTooLong();
    bool quit() const { return quit_; }

private:
    bool quit_ = false;
};

// Every display object on screen, in draw order.
nlohmann::json dumpObjects();

}  // namespace sim
