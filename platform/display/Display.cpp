/*
 * Keeps a tree of drawable objects and answers geometry questions about it: where a node lands on
 * screen, how large it is and whether a point hits it. A node holds a raw pointer to its parent
 * while a group holds shared pointers to its children, so insertAt() and remove() change both
 * sides together. Transforms and bounds are worked out on demand by walking the tree, so moving a
 * node leaves no cached value to refresh. The factories near the end fill in an object first and
 * then insert it into the given parent, or into the stage's scene layer when the parent is null.
 * Sprites change frame when advance() is called with the time, and scroll views slide an inner
 * group in answer to touch events.
 */
#include "platform/display/Display.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/display/ImageInfo.h"
#include "platform/system/AssetReport.h"

namespace platform {

const char* kindName(Kind k) {
    switch (k) {
        case Kind::Group: return "group";
        case Kind::Image: return "image";
        case Kind::Text: return "text";
        case Kind::Rect: return "rect";
        case Kind::RoundedRect: return "roundedRect";
        case Kind::Line: return "line";
        case Kind::Sprite: return "sprite";
        case Kind::ScrollView: return "scrollView";
    }
    // Reached only by a value outside the enumerators; with no default case, compilers that check
    // enum switches can point out a newly added Kind.
    return "?";
}

// The product applies o first and this transform second, so a parent's transform belongs on the
// left.
Affine Affine::operator*(const Affine& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
            a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

Affine Affine::inverse() const {
    const double det = a * d - b * c;
    // A scale of 0 on either axis has no inverse. The all-zero result maps every point to (0, 0)
    // instead of dividing by zero.
    if (std::abs(det) < 1e-12) return {0, 0, 0, 0, 0, 0};
    const double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

// ---- DisplayObject ----

void DisplayObject::detach() {
    if (parent_) {
        parent_->remove(this);
    }
    removed_ = true;
}

bool DisplayObject::inStage() const {
    const DisplayObject* o = this;
    while (o->parent_) o = o->parent_;
    // The engine is checked first so that get() is not called when none is running; an object then
    // counts as off stage.
    return Engine::running() && o == &Engine::get().stage();
}

void DisplayObject::raiseToTop() {
    if (parent_) parent_->raise(this);
}
void DisplayObject::lowerToBottom() {
    if (parent_) parent_->lower(this);
}

bool DisplayObject::dispatchTouch(TouchEvent& e) {
    if (!touch_) return false;
    auto keep = shared_from_this();  // the listener may remove the object
    // The call goes through a copy, because the listener may replace or clear touch_ while it is
    // still running.
    auto fn = touch_;
    e.target = this;
    return fn(e);
}
bool DisplayObject::dispatchTap(TapEvent& e) {
    if (!tap_) return false;
    auto keep = shared_from_this();
    auto fn = tap_;
    e.target = this;
    return fn(e);
}

// At rotation 90 and scale 1 the point (1, 0) goes to (0, 1), which is clockwise with y pointing
// down. Scaling comes first, so scaleX and scaleY act along the object's own axes, not the
// parent's.
Affine DisplayObject::localTransform() const {
    const double r = rotation * M_PI / 180.0;
    const double cs = std::cos(r), sn = std::sin(r);
    // translate(x, y) * rotate * scale
    return {cs * scaleX, sn * scaleX, -sn * scaleY, cs * scaleY, x, y};
}

Affine DisplayObject::screenTransform() const {
    Affine t = localTransform();
    // Each ancestor is multiplied on the left, innermost first, so a point passes through its own
    // transform and then outwards to the root.
    for (const Group* p = parent_; p; p = p->parent_) t = p->localTransform() * t;
    return t;
}

// The origin is a fraction of the size: a 100 x 40 object with origin 0.5, 0.5 spans -50..50 by
// -20..20, and with origin 0, 0 it spans 0..100 by 0..40.
Bounds DisplayObject::localBounds() const {
    const double w = width(), h = height();
    return {-originX * w, -originY * h, (1 - originX) * w, (1 - originY) * h};
}

static Bounds transformBounds(const Affine& t, const Bounds& b) {
    Bounds out{std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
               std::numeric_limits<double>::lowest(), std::numeric_limits<double>::lowest()};
    // All four corners are needed, since rotation can make any of them the extreme one. A box
    // 0..10 by 0..20 turned by 90 degrees becomes -20..0 by 0..10.
    const Point pts[4] = {{b.xMin, b.yMin}, {b.xMax, b.yMin}, {b.xMin, b.yMax}, {b.xMax, b.yMax}};
    for (auto p : pts) {
        const Point q = t.apply(p);
        out.xMin = std::min(out.xMin, q.x);
        out.yMin = std::min(out.yMin, q.y);
        out.xMax = std::max(out.xMax, q.x);
        out.yMax = std::max(out.yMax, q.y);
    }
    return out;
}

Bounds DisplayObject::screenBounds() const { return transformBounds(screenTransform(), localBounds()); }

bool DisplayObject::effectivelyVisible() const {
    for (const DisplayObject* o = this; o; o = o->parent_)
        if (!o->visible) return false;
    return true;
}

// Alphas multiply down the tree: 0.5 inside a group at 0.5 gives 0.25.
double DisplayObject::effectiveAlpha() const {
    double a = 1;
    for (const DisplayObject* o = this; o; o = o->parent_) a *= o->alpha;
    return a;
}

bool DisplayObject::hits(double cx, double cy) const {
    // The point is taken back into the object's own units, so a rotated object is tested against
    // its real rectangle and not the larger box around it on screen.
    const Point p = fromScreen(cx, cy);
    return localBounds().contains(p.x, p.y);
}

// ---- Group ----

Group::~Group() {
    // Children kept alive elsewhere are off the display with their group.
    for (auto& c : children_) {
        // parent_ is a raw pointer; a child that outlives the group would otherwise point at freed
        // memory.
        c->parent_ = nullptr;
        c->removed_ = true;
    }
}

void Group::insert(const ObjectRef& obj) { insertAt(children_.size(), obj); }

void Group::insertAt(std::size_t index, const ObjectRef& obj) {
    // Null is ignored, and so is a group inserted into itself, which would make the parent walks
    // loop without end.
    if (!obj || obj.get() == this) return;
    auto keep = obj;
    if (obj->parent_) obj->parent_->remove(obj.get());
    // This has to follow the removal above, which sets the flag on an object that is moving from
    // another group.
    obj->removed_ = false;
    obj->parent_ = this;
    // Clamped after the removal, because a move within the same group shortens the list. With
    // three children, moving the first to index 3 finds two left and appends it.
    index = std::min(index, children_.size());
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), obj);
}

void Group::remove(DisplayObject* obj) {
    auto it = std::find_if(children_.begin(), children_.end(), [&](const ObjectRef& c) { return c.get() == obj; });
    if (it == children_.end()) return;
    // Holds the object while its entry is erased, so the erase cannot destroy it. A pointer that
    // is not a child has already returned above.
    ObjectRef keep = *it;
    keep->parent_ = nullptr;
    keep->removed_ = true;
    children_.erase(it);
    // With a running engine the reference is handed over for deferred release; without one it ends
    // here, which frees an object that has no other owner.
    if (Engine::running()) Engine::get().deferRelease(std::move(keep));
}

void Group::removeAll() {
    // The list is taken out first, so the group is already empty when the old children are marked
    // and let go.
    auto old = std::move(children_);
    children_.clear();
    for (auto& c : old) {
        c->parent_ = nullptr;
        c->removed_ = true;
        if (Engine::running()) Engine::get().deferRelease(c);
    }
}

// Later children draw on top, so moving the entry to the end raises it. Parent and removed flag
// stay as they are, unlike with remove() followed by insert().
void Group::raise(DisplayObject* obj) {
    auto it = std::find_if(children_.begin(), children_.end(), [&](const ObjectRef& c) { return c.get() == obj; });
    if (it == children_.end()) return;
    ObjectRef keep = *it;
    children_.erase(it);
    children_.push_back(keep);
}

void Group::lower(DisplayObject* obj) {
    auto it = std::find_if(children_.begin(), children_.end(), [&](const ObjectRef& c) { return c.get() == obj; });
    if (it == children_.end()) return;
    ObjectRef keep = *it;
    children_.erase(it);
    children_.insert(children_.begin(), keep);
}

Bounds Group::localBounds() const {
    // Without this, an empty group would return the inverted start values below as its box.
    if (children_.empty()) return {0, 0, 0, 0};
    Bounds out{std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
               std::numeric_limits<double>::lowest(), std::numeric_limits<double>::lowest()};
    for (const auto& c : children_) {
        // Each child's box is brought into this group's units, and nested groups recurse through
        // localBounds(). Hidden children count too, as visible is not looked at. The work is
        // repeated on each call, also for width() and height().
        const Bounds b = transformBounds(c->localTransform(), c->localBounds());
        out.xMin = std::min(out.xMin, b.xMin);
        out.yMin = std::min(out.yMin, b.yMin);
        out.xMax = std::max(out.xMax, b.xMax);
        out.yMax = std::max(out.yMax, b.yMax);
    }
    return out;
}

// Tests the axis-aligned box on screen, so for a rotated group the hit area is larger than the
// group's own rectangle.
bool Group::hits(double cx, double cy) const { return screenBounds().contains(cx, cy); }

// ---- Text ----

namespace {
// The function-local static is built on first use, so a measurer can be installed even during
// static initialisation.
TextMeasurer& measurer() {
    static TextMeasurer m;
    return m;
}
}  // namespace

// Texts already laid out keep their lines and size until measure() runs on them again. An empty
// function brings back the approximation.
void setTextMeasurer(TextMeasurer m) { measurer() = std::move(m); }

TextMeasure approximateTextMeasure(const std::string& text, const std::string&, double size, double wrapWidth) {
    // Average glyph 0.55 em wide, lines 1.2 em apart: close enough for layout and tests.
    TextMeasure m;
    // At size 10 a character counts 5.5 wide. With wrapWidth 30, "one two" would need 38.5, so it
    // splits into two lines and the height is 2 * 10 * 1.2 = 24.
    const double charW = 0.55 * size;
    std::vector<std::string> paragraphs;
    std::string cur;
    for (char ch : text) {
        if (ch == '\n') {
            paragraphs.push_back(cur);
            cur.clear();
        } else {
            cur += ch;
        }
    }
    // The last paragraph is added even when empty, so an empty text still gives one line and a
    // trailing newline adds another.
    paragraphs.push_back(cur);
    auto len = [](const std::string& s) {
        std::size_t n = 0;
        for (unsigned char c : s)
            if ((c & 0xC0) != 0x80) ++n;  // count UTF-8 code points
        return static_cast<double>(n);
    };
    for (const auto& p : paragraphs) {
        if (wrapWidth <= 0) {
            m.lines.push_back(p);
            continue;
        }
        std::string line, word;
        std::vector<std::string> words;
        std::size_t start = 0;
        // The <= lets an empty paragraph, or one ending in a space, yield a final empty word; an
        // empty paragraph thereby keeps its own blank line.
        while (start <= p.size()) {
            const auto sp = p.find(' ', start);
            words.push_back(p.substr(start, sp == std::string::npos ? std::string::npos : sp - start));
            if (sp == std::string::npos) break;
            start = sp + 1;
        }
        for (const auto& w : words) {
            const std::string trial = line.empty() ? w : line + " " + w;
            // A line that is still empty takes the word whatever its length, so a word wider than
            // wrapWidth stands alone and runs over instead of being split.
            if (!line.empty() && len(trial) * charW > wrapWidth) {
                m.lines.push_back(line);
                line = w;
            } else {
                line = trial;
            }
        }
        m.lines.push_back(line);
    }
    for (const auto& l : m.lines) m.width = std::max(m.width, len(l) * charW);
    // With wrapping on, the width is the wrap width itself, even if the lines are shorter or one
    // runs over.
    if (wrapWidth > 0) m.width = wrapWidth;
    m.height = static_cast<double>(m.lines.size()) * size * 1.2;
    return m;
}

TextMeasure measureText(const std::string& text, const std::string& font, double size, double wrapWidth) {
    if (measurer()) return measurer()(text, font, size, wrapWidth);
    return approximateTextMeasure(text, font, size, wrapWidth);
}

// A positive wrapWidth or boxHeight fixes that side of the box; otherwise the measured value is
// used. The layout fields are public and changing them does nothing by itself, so call this
// afterwards.
void Text::measure() {
    TextMeasure m = measureText(text_, font, fontSize, wrapWidth);
    lines = std::move(m.lines);
    setSize(wrapWidth > 0 ? wrapWidth : m.width, boxHeight > 0 ? boxHeight : m.height);
}

void Text::setText(const std::string& t) {
    text_ = t;
    measure();
}

void Text::setFont(const std::string& f, double size) {
    font = f;
    fontSize = size;
    measure();
}

// ---- Line ----

Bounds Line::localBounds() const {
    // Starting from zeros keeps the object's own position inside the box. Points (0, 0) and (10,
    // 0) with lineWidth 2 give -1..11 by -1..1.
    Bounds b{0, 0, 0, 0};
    for (const auto& p : points) {
        b.xMin = std::min(b.xMin, p.x);
        b.yMin = std::min(b.yMin, p.y);
        b.xMax = std::max(b.xMax, p.x);
        b.yMax = std::max(b.yMax, p.y);
    }
    const double h = lineWidth / 2;
    return {b.xMin - h, b.yMin - h, b.xMax + h, b.yMax + h};
}

// ---- Sprite ----

void Sprite::selectSequence(const std::string& n) {
    // The first sequence with the name wins. Selecting stops and rewinds the sprite, even if that
    // sequence was already current, so play() must follow. An unknown name leaves everything
    // unchanged.
    for (std::size_t i = 0; i < sequences.size(); ++i) {
        if (sequences[i].name == n) {
            seq_ = i;
            frame_ = 1;
            playing_ = false;
            pausedElapsed = 0;
            return;
        }
    }
    logOnce("sprite: no sequence named \"" + n + "\"");
}

void Sprite::play() {
    if (playing_) return;
    playing_ = true;
    // The start is moved back by the time already played, so advance() carries on from there:
    // paused after 300 ms and resumed at 5000, startedAt becomes 4700. A resume reports "began" as
    // well.
    startedAt = (Engine::running() ? Engine::get().now() : 0) - pausedElapsed;
    if (onFrameEvent) onFrameEvent({"began"});
}

void Sprite::pause() {
    if (!playing_) return;
    playing_ = false;
    pausedElapsed = (Engine::running() ? Engine::get().now() : 0) - startedAt;
}

void Sprite::setFrame(int f) {
    const auto* s = current();
    const int count = s ? (s->frames.empty() ? s->count : static_cast<int>(s->frames.size())) : 1;
    // The inner max keeps the upper limit at 1 or more, since std::clamp needs its bounds in
    // order.
    frame_ = std::clamp(f, 1, std::max(1, count));
    pausedElapsed = 0;
    playing_ = false;
}

int Sprite::sheetFrame() const {
    const auto* s = current();
    if (!s) return 1;
    // An explicit list takes precedence over start and count. Without one, start 5 and frame 3
    // show sheet frame 7.
    if (!s->frames.empty()) return s->frames[static_cast<std::size_t>(frame_ - 1)];
    return s->start + frame_ - 1;
}

void Sprite::advance(double now) {
    const auto* s = current();
    if (!playing_ || !s) return;
    const int count = s->frames.empty() ? s->count : static_cast<int>(s->frames.size());
    if (count <= 0) return;
    // time covers one forward pass: 1000 ms over 4 frames is 250 ms each. A time below 1 ms is
    // raised to 1, so the step division below stays finite.
    const double perFrame = std::max(1.0, s->time) / count;
    const bool bounce = s->direction == PlayDirection::Bounce && count > 1;
    // One pass forward; a bounce loop goes there and back, sharing the end frames.
    const int passLen = bounce ? 2 * count - 2 : count;
    // The frame follows from total elapsed time, not from the number of calls, so a late call
    // skips frames instead of slowing the animation. The small addend stops rounding from leaving
    // an exact boundary one step short.
    const long step = static_cast<long>((now - startedAt) / perFrame + 1e-9);
    const long passes = step / passLen;
    if (s->playCount > 0 && passes >= s->playCount) {
        // A bounce comes to rest on frame 1, where it began, and a forward run on its last frame.
        frame_ = bounce ? 1 : count;
        // Cleared before the event goes out, because play() returns at once while it is set; a
        // listener can thus start the sprite again.
        playing_ = false;
        if (onFrameEvent) onFrameEvent({"ended"});
        return;
    }
    const int within = static_cast<int>(step % passLen);
    // With 4 frames a bounce pass has 6 steps, shown as 1 2 3 4 3 2: step 3 gives frame 4, step 4
    // gives 6 - 4 + 1 = 3 and step 5 gives 2.
    const int f = bounce && within >= count ? passLen - within + 1 : within + 1;
    // Sent before frame_ changes, so a listener that asks frame() still gets the previous one.
    if (f != frame_ && onFrameEvent) onFrameEvent({"next"});
    frame_ = f;
}

// ---- ScrollView ----

ScrollView::ScrollView(const ScrollViewOptions& o)
    : Group(Kind::ScrollView),
      viewWidth(o.width),
      viewHeight(o.height),
      noBackground(o.noBackground),
      backgroundColor(o.backgroundColor),
      scrollHeight(o.scrollHeight),
      fixedVertically(o.fixedVertically) {
    x = o.left;
    y = o.top;
    content_ = std::make_shared<Group>();
    // The base version is named explicitly because this class's override forwards to content_.
    // That would offer the content group to itself, which insertAt() ignores, and it would stay
    // unattached.
    Group::insertAt(0, content_);
    // Captures the plain this pointer: the listener is stored in the view itself, and a shared
    // pointer would keep the view alive for good.
    setTouchListener([this](TouchEvent& e) {
        if (this->fixedVertically) return false;
        switch (e.phase) {
            case TouchPhase::Began:
                dragStartY_ = e.y;
                dragStartScroll_ = scrollY();
                // Capturing the touch keeps the drag going when the finger leaves the view.
                display::captureTouch(this);
                return true;
            case TouchPhase::Moved:
                // Measured from where the drag began, not from the last event, so clamping at an
                // end adds no drift. From scroll 50, moving the finger up from 200 to 170 gives
                // 80.
                scrollToY(dragStartScroll_ - (e.y - dragStartY_));
                return true;
            default:
                display::captureTouch(nullptr);
                return true;
        }
    });
}

// Children go into the content group, and indexes count its children. remove(), raise(), lower()
// and children() are not redirected and act on the view's own list, so use content() for those.
void ScrollView::insert(const ObjectRef& obj) { content_->insert(obj); }
void ScrollView::insertAt(std::size_t index, const ObjectRef& obj) { content_->insertAt(index, obj); }

double ScrollView::scrolledHeight() const {
    // A scrollHeight given by the caller wins over the measured bottom edge of the content.
    if (scrollHeight > 0) return scrollHeight;
    return std::max(0.0, content_->localBounds().yMax);
}

void ScrollView::scrollToY(double v) {
    // Content placed above the view's top edge can be scrolled to as well.
    const double minScroll = std::min(0.0, content_->localBounds().yMin);
    // Content 500 high in a view of 300 scrolls from 0 to 200. Shorter content would make the
    // upper limit negative, so it is raised to minScroll and the content stays put.
    const double maxScroll = std::max(minScroll, scrolledHeight() - viewHeight);
    // Scrolling down moves the content up, hence the minus sign that scrollY() takes back.
    content_->y = -std::clamp(v, minScroll, maxScroll);
}

void ScrollView::scrollToTop() { scrollToY(std::min(0.0, content_->localBounds().yMin)); }

bool ScrollView::hits(double cx, double cy) const {
    // Only the viewport counts, so content scrolled or hanging outside it does not widen the hit
    // area.
    const Point p = fromScreen(cx, cy);
    return p.x >= 0 && p.y >= 0 && p.x <= viewWidth && p.y <= viewHeight;
}

// ---- Stage ----

Stage::Stage() {
    sceneLayer = std::make_shared<Group>();
    overlayLayer = std::make_shared<Group>();
    platformLayer = std::make_shared<Group>();
    sceneLayer->name = "scenes";
    overlayLayer->name = "overlay";
    platformLayer->name = "platform";
    // Insertion order is drawing order: scenes lowest, then the overlay, then the platform layer.
    insert(sceneLayer);
    insert(overlayLayer);
    insert(platformLayer);
}

// ---- factories ----

namespace display {

Stage& stage() { return Engine::get().stage(); }

static Group* parentOr(Group* p) { return p ? p : Engine::get().stage().sceneLayer.get(); }

template <class T>
static std::shared_ptr<T> adopt(Group* parent, std::shared_ptr<T> obj) {
    // insert() is virtual, so an object made with a scroll view as parent lands in its scrolled
    // content.
    parentOr(parent)->insert(obj);
    return obj;
}

std::shared_ptr<Group> makeGroup(Group* parent) { return adopt(parent, std::make_shared<Group>()); }

std::string resolveImage(const std::string& path) {
    const double s = pixelsPerUnit();
    const auto dot = path.find_last_of('.');
    const std::string base = dot == std::string::npos ? path : path.substr(0, dot);
    const std::string ext = dot == std::string::npos ? "" : path.substr(dot);
    std::vector<std::string> tries;
    if (s >= 3) tries.push_back(base + "@4x" + ext);
    if (s >= 1.6) tries.push_back(base + "@2x" + ext);
    tries.push_back(path);
    for (const auto& t : tries) {
        const std::string full = system::assetPath(t);
        if (system::fileExists(full)) return full;
    }
    return {};
}

std::shared_ptr<Image> makeImage(Group* parent, const std::string& path, double w, double h) {
    auto img = std::make_shared<Image>();
    img->path = path;
    img->resolvedPath = resolveImage(path);
    img->missing = img->resolvedPath.empty();
    // A missing file is reported, but the image still joins the tree at the requested size, so the
    // layout does not shift.
    if (img->missing) system::reportMissingAsset(path, "image missing: " + path + " (drawn as a placeholder)");
    img->setSize(w, h);
    img->name = path;
    return adopt(parent, img);
}

std::shared_ptr<Image> makeImageAtFileSize(Group* parent, const std::string& path) {
    // The size is read from the plain file and not from the variant in use, so the image takes the
    // same space at each content scale. If it cannot be read, 50 x 50 is used.
    const std::string plain = system::assetPath(path);
    int w = 0, h = 0;
    if (!readImageSize(plain, w, h)) {
        w = 50;
        h = 50;
    }
    return makeImage(parent, path, w, h);
}

std::shared_ptr<Text> makeText(Group* parent, const TextOptions& o) {
    auto t = std::make_shared<Text>();
    t->x = o.x;
    t->y = o.y;
    // Font, size, wrap width and box height must be in place before setText(), which measures with
    // them.
    t->font = o.font;
    t->fontSize = o.fontSize;
    t->wrapWidth = o.width;
    t->boxHeight = o.height;
    t->align = o.align;
    t->setText(o.text);  // measured as soon as it is made
    return adopt(parent, t);
}

std::shared_ptr<Shape> makeRect(Group* parent, double x, double y, double w, double h) {
    auto r = std::make_shared<Shape>(Kind::Rect);
    r->x = x;
    r->y = y;
    r->setSize(w, h);
    return adopt(parent, r);
}

std::shared_ptr<Shape> makeRoundedRect(Group* parent, double x, double y, double w, double h, double radius) {
    auto r = std::make_shared<Shape>(Kind::RoundedRect);
    r->x = x;
    r->y = y;
    r->setSize(w, h);
    r->cornerRadius = radius;
    return adopt(parent, r);
}

std::shared_ptr<Line> makeLine(Group* parent, double x1, double y1, double x2, double y2) {
    auto l = std::make_shared<Line>();
    l->x = x1;
    l->y = y1;
    // Points are relative to the line's position: from (10, 10) to (30, 50) they are (0, 0) and
    // (20, 40).
    l->points = {{0, 0}, {x2 - x1, y2 - y1}};
    return adopt(parent, l);
}

SheetRef makeSheet(const std::string& path, std::vector<Frame> frames, int sheetWidth, int sheetHeight) {
    auto s = std::make_shared<SpriteSheet>();
    s->path = path;
    s->resolvedPath = resolveImage(path);
    s->missing = s->resolvedPath.empty();
    if (s->missing) system::reportMissingAsset(path, "image sheet missing: " + path + " (drawn as a placeholder)");
    s->frames = std::move(frames);
    s->sheetWidth = sheetWidth;
    s->sheetHeight = sheetHeight;
    return s;
}

SheetRef makeSheet(const std::string& path, int frameW, int frameH, int numFrames) {
    int w = 0, h = 0;
    if (!readImageSize(system::assetPath(path), w, h)) {
        // With no readable size, the frames are assumed to lie in a single row.
        w = frameW * numFrames;
        h = frameH;
    }
    // Both max calls guard the divisions against a zero width or column count. A sheet 256 wide
    // with 64 x 64 frames has 4 columns, so index 5 lies at x 64, y 64.
    const int cols = std::max(1, w / std::max(1, frameW));
    std::vector<Frame> frames;
    for (int i = 0; i < numFrames; ++i) frames.push_back({(i % cols) * frameW, (i / cols) * frameH, frameW, frameH});
    return makeSheet(path, std::move(frames), w, h);
}

std::shared_ptr<Sprite> makeSprite(Group* parent, const SheetRef& sheet, std::vector<SpriteSequence> sequences) {
    auto s = std::make_shared<Sprite>();
    s->sheet = sheet;
    // With no sequences given, one named "default" runs through the whole sheet.
    if (sequences.empty()) {
        SpriteSequence all;
        all.name = "default";
        all.count = static_cast<int>(sheet ? sheet->frames.size() : 1);
        sequences.push_back(all);
    }
    s->sequences = std::move(sequences);
    if (sheet && !sheet->frames.empty()) {
        // A sequence may name a frame beyond the sheet, so the number is clamped before indexing.
        // The size comes from this first frame and advance() leaves it alone when frames differ.
        const auto& f = sheet->frames[static_cast<std::size_t>(std::clamp(s->sheetFrame(), 1, static_cast<int>(sheet->frames.size())) - 1)];
        s->setSize(f.width, f.height);
    }
    s->name = sheet ? sheet->path : "";
    Engine::get().trackSprite(s);
    return adopt(parent, s);
}

std::shared_ptr<ScrollView> makeScrollView(Group* parent, const ScrollViewOptions& o) {
    auto v = std::make_shared<ScrollView>(o);
    return adopt(parent, v);
}

void captureTouch(DisplayObject* obj) { Engine::get().input().captureTouch(obj); }
DisplayObject* touchCapture() { return Engine::get().input().touchCapture(); }

double designWidth() { return Engine::get().config().designWidth; }
double designHeight() { return Engine::get().config().designHeight; }
double visibleWidth() { return Engine::get().visibleWidth(); }
double visibleHeight() { return Engine::get().visibleHeight(); }
// The crop is shared equally by both sides: 480 units with 400 visible start at x = 40.
double visibleLeft() { return (designWidth() - visibleWidth()) / 2; }
double visibleTop() { return (designHeight() - visibleHeight()) / 2; }
double pixelsPerUnit() { return Engine::get().pixelsPerUnit(); }
double pixelWidth() { return Engine::get().config().profile.pixelWidth; }
double pixelHeight() { return Engine::get().config().profile.pixelHeight; }

}  // namespace display
}  // namespace platform
