/*
 * Turns one text command into one JSON answer, and reads the lines such commands arrive on. A
 * caller takes a line with readLine and passes it to SimSession::answer, which has handle run it
 * and then writes the result as text; a line over the limit gets answerTooLong instead. The
 * commands act on the one engine that Engine::get returns, so that engine must be booted before a
 * command is handled, and what one command does carries over to the next. Bad input comes back as
 * an "error" member rather than as an exception, and each answer carries the virtual time in "t".
 */
#include "tools/sim/SimSession.h"

#include <climits>
#include <cmath>
#include <map>
#include <sstream>

#include "app/Globals.h"
#include "app/Startup.h"
#include "platform/Platform.h"
#include "platform/system/Text.h"
#include "platform/record/Recorder.h"

namespace sim {

using nlohmann::json;
using namespace platform;

namespace {

// Three decimals, halves away from zero: 12.34567 becomes 12346 / 1000, which is 12.346.
double round3(double v) { return std::round(v * 1000.0) / 1000.0; }

// Adds up the angles from the object to the root without wrapping them, so 350 inside a group
// turned by 20 is reported as 370.
double effectiveRotation(const DisplayObject& o) {
    double r = 0;
    for (const DisplayObject* p = &o; p; p = p->parent()) r += p->rotation;
    return r;
}

// Appends to one flat array, so nesting does not show in the output. The x and y written are the
// centre of the screen bounds, not the object's own fields: bounds from 100 to 140 give x 120 and
// w 40.
void dumpInto(const Group& g, json& out) {
    for (const auto& c : g.children()) {
        const Bounds b = c->screenBounds();
        json o = {{"kind", kindName(c->kind())},
                  {"x", round3((b.xMin + b.xMax) / 2)},
                  {"y", round3((b.yMin + b.yMax) / 2)},
                  {"w", round3(b.width())},
                  {"h", round3(b.height())},
                  {"rotation", round3(effectiveRotation(*c))},
                  {"alpha", round3(c->effectiveAlpha())},
                  {"visible", c->effectivelyVisible()}};
        if (!c->name.empty()) o["name"] = c->name;
        switch (c->kind()) {
            case Kind::Image: o["image"] = static_cast<const Image&>(*c).path; break;
            case Kind::Text: o["text"] = static_cast<const Text&>(*c).text(); break;
            case Kind::Rect:
            case Kind::RoundedRect: {
                const auto& s = static_cast<const Shape&>(*c);
                // A gradient is reported by its top colour alone; the fill counts only where there
                // is no gradient.
                const Color f = s.gradient ? s.gradient->top : s.fill;
                o["fill"] = {round3(f.r), round3(f.g), round3(f.b), round3(f.a)};
                break;
            }
            case Kind::Sprite: {
                const auto& s = static_cast<const Sprite&>(*c);
                o["image"] = s.sheet ? s.sheet->path : "";
                o["sequence"] = s.sequence();
                o["frame"] = s.frame();
                break;
            }
            default: break;
        }
        // The group goes in before its children, which keeps the array in draw order. The move
        // leaves o empty, so nothing may be read from it afterwards.
        out.push_back(std::move(o));
        if (auto* sub = dynamic_cast<const Group*>(c.get())) dumpInto(*sub, out);
    }
}

// Leaves the stream just behind the number, so calls can be chained for X and Y. After a failed
// read the stream stays failed, and later reads from it fail too.
bool readNumber(std::istringstream& in, double& v) { return static_cast<bool>(in >> v) && std::isfinite(v); }

json err(const std::string& m) { return {{"error", m}}; }

// What a line said, fit to be echoed in a JSON answer whatever bytes it held.
std::string shown(const std::string& s) { return system::printableText(s); }

// A number as the answer would write it (1e+300, not three hundred digits).
std::string shown(double v) {
    // The size limit keeps the cast within long long: 1e7 is shown as 10000000, while 2.5 and
    // 1e300 go through the JSON writer.
    if (std::trunc(v) == v && std::abs(v) < 1e15) return std::to_string(static_cast<long long>(v));
    return json(v).dump();
}

// The virtual clock runs to 1e13 ms (some 300 years): far enough for any scenario, and
// near enough that every frame time stays exact to well under a microsecond.
constexpr double kMaxClockMs = 1e13;  // as the error line says
constexpr int kMaxTapCount = 1000;
constexpr int kMaxSetNesting = 100;

const std::map<std::string, TouchPhase>& phases() {
    static const std::map<std::string, TouchPhase> p = {{"began", TouchPhase::Began},
                                                        {"moved", TouchPhase::Moved},
                                                        {"ended", TouchPhase::Ended},
                                                        {"cancelled", TouchPhase::Cancelled}};
    return p;
}

}  // namespace

json dumpObjects() {
    json out = json::array();
    // The stage's own layers (scenes, overlay, platform) are not objects of the game.
    for (const auto& layer : Engine::get().stage().children())
        if (auto* g = dynamic_cast<const Group*>(layer.get())) dumpInto(*g, out);
    return out;
}

// Each branch must leave an object or null in r, since the time is added to it at the end, outside
// the try, and an array there would throw. Words after the ones a command reads are ignored.
json SimSession::handle(const std::string& line) {
    auto& eng = Engine::get();
    std::istringstream in(line);
    std::string cmd;
    in >> cmd;
    json r;
    try {
        if (cmd.empty()) {
            r = err("empty command");
        } else if (cmd == "start") {
            app::startup();
            r = {{"ok", true}};
        } else if (cmd == "goto") {
            std::string name;
            in >> name;
            if (name.empty())
                r = err("goto needs a scene name");
            else if (!eng.scenes().isKnown(name))
                r = err("unknown scene: " + shown(name));
            else {
                eng.scenes().switchTo(name);
                r = {{"ok", true}};
            }
        } else if (cmd == "advance") {
            double ms;
            // The checks run in this order because ms holds a value only once readNumber has
            // succeeded. An advance that would pass the clock's end is refused whole, not
            // shortened.
            if (!readNumber(in, ms) || ms < 0)
                r = err("advance needs a number of ms >= 0");
            else if (ms > kMaxAdvanceMs)
                r = err("advance: at most " + shown(kMaxAdvanceMs) + " ms at a time");
            else if (eng.now() + ms > kMaxClockMs)
                r = err("advance: the virtual clock runs to 1e13 ms at most");
            else {
                eng.advance(ms);
                r = {{"ok", true}};
            }
        } else if (cmd == "touch") {
            std::string phase;
            double x, y;
            in >> phase;
            auto it = phases().find(phase);
            if (it == phases().end())
                r = err("touch needs PHASE X Y with PHASE began, moved, ended or cancelled");
            else if (!readNumber(in, x) || !readNumber(in, y))
                r = err("touch needs PHASE X Y");
            else {
                eng.input().deliverTouch(it->second, x, y, eng.now());
                r = {{"ok", true}};
            }
        } else if (cmd == "press") {
            double x, y;
            if (!readNumber(in, x) || !readNumber(in, y))
                r = err("press needs X Y");
            else {
                eng.input().deliverTouch(TouchPhase::Began, x, y, eng.now());
                eng.advance(50);
                // The time is read again here, so the release comes after the frames run in
                // between and carries a later time than the touch.
                eng.input().deliverTouch(TouchPhase::Ended, x, y, eng.now());
                r = {{"ok", true}};
            }
        } else if (cmd == "tap") {
            double x, y, n;
            // The range is checked before the cast to int, which drops any fraction: 2.7 taps as
            // 2, 0.5 is refused.
            if (!readNumber(in, x) || !readNumber(in, y) || !readNumber(in, n) || n < 1 || n > kMaxTapCount)
                r = err("tap needs X Y COUNT with COUNT from 1 to " + std::to_string(kMaxTapCount));
            else {
                eng.input().deliverTap(x, y, static_cast<int>(n), eng.now());
                r = {{"ok", true}};
            }
        } else if (cmd == "scene") {
            const auto cur = eng.scenes().currentName();
            const auto ov = eng.scenes().overlayName();
            r = {{"scene", cur.empty() ? json(nullptr) : json(cur)},
                 {"overlay", ov.empty() ? json(nullptr) : json(ov)}};
        } else if (cmd == "dump") {
            r = {{"objects", dumpObjects()}};
        } else if (cmd == "audio") {
            r = {{"master", eng.audio().masterVolume()},
                 {"channels", eng.audio().channelsJson()},
                 {"events", recorder().drainAudioCalls()}};
        } else if (cmd == "store") {
            r = eng.store().toJson();
        } else if (cmd == "get") {
            // The name becomes a key of the answer unescaped, hence the UTF-8 check; error texts
            // go through shown instead.
            std::string name;
            in >> name;
            if (name.empty())
                r = err("get needs a NAME");
            else if (!system::isValidUtf8(name))
                r = err("get: no value is named " + shown(name));
            else
                r = {{name, app::getValue(name)}};
        } else if (cmd == "set") {
            std::string name, rest;
            in >> name;
            // Takes the rest of the line, so the JSON may contain spaces. The space after the name
            // stays in front, which is why the error text below has none after its colon.
            std::getline(in, rest);
            // Deeper values would overflow the stack of whoever writes them out again.
            const bool tooDeep = system::jsonNesting(rest) > kMaxSetNesting;
            // With exceptions off, bad JSON gives a discarded value. A value nested too deep
            // becomes a plain null, which would pass as valid, so tooDeep has to be tested before
            // setValue is reached.
            json v = tooDeep ? json() : json::parse(rest, nullptr, false);
            if (name.empty())
                r = err("set needs NAME JSON");
            else if (!system::isValidUtf8(name))
                r = err("set: no value may be named " + shown(name));
            else if (tooDeep)
                r = err("set: JSON nested deeper than " + std::to_string(kMaxSetNesting));
            else if (v.is_discarded())
                r = err("set: not valid JSON:" + shown(rest));
            else
                switch (app::setValue(name, v)) {
                    case app::SetResult::Ok: r = {{"ok", true}}; break;
                    case app::SetResult::WrongType: r = err("set: wrong type for " + name); break;
                    case app::SetResult::OutOfRange: r = err("set: out of range for " + name); break;
                }
        } else if (cmd == "opened") {
            r = {{"opened", recorder().drainOpened()}};
        } else if (cmd == "alert") {
            // The alert on show, or null: a null answer still carries "t", so it is an object.
            json a = recorder().alert();
            r = a.is_null() ? json{{"alert", nullptr}} : a;
        } else if (cmd == "alert-press") {
            double k;
            // The press itself happens inside this condition, after the range check that makes the
            // cast to int valid.
            if (!readNumber(in, k))
                r = err("alert-press needs K");
            else if (k < INT_MIN || k > INT_MAX || !eng.native().pressAlertButton(static_cast<int>(k)))
                r = err("no alert button " + shown(k));
            else
                r = {{"ok", true}};
        } else if (cmd == "quit") {
            quit_ = true;
            r = {{"ok", true}};
        } else {
            r = err("unknown command: " + shown(cmd));
        }
    } catch (const std::exception& e) {
        // What the command changed before it threw stays changed; only the answer is replaced.
        r = err("command failed: " + shown(e.what()));
    } catch (...) {
        r = err("command failed");
    }
    r["t"] = round3(eng.now());
    return r;
}

std::string SimSession::answer(const std::string& line) {
    // Indent -1 keeps the answer on one line. The replace handler matters because this dump runs
    // outside handle's try, where invalid UTF-8 would otherwise throw.
    return handle(line).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string SimSession::answerTooLong() {
    json r = err("line longer than " + std::to_string(kMaxLineBytes) + " bytes; it is skipped");
    r["t"] = round3(Engine::get().now());
    return r.dump();
}

// Takes bytes straight from the stream buffer, which does not touch the stream's state, so the end
// has to be marked by hand. A missing buffer counts as the end.
LineRead readLine(std::istream& in, std::string& line, std::size_t maxBytes) {
    line.clear();
    std::streambuf* buffer = in.rdbuf();
    bool any = false, tooLong = false;
    for (;;) {
        const int c = buffer ? buffer->sbumpc() : std::char_traits<char>::eof();
        if (c == std::char_traits<char>::eof()) {
            in.setstate(std::ios::eofbit);
            // End means not one byte was left: a last line without a line break is still returned,
            // and the call after it gives End. An empty line counts as a Line.
            if (!any) return LineRead::End;
            break;
        }
        any = true;
        if (c == '\n') break;
        // With maxBytes 4, "abcd" and a CR fill five places and pass once the CR is dropped;
        // "abcde" also fits but fails the size check below; a sixth byte sets tooLong and is
        // discarded.
        if (line.size() < maxBytes + 1)  // one more, for a CR before the line break
            line.push_back(static_cast<char>(c));
        else
            tooLong = true;
    }
    if (!line.empty() && line.back() == '\r' && !tooLong) line.pop_back();
    if (tooLong || line.size() > maxBytes) {
        line.clear();
        return LineRead::TooLong;
    }
    return LineRead::Line;
}

}  // namespace sim
