#pragma once
// The 2D physics world. There is one for the run: it belongs to the engine (made on first
// use of physics(), gone with the engine). While it runs it moves on by 1/60 s once a step,
// after the step listeners.
//
// Units: positions and sizes in content units; velocities in content units per second;
// gravity in metres per second squared; the scale is the number of content units in a
// metre (60 at start-up). The y axis points down, as on screen, so gravity (0, 4) pulls
// downwards. Rotations are display rotations: degrees, clockwise.
//
// Bodies belong to display objects, which the world only holds by weak pointer. When the
// program moves an object (x, y, rotation), its body follows before the next step; after
// each step a dynamic body's object follows the body. Static bodies go wherever their
// objects are moved (a scrolling wall). A body goes with its object: when the object is
// freed, removed with detach, or leaves the stage (a dropped scene view). Bodies are
// placed by their objects' positions on screen, so objects in differently placed groups
// still meet where they are drawn.
//
// Collisions are reported per pair of bodies ("began" when the first of their shapes
// touch, "ended" when the last part), after the step, on the loop thread; a handler may
// add and remove bodies and objects. Removing a body ends its contacts silently.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/Display.h"
#include "platform/physics/Outline.h"

class b2World;
class b2Body;

namespace platform {

class Engine;

enum class BodyType { Dynamic, Static };
enum class ShapeKind { Rectangle, Line, Outline };

// The platform's material for bodies that name none.
constexpr double kDefaultDensity = 1.0;   // kg per square metre
constexpr double kDefaultFriction = 0.3;  // 0: ice, 1: rubber
constexpr double kDefaultBounce = 0.2;    // 0: no bounce, 1: all speed kept

struct BodyOptions {
    BodyType type = BodyType::Dynamic;
    // A sensor reports contacts but neither pushes nor is pushed.
    bool isSensor = false;
    double density = kDefaultDensity;
    double friction = kDefaultFriction;
    double bounce = kDefaultBounce;
    // Rectangle: the object's own box (origin and scale applied).
    // Line: a chain of edges through `line` (object's own units); when empty, the points of
    //   a Line object.
    // Outline: the traced outline stretched over the object's box; an empty outline gives
    //   the rectangle.
    ShapeKind shape = ShapeKind::Rectangle;
    std::vector<Point> line;
    Outline outline;
};

struct CollisionEvent {
    std::string phase;                     // "began" or "ended"
    std::shared_ptr<DisplayObject> self;   // the object whose listener runs
    std::shared_ptr<DisplayObject> other;  // the object it touched
    bool otherIsSensor = false;            // the other body's sensor setting
};
using CollisionListener = std::function<void(const CollisionEvent&)>;

// A body's shapes on screen, for drawing outlines ("hybrid" and "debug" modes).
struct BodyDrawing {
    std::weak_ptr<DisplayObject> object;
    BodyType type = BodyType::Dynamic;
    bool isSensor = false;
    std::vector<Polygon> polygons;  // closed, content units
    std::vector<Polygon> lines;     // open chains, content units
};

class PhysicsWorld {
  public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // A world that is not running keeps its bodies where they are.
    void start();
    void pause();
    bool isRunning() const { return running_; }

    void setGravity(double gx, double gy);  // m/s^2
    Point gravity() const;
    // Content units per metre. Bodies made earlier keep their size in content units.
    void setScale(double contentUnitsPerMetre);
    double scale() const { return scale_; }
    // "normal": objects only; "hybrid": body outlines over the objects; "debug": outlines
    // only. Anything else is refused with a console line.
    bool setDrawMode(const std::string& mode);
    const std::string& drawMode() const { return drawMode_; }

    // Gives obj a body (replacing any it had). False, with a console line, for a null object.
    bool attachBody(const std::shared_ptr<DisplayObject>& obj, const BodyOptions& options = {});
    bool detachBody(const DisplayObject* obj);
    bool hasBody(const DisplayObject* obj) const;
    std::size_t bodyCount() const;

    // Content units per second. Objects without a body: ignored, and (0, 0).
    bool setVelocity(const DisplayObject* obj, double vx, double vy);
    Point velocity(const DisplayObject* obj) const;

    // The object's collision listener; empty removes it. It stays with the object, also
    // when its body is replaced.
    void setCollisionListener(const std::shared_ptr<DisplayObject>& obj, CollisionListener listener);

    std::vector<BodyDrawing> bodyDrawings() const;

    // One step of 1/60 s with the syncing and contact delivery around it. The engine's
    // step hook calls it while the world runs; tests may call it directly.
    void step();

  private:
    struct Body;
    struct Contacts;
    Body* find(const DisplayObject* obj) const;
    void destroy(std::size_t index);
    void pruneGone();
    void updateHook();
    void pushObjects();
    void pullObjects();
    void deliver();

    Engine& engine_;
    std::unique_ptr<b2World> world_;
    std::unique_ptr<Contacts> contacts_;
    std::vector<std::unique_ptr<Body>> bodies_;
    std::vector<std::pair<std::weak_ptr<DisplayObject>, CollisionListener>> listeners_;
    std::uint64_t nextId_ = 1;
    std::uint64_t hook_ = 0;
    bool running_ = false;
    bool stepping_ = false;
    double scale_ = 60;
    std::string drawMode_ = "normal";
};

// The engine's physics world.
PhysicsWorld& physics();

}  // namespace platform
