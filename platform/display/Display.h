#pragma once
// The display tree. All positions and sizes are content units of the 480 x 320 design;
// rotation is in degrees, clockwise. An object is placed by its origin point (the centre
// unless originX/originY say otherwise) in its parent's coordinates; a group moves,
// scales, rotates and fades everything in it; later children draw above earlier ones.
//
// Ownership: a group owns its children (shared_ptr). Scenes may keep shared_ptrs to
// their objects; timers, tweens and the engine keep weak_ptrs and check them. Removing
// an object detaches it from the display at once; it is freed when the last owner lets
// go, never in the middle of a handler that still uses it.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Color.h"

namespace platform {

class Group;
class DisplayObject;
struct TouchEvent;
struct TapEvent;

using TouchListener = std::function<bool(TouchEvent&)>;  // true: handled, stop here
using TapListener = std::function<bool(TapEvent&)>;

enum class Kind { Group, Image, Text, Rect, RoundedRect, Line, Sprite, ScrollView };
const char* kindName(Kind k);

struct Point {
    double x = 0, y = 0;
};
struct Bounds {
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    double width() const { return xMax - xMin; }
    double height() const { return yMax - yMin; }
    bool contains(double x, double y) const { return x >= xMin && x <= xMax && y >= yMin && y <= yMax; }
};

// 2D affine transform: (x', y') = (a x + c y + tx, b x + d y + ty).
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Affine operator*(const Affine& o) const;
    Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Affine inverse() const;
};

struct Gradient {
    Color top, bottom;  // vertical gradient, top to bottom
};

class DisplayObject : public std::enable_shared_from_this<DisplayObject> {
public:
    explicit DisplayObject(Kind k) : kind_(k) {}
    virtual ~DisplayObject() = default;
    DisplayObject(const DisplayObject&) = delete;
    DisplayObject& operator=(const DisplayObject&) = delete;

    Kind kind() const { return kind_; }

    double x = 0, y = 0;
    double scaleX = 1, scaleY = 1;
    double rotation = 0;  // degrees
    double alpha = 1;
    bool visible = true;
    bool touchableWhenHidden = false;  // takes touches even when invisible or at alpha 0
    double originX = 0.5, originY = 0.5;
    std::string name;            // free label, shown by the scenario runner's dump

    // Unscaled size in the object's own units. For groups it is computed from the children.
    virtual double width() const { return width_; }
    virtual double height() const { return height_; }
    void setSize(double w, double h) {
        width_ = w;
        height_ = h;
    }
    void scale(double sx, double sy) {
        scaleX *= sx;
        scaleY *= sy;
    }
    void translate(double dx, double dy) {
        x += dx;
        y += dy;
    }

    Group* parent() const { return parent_; }
    // Detaches the object from its parent. Tweens on it end silently; its listeners stop.
    void detach();
    bool isRemoved() const { return removed_; }
    bool inStage() const;  // attached through its parents to the stage
    void raiseToTop();
    void lowerToBottom();

    // Listeners (one of each kind per object).
    void setTouchListener(TouchListener l) { touch_ = std::move(l); }
    void setTapListener(TapListener l) { tap_ = std::move(l); }
    bool hasTouchListener() const { return static_cast<bool>(touch_); }
    bool hasTapListener() const { return static_cast<bool>(tap_); }
    // Delivers an event to this object's listener directly (the program may send its own).
    bool dispatchTouch(TouchEvent& e);
    bool dispatchTap(TapEvent& e);

    // Bitmap mask: only where the mask image is opaque does the object show. The mask is
    // centred on the object at (maskOffsetX, maskOffsetY) in its own units.
    void maskWithImage(const std::string& imagePath) { maskPath = imagePath; }
    void clearMask() { maskPath.reset(); }
    std::optional<std::string> maskPath;
    double maskOffsetX = 0, maskOffsetY = 0, maskScaleX = 1, maskScaleY = 1;

    // Transforms.
    Affine localTransform() const;    // own units -> parent units
    Affine screenTransform() const;  // own units -> content (screen) units
    Point toScreen(double lx, double ly) const { return screenTransform().apply({lx, ly}); }
    Point fromScreen(double cx, double cy) const { return screenTransform().inverse().apply({cx, cy}); }
    // Own-unit box of the object's drawing (origin applied).
    virtual Bounds localBounds() const;
    // Axis-aligned box of the object on screen, in content units.
    Bounds screenBounds() const;
    // Visibility and opacity through the whole parent chain.
    bool effectivelyVisible() const;
    double effectiveAlpha() const;
    // Whether a point in content units hits the object's transformed bounds.
    virtual bool hits(double cx, double cy) const;

protected:
    friend class Group;
    Kind kind_;
    double width_ = 0, height_ = 0;
    Group* parent_ = nullptr;
    bool removed_ = false;
    TouchListener touch_;
    TapListener tap_;
};

using ObjectRef = std::shared_ptr<DisplayObject>;

class Group : public DisplayObject {
public:
    Group() : DisplayObject(Kind::Group) { originX = originY = 0; }
    explicit Group(Kind k) : DisplayObject(k) { originX = originY = 0; }
    ~Group() override;

    // Inserts obj as the topmost child (taking it out of any other group first).
    virtual void insert(const ObjectRef& obj);
    virtual void insertAt(std::size_t index, const ObjectRef& obj);
    void remove(DisplayObject* obj);
    void removeAll();
    std::size_t childCount() const { return children_.size(); }
    const ObjectRef& child(std::size_t i) const { return children_.at(i); }
    const std::vector<ObjectRef>& children() const { return children_; }
    void raise(DisplayObject* obj);
    void lower(DisplayObject* obj);

    double width() const override { return localBounds().width(); }
    double height() const override { return localBounds().height(); }
    Bounds localBounds() const override;
    bool hits(double cx, double cy) const override;

protected:
    std::vector<ObjectRef> children_;
};

class Image : public DisplayObject {
public:
    Image() : DisplayObject(Kind::Image) {}
    std::string path;          // the path asked for, relative to the asset folder
    std::string resolvedPath;  // the file actually used (a variant, or empty when missing)
    bool missing = false;      // drawn as a plain placeholder
    Color tint{1, 1, 1, 1};
    void setColor(Color c) { tint = c; }
};

enum class TextAlign { Left, Center, Right };

struct TextOptions {
    std::string text;
    double x = 0, y = 0;
    double width = 0;   // wrap width; 0: one line per newline, no wrapping
    double height = 0;  // 0: as tall as the text
    std::string font;   // font name; empty: the default font
    double fontSize = 14;
    TextAlign align = TextAlign::Left;
};

class Text : public DisplayObject {
public:
    Text() : DisplayObject(Kind::Text) {}
    void setText(const std::string& t);
    const std::string& text() const { return text_; }
    void setColor(Color c) { color = c; }
    void setFont(const std::string& f, double size);
    std::string font;
    double fontSize = 14;
    double wrapWidth = 0;
    double boxHeight = 0;
    TextAlign align = TextAlign::Left;
    Color color{1, 1, 1, 1};  // white unless set
    std::vector<std::string> lines;  // the text as laid out
    void measure();

private:
    std::string text_;
};

class Shape : public DisplayObject {
public:
    explicit Shape(Kind k) : DisplayObject(k) {}
    void setColor(Color c) {
        fill = c;
        gradient.reset();
    }
    void setGradient(Gradient g) { gradient = g; }
    void setLineColor(Color c) { lineColor = c; }
    Color fill{1, 1, 1, 1};
    std::optional<Gradient> gradient;
    Color lineColor{1, 1, 1, 1};
    double lineWidth = 0;
    double cornerRadius = 0;  // rounded rectangles
};

class Line : public DisplayObject {
public:
    Line() : DisplayObject(Kind::Line) { originX = originY = 0; }
    std::vector<Point> points;  // relative to (x, y); the first point is (0, 0)
    void append(double px, double py) { points.push_back({px - x, py - y}); }
    void setLineColor(Color c) { color = c; }
    Color color{1, 1, 1, 1};
    double lineWidth = 1;
    Bounds localBounds() const override;
};

// A sprite sheet image cut into frames (rectangles in pixels of the normal-resolution
// file, which also serve its "@2x"/"@4x" variants).
struct Frame {
    int x = 0, y = 0, width = 0, height = 0;
};
struct SpriteSheet {
    std::string path;
    std::string resolvedPath;
    bool missing = false;
    std::vector<Frame> frames;
    int sheetWidth = 0, sheetHeight = 0;  // of the normal-resolution file
};
using SheetRef = std::shared_ptr<SpriteSheet>;

enum class PlayDirection { Forward, Bounce };

struct SpriteSequence {
    std::string name;
    int start = 1;       // first frame, 1-based into the sheet
    int count = 1;       // number of frames
    std::vector<int> frames;  // explicit frame list instead of start/count, if not empty
    double time = 1000;  // ms for one pass
    int playCount = 0;   // 0: endless
    PlayDirection direction = PlayDirection::Forward;
};

struct SpriteEvent {
    std::string phase;  // "began", "next", "loop", "ended"
};

class Sprite : public DisplayObject {
public:
    Sprite() : DisplayObject(Kind::Sprite) {}
    SheetRef sheet;
    std::vector<SpriteSequence> sequences;
    void selectSequence(const std::string& name);
    void play();
    void pause();
    void setFrame(int frameInSequence);  // 1-based within the sequence
    const std::string& sequence() const { return sequences.empty() ? empty_ : sequences[seq_].name; }
    int frame() const { return frame_; }            // 1-based within the sequence
    int sheetFrame() const;                         // 1-based frame of the sheet on show
    bool isPlaying() const { return playing_; }
    std::function<void(const SpriteEvent&)> onFrameEvent;
    void advance(double now);

private:
    const SpriteSequence* current() const { return sequences.empty() ? nullptr : &sequences[seq_]; }
    std::size_t seq_ = 0;
    int frame_ = 1;
    bool playing_ = false;
    double startedAt = 0;
    double pausedElapsed = 0;
    static inline const std::string empty_;
};

struct ScrollViewOptions {
    double left = 0, top = 0, width = 100, height = 100;  // viewport, content units
    double scrollHeight = 0;  // content height; 0: measured from the content
    bool fixedHorizontally = true;
    bool fixedVertically = false;
    bool noBackground = false;
    Color backgroundColor{1, 1, 1, 1};
};

// A vertical scroll view: a clipped viewport over a content group dragged by touch.
class ScrollView : public Group {
public:
    explicit ScrollView(const ScrollViewOptions& o);
    void insert(const ObjectRef& obj) override;  // into the scrolled content
    void insertAt(std::size_t index, const ObjectRef& obj) override;
    Group& content() { return *content_; }
    double scrollY() const { return -content_->y; }
    void scrollToY(double y);  // content offset, clamped to the content
    void scrollToTop();        // the content's top edge at the view's top edge
    double viewWidth, viewHeight;
    bool noBackground;
    Color backgroundColor;
    double scrollHeight;
    bool fixedVertically;
    Bounds localBounds() const override { return {0, 0, viewWidth, viewHeight}; }
    bool hits(double cx, double cy) const override;
    double scrolledHeight() const;

private:
    std::shared_ptr<Group> content_;
    double dragStartY_ = 0, dragStartScroll_ = 0;
};

// The root of everything drawn: the scene layer, the overlay layer above it and the
// platform's own layer (alerts) on top.
class Stage : public Group {
public:
    Stage();
    std::shared_ptr<Group> sceneLayer, overlayLayer, platformLayer;
};

// Text measuring: the SDL backend installs real font metrics; headless runs use the same
// when fonts are available, else a fixed approximation.
struct TextMeasure {
    double width = 0, height = 0;
    std::vector<std::string> lines;
};
using TextMeasurer = std::function<TextMeasure(const std::string& text, const std::string& font, double size,
                                               double wrapWidth)>;
void setTextMeasurer(TextMeasurer m);
TextMeasure measureText(const std::string& text, const std::string& font, double size, double wrapWidth);
TextMeasure approximateTextMeasure(const std::string& text, const std::string& font, double size, double wrapWidth);

namespace display {
// Factories. parent null: the current scene layer of the stage.
std::shared_ptr<Group> makeGroup(Group* parent = nullptr);
// An image at its design size (w x h content units); the "@2x"/"@4x" variant is chosen
// by content scale. A missing file gives a placeholder and one console line.
std::shared_ptr<Image> makeImage(Group* parent, const std::string& path, double w, double h);
// An image at the size of its normal-resolution file.
std::shared_ptr<Image> makeImageAtFileSize(Group* parent, const std::string& path);
std::shared_ptr<Text> makeText(Group* parent, const TextOptions& o);
std::shared_ptr<Shape> makeRect(Group* parent, double x, double y, double w, double h);
std::shared_ptr<Shape> makeRoundedRect(Group* parent, double x, double y, double w, double h, double radius);
std::shared_ptr<Line> makeLine(Group* parent, double x1, double y1, double x2, double y2);
SheetRef makeSheet(const std::string& path, std::vector<Frame> frames, int sheetWidth, int sheetHeight);
// Equal frames of frameW x frameH pixels, left to right then top to bottom.
SheetRef makeSheet(const std::string& path, int frameW, int frameH, int numFrames);
std::shared_ptr<Sprite> makeSprite(Group* parent, const SheetRef& sheet, std::vector<SpriteSequence> sequences);
std::shared_ptr<ScrollView> makeScrollView(Group* parent, const ScrollViewOptions& o);

Stage& stage();
// The object that has captured the touch receives every later phase alone. null clears it.
void captureTouch(DisplayObject* obj);
DisplayObject* touchCapture();

// Screen: content 480 x 320 scaled uniformly to cover the device, overflow cropped equally.
double designWidth();           // 480
double designHeight();          // 320
double visibleWidth();   // the shown part
double visibleHeight();
double visibleLeft();          // content x of the shown part's left edge
double visibleTop();          // content y of the shown part's top edge (the visible top)
double pixelsPerUnit();           // device pixels per content unit
double pixelWidth();
double pixelHeight();
// Which file serves an image path at the current content scale ("@2x" from 1.6,
// "@4x" from 3, falling back to the plain file); empty when none exists.
std::string resolveImage(const std::string& path);
}  // namespace display

}  // namespace platform
