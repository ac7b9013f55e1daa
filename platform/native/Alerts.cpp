/*
 * Builds each alert as a group of display objects and keeps the open ones on a stack whose last
 * entry is the one on top. show() lays out the panel and pushes the entry; a button's touch
 * listener calls press(), which goes on to close() only for the top alert. close() removes the
 * entry and its view before it runs the callback. The serial given in show() ties a button to its
 * alert.
 */
#include "platform/native/Alerts.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace platform {

namespace {
constexpr double kPad = 14;
constexpr double kGap = 8;
// 280 less 14 on either side leaves 252 for the text and the buttons.
constexpr double kTextWidth = AlertStack::kPanelWidth - 2 * kPad;
}  // namespace

AlertStack::~AlertStack() {
    // The engine may be going away with its stage; only detach what is still attached.
    for (auto& e : stack_)
        if (Engine::running() && e.view->parent()) e.view->detach();
}

void AlertStack::show(AlertOptions o) {
    // The answer is the application's: it runs even when the scene that asked has gone.
    if (o.onComplete) o.onComplete = Owner::application().bind(std::move(o.onComplete));
    if (o.buttons.empty()) {
        // An alert must be closable by a press.
        logLine("alert: \"" + o.title + "\" has no buttons; it gets \"OK\"");
        // The layout relies on at least one button too: n - 1 is unsigned and the row width is
        // divided by n.
        o.buttons.push_back("OK");
    }
    Stage& stage = Engine::get().stage();
    // A touch captured before the alert came must not go on behind it.
    Engine::get().input().captureTouch(nullptr);

    auto view = display::makeGroup(stage.platformLayer.get());
    view->name = "alert";
    const double cx = display::visibleLeft() + display::visibleWidth() / 2;
    const double cy = display::visibleTop() + display::visibleHeight() / 2;

    // Made before the panel and buttons so that it lies beneath them: the touch walk goes from the
    // top down and reaches the buttons first.
    auto backdrop = display::makeRect(view.get(), display::designWidth() / 2, display::designHeight() / 2,
                                      display::designWidth(), display::designHeight());
    backdrop->name = "alert.backdrop";
    backdrop->setColor(Color{0, 0, 0, 0.45});
    // Keeps the backdrop taking touches even when it does not count as visible.
    backdrop->touchableWhenHidden = true;
    backdrop->setTouchListener([](TouchEvent&) { return true; });
    backdrop->setTapListener([](TapEvent&) { return true; });

    // The height of 100 is provisional. The texts must exist before they can be measured, and
    // setSize below puts in the real height.
    auto panel = display::makeRoundedRect(view.get(), cx, cy, kPanelWidth, 100, 10);
    panel->name = "alert.panel";
    panel->setColor(Color{0.97, 0.97, 0.97, 1});

    auto title = display::makeText(
        view.get(), {.text = o.title, .width = kTextWidth, .fontSize = 16, .align = TextAlign::Center});
    title->name = "alert.title";
    title->setColor(Color{0.1, 0.1, 0.1, 1});
    auto message = display::makeText(
        view.get(), {.text = o.message, .width = kTextWidth, .fontSize = 12, .align = TextAlign::Center});
    message->name = "alert.message";
    message->setColor(Color{0.25, 0.25, 0.25, 1});

    // Two buttons side by side, more one above the other.
    const std::size_t n = o.buttons.size();
    const bool row = n <= 2;
    // Three buttons need 3 * 30 + 2 * 8 = 106.
    const double buttonsHeight = row ? kButtonHeight : n * kButtonHeight + (n - 1) * kGap;
    const double titleH = o.title.empty() ? 0 : title->height();
    const double messageH = o.message.empty() ? 0 : message->height();
    double height =
        kPad + titleH + (titleH > 0 && messageH > 0 ? 6 : 0) + messageH + kPad + buttonsHeight + kPad;
    // Leaves 4 units free above and below when the content is tall. The text is then placed from
    // the panel's top edge and the buttons from its bottom edge.
    height = std::min(height, display::visibleHeight() - 8);
    panel->setSize(kPanelWidth, height);

    double y = cy - height / 2 + kPad;
    title->x = cx;
    title->y = y + titleH / 2;
    y += titleH + (titleH > 0 && messageH > 0 ? 6 : 0);
    message->x = cx;
    message->y = y + messageH / 2;
    double by = cy + height / 2 - kPad - buttonsHeight + kButtonHeight / 2;

    const std::uint64_t serial = nextSerial_++;
    // Two buttons get (252 - 8) / 2 = 122 each. With cx at 240 their centres fall at 175 and 305,
    // so the row runs from 114 to 366, the width of the text.
    const double bw = row ? (kTextWidth - (n - 1) * kGap) / n : kTextWidth;
    for (std::size_t i = 0; i < n; ++i) {
        const double bx = row ? cx - kTextWidth / 2 + bw / 2 + i * (bw + kGap) : cx;
        auto button = display::makeRoundedRect(view.get(), bx, by, bw, kButtonHeight, 6);
        button->name = "alert.button." + std::to_string(i + 1);
        button->setColor(Color{0.86, 0.9, 0.97, 1});
        // The label has no touch listener, so a press on it falls through to the button beneath.
        auto label = display::makeText(view.get(), {.text = o.buttons[i], .x = bx, .y = by, .fontSize = 14});
        label->name = "alert.label." + std::to_string(i + 1);
        label->setColor(Color{0, 0.35, 0.8, 1});
        const int index = static_cast<int>(i) + 1;
        // The listener belongs to the button, so holding a shared pointer to it there would keep
        // the button alive for good.
        DisplayObject* raw = button.get();
        // A button acts when the touch that pressed it is released over it.
        button->setTouchListener([this, serial, index, raw](TouchEvent& e) {
            switch (e.phase) {
                case TouchPhase::Began:
                    // With the capture the button goes on getting Moved and Ended when the finger
                    // slides off it, so it can undo its pressed look.
                    display::captureTouch(raw);
                    raw->alpha = 0.6;
                    break;
                case TouchPhase::Moved:
                    raw->alpha = raw->hits(e.x, e.y) ? 0.6 : 1;
                    break;
                case TouchPhase::Ended:
                case TouchPhase::Cancelled:
                    display::captureTouch(nullptr);
                    raw->alpha = 1;
                    // Comes last, after the capture is released: it may take the button off the
                    // stage and run a callback that shows another alert.
                    if (e.phase == TouchPhase::Ended && raw->hits(e.x, e.y)) press(serial, index);
                    break;
            }
            return true;
        });
        if (!row) by += kButtonHeight + kGap;
    }
    stack_.push_back({std::move(o), view, serial});
}

void AlertStack::press(std::uint64_t serial, int index) {
    // Serials, not positions, are compared, so a button of a covered or already closed alert does
    // nothing.
    if (stack_.empty() || stack_.back().serial != serial) return;  // only the top alert answers
    close(index);
}

bool AlertStack::close(int index) {
    if (stack_.empty()) return false;
    if (index < 0 || index > static_cast<int>(stack_.back().options.buttons.size())) return false;
    // The entry is moved out and popped first. The callback may call show(), which can reallocate
    // stack_, and the local entry keeps the options and view alive until it returns.
    Entry e = std::move(stack_.back());
    stack_.pop_back();
    e.view->detach();
    if (e.options.onComplete) e.options.onComplete(index);
    return true;
}

nlohmann::json AlertStack::json() const {
    if (stack_.empty()) return nullptr;
    const auto& o = stack_.back().options;
    // Each inner pair starts with a string, so the library builds an object, not an array.
    return {{"title", o.title}, {"message", o.message}, {"buttons", o.buttons}};
}

}  // namespace platform
