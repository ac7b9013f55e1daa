#pragma once
// What the tests and the scenario runner read of the engine beyond the game's own
// interfaces: the mixer's calls, what the native services handed to the desktop, the
// alert on show, and layout numbers the scenes note for checking. Only the headless
// backends install a recorder; in the shipped game none exists, so nothing is recorded
// and no JSON is built as the game plays.
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

namespace platform {

class Recorder {
  public:
    // The recorder of this run, made by the first headless backend that asks.
    static Recorder& install();
    // Null when no headless backend is in use.
    static Recorder* installed();
    // The engine drops it as it shuts down.
    static void uninstall();

    // The mixer's calls since the last drain: t, op, channel, sound, and value / time
    // where they apply (a play that could not play names the channel asked for).
    void audioCall(nlohmann::json call);
    nlohmann::json drainAudioCalls();

    // What reached the desktop since the last drain (kind, target, t, and what the kind adds).
    void opened(nlohmann::json entry);
    nlohmann::json drainOpened();

    // The alert on show (title, message, buttons), or null.
    nlohmann::json alert() const { return alertSource_ ? alertSource_() : nullptr; }
    void setAlertSource(std::function<nlohmann::json()> source) { alertSource_ = std::move(source); }

    // Layout numbers the scenes note for the runner's "get".
    void note(const std::string& name, nlohmann::json value) { notes_[name] = std::move(value); }
    const nlohmann::json* noted(const std::string& name) const;

  private:
    nlohmann::json audio_ = nlohmann::json::array();
    nlohmann::json opened_ = nlohmann::json::array();
    std::function<nlohmann::json()> alertSource_;
    std::map<std::string, nlohmann::json> notes_;
};

// The installed recorder; tests and the runner use it, which only run headless.
Recorder& recorder();

// Notes a layout number for the runner when a recorder is installed; nothing otherwise.
void noteLayout(const std::string& name, double value);

}  // namespace platform
