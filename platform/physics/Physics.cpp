/*
 * Keeps a Box2D world and the display objects in agreement. step() drops the bodies of vanished
 * objects, pushes moved objects into the world, lets Box2D advance, writes the results back to the
 * objects and then tells the listeners about contacts. Contacts are only queued while Box2D runs
 * and name bodies by id, so handlers run when the world is unlocked and a removed body is simply
 * not found. The engine's step hook is held only while the world runs and has bodies, so code that
 * changes either calls updateHook().
 */
#include "platform/physics/Physics.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace platform {

namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr double kDegrees = 180.0 / M_PI;

// Box2D aborts on numbers it cannot hold, and a screen size or a touch from outside can be
// anything: what goes into the world stays within a million content units (or content
// units per second) of zero, and what is not a number at all counts as zero.
constexpr double kFarOff = 1e6;

// The limit applies to content units, before the division: at scale 60, 120 gives 2 m, and
// 2,000,000 is first cut to 1,000,000.
float metres(double contentUnits, double scale) {
    const double v = std::isfinite(contentUnits) ? std::clamp(contentUnits, -kFarOff, kFarOff) : 0.0;
    return static_cast<float>(v / scale);
}

// Angles within the limit keep their full turns, so 720 stays two turns. Beyond it only the
// remainder is kept: 1,000,090 becomes 10 degrees.
float radians(double degrees) {
    if (!std::isfinite(degrees)) return 0.0f;
    if (std::abs(degrees) > kFarOff) degrees = std::fmod(degrees, 360.0);  // the same way round
    return static_cast<float>(degrees / kDegrees);
}

struct Pose {
    double x = 0, y = 0, rotation = 0;  // content units, degrees
};

// Where the object stands on screen: its position through its parents' transforms.
Pose contentPose(const DisplayObject& o) {
    if (const Group* p = o.parent()) {
        const Affine t = p->screenTransform();
        const Point c = t.apply({o.x, o.y});
        // The parents' turn is the angle of (a, b) in their transform: a = 0, b = 1 adds 90
        // degrees.
        return {c.x, c.y, o.rotation + std::atan2(t.b, t.a) * kDegrees};
    }
    return {o.x, o.y, o.rotation};
}

// The parents' scale along the object's own axes.
Point parentScale(const DisplayObject& o) {
    if (const Group* p = o.parent()) {
        const Affine t = p->screenTransform();
        return {std::hypot(t.a, t.b), std::hypot(t.c, t.d)};
    }
    return {1, 1};
}

// A convex piece Box2D takes without bending it: corners apart, some area, at most 8.
bool usablePiece(const std::vector<b2Vec2>& in, std::vector<b2Vec2>& out) {
    Polygon pts;
    for (const auto& v : in) pts.push_back({v.x, v.y});
    Polygon hull = outline::convexHull(pts);
    out.clear();
    for (const auto& p : hull) {
        const b2Vec2 v(static_cast<float>(p.x), static_cast<float>(p.y));
        // Box2D merges corners that nearly coincide and asserts when too few remain, so close
        // neighbours are dropped here first; the loop below does the same for the last corner
        // against the first.
        if (!out.empty() && b2Distance(out.back(), v) < b2_linearSlop) continue;
        out.push_back(v);
    }
    while (out.size() > 1 && b2Distance(out.front(), out.back()) < b2_linearSlop) out.pop_back();
    // The area is in square metres: at scale 60 a piece must cover more than 0.36 square content
    // units. Slivers below that are refused even with three distinct corners.
    return out.size() >= 3 && out.size() <= b2_maxPolygonVertices &&
           std::abs(outline::signedArea(hull)) > 1e-4;
}

}  // namespace

// One attached body. Box2D's user data points at this record, so it must keep its address while
// the b2Body lives; bodies_ therefore holds it by unique_ptr and may grow freely.
struct PhysicsWorld::Body {
    std::uint64_t id = 0;
    std::weak_ptr<DisplayObject> object;
    // Only compared, never followed: a freed object's address can be taken by a new one, so find()
    // also checks the weak pointer.
    const DisplayObject* raw = nullptr;
    b2Body* body = nullptr;
    BodyType type = BodyType::Dynamic;
    bool isSensor = false;
    // Set once the object has been on the stage. A body may be attached before that, and only
    // leaving afterwards ends it.
    bool wasInStage = false;
    bool dead = false;  // removed during a step; destroyed right after it
    Pose lastLocal;     // the object's own values as the world last saw or wrote them
    Pose lastContent;   // where the body was last put or found, content units
    // The same in Box2D's single precision: an unchanged component keeps its exact value,
    // so a body that falls straight down keeps its x to the last digit.
    b2Vec2 lastPos{0, 0};
    float lastAngle = 0;
    // Call after the body has been created, moved or stepped: it reads back the rounded values
    // that pullObjects() later compares against.
    void placed(const Pose& c, b2Body* b) {
        lastContent = c;
        lastPos = b->GetPosition();
        lastAngle = b->GetAngle();
    }
};

// Box2D calls this in the middle of a step, when bodies can be neither made nor destroyed, so it
// only queues; deliver() does the counting and reporting.
struct PhysicsWorld::Contacts : b2ContactListener {
    struct Touch {
        std::uint64_t a, b;
        bool began;
    };
    std::vector<Touch> queue;
    // The smaller id comes first in the key. Two bodies made of several pieces can have several
    // touching shapes at once.
    std::map<std::pair<std::uint64_t, std::uint64_t>, int> counts;  // touching shapes per body pair
    // Set while destroy() runs, because Box2D reports the end of each contact of a body it
    // destroys.
    bool muted = false;

    static std::uint64_t idOf(b2Fixture* f) {
        return reinterpret_cast<PhysicsWorld::Body*>(f->GetBody()->GetUserData().pointer)->id;
    }
    void BeginContact(b2Contact* c) override {
        if (!muted) queue.push_back({idOf(c->GetFixtureA()), idOf(c->GetFixtureB()), true});
    }
    void EndContact(b2Contact* c) override {
        if (!muted) queue.push_back({idOf(c->GetFixtureA()), idOf(c->GetFixtureB()), false});
    }
    void forget(std::uint64_t id) {
        std::erase_if(counts, [id](const auto& kv) { return kv.first.first == id || kv.first.second == id; });
    }
};

PhysicsWorld::PhysicsWorld(Engine& engine)
    : engine_(engine),
      world_(std::make_unique<b2World>(b2Vec2(0.0f, 9.8f))),
      contacts_(std::make_unique<Contacts>()) {
    // Box2D does not wake sleeping bodies when gravity changes; with sleep off, a resting body
    // responds to setGravity() at once.
    world_->SetAllowSleeping(false);
    world_->SetContactListener(contacts_.get());
}

// The engine owns the world and outlives nothing of it: no engine calls from here.
PhysicsWorld::~PhysicsWorld() {
    // contacts_ is declared after world_ and so is destroyed before it; this keeps the world from
    // holding a pointer to a dead listener.
    world_->SetContactListener(nullptr);
}

void PhysicsWorld::start() {
    running_ = true;
    updateHook();
}

void PhysicsWorld::pause() {
    running_ = false;
    updateHook();
}

void PhysicsWorld::setGravity(double gx, double gy) {
    // Refused rather than clamped as positions are, so the previous gravity stays in force.
    if (!std::isfinite(gx) || !std::isfinite(gy) || std::abs(gx) > kFarOff || std::abs(gy) > kFarOff) {
        logLine("physics: gravity must be two numbers within a million m/s^2");
        return;
    }
    world_->SetGravity(b2Vec2(static_cast<float>(gx), static_cast<float>(gy)));
}

Point PhysicsWorld::gravity() const {
    const b2Vec2 g = world_->GetGravity();
    return {g.x, g.y};
}

void PhysicsWorld::setScale(double s) {
    // Written as !(s > 0) so that NaN fails too; every conversion to metres divides by this value.
    if (!(s > 0) || !std::isfinite(s)) {
        logLine("physics: scale must be a positive number of content units per metre");
        return;
    }
    scale_ = s;
}

bool PhysicsWorld::setDrawMode(const std::string& mode) {
    if (mode != "normal" && mode != "hybrid" && mode != "debug") {
        logLine("physics: unknown draw mode \"" + mode + "\" (normal, hybrid or debug)");
        return false;
    }
    drawMode_ = mode;
    return true;
}

PhysicsWorld::Body* PhysicsWorld::find(const DisplayObject* obj) const {
    if (!obj) return nullptr;
    for (const auto& b : bodies_) {
        // A body detached during a step counts as gone at once, although its b2Body lives until
        // the step is over.
        if (b->raw != obj || b->dead) continue;
        auto o = b->object.lock();
        if (o && o.get() == obj) return b.get();
    }
    return nullptr;
}

bool PhysicsWorld::hasBody(const DisplayObject* obj) const {
    return find(obj) != nullptr;
}

std::size_t PhysicsWorld::bodyCount() const {
    return static_cast<std::size_t>(std::count_if(
        bodies_.begin(), bodies_.end(), [](const auto& b) { return !b->dead && !b->object.expired(); }));
}

bool PhysicsWorld::attachBody(const std::shared_ptr<DisplayObject>& obj, const BodyOptions& o) {
    if (!obj) {
        logLine("physics: attachBody needs an object");
        return false;
    }
    if (stepping_) {
        logLine("physics: bodies cannot be added during a step");
        return false;
    }
    // Keeps it to one body per object. Listeners are stored apart from bodies, so this does not
    // lose them.
    detachBody(obj.get());
    pruneGone();

    auto rec = std::make_unique<Body>();
    // Ids are not reused, so a queued contact of the old body cannot be taken for one of its
    // replacement.
    rec->id = nextId_++;
    rec->object = obj;
    rec->raw = obj.get();
    rec->type = o.type;
    rec->isSensor = o.isSensor;
    rec->wasInStage = obj->inStage();
    rec->lastLocal = {obj->x, obj->y, obj->rotation};
    rec->lastContent = contentPose(*obj);

    b2BodyDef def;
    def.type = o.type == BodyType::Dynamic ? b2_dynamicBody : b2_staticBody;
    def.position.Set(metres(rec->lastContent.x, scale_), metres(rec->lastContent.y, scale_));
    def.angle = radians(rec->lastContent.rotation);
    def.allowSleep = false;
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(rec.get());
    rec->body = world_->CreateBody(&def);
    rec->placed(rec->lastContent, rec->body);

    b2FixtureDef fix;
    fix.density = static_cast<float>(o.density);
    fix.friction = static_cast<float>(o.friction);
    fix.restitution = static_cast<float>(o.bounce);
    fix.isSensor = o.isSensor;

    // Shapes in metres, in the body's frame: the object's own units scaled like the object.
    const Point ps = parentScale(*obj);
    // Box2D bodies have no scale, so it is built into the shapes here, and later scaling does not
    // reach them. With scaleX 2, a parent scale of 1.5 and 60 units per metre, x = 40 becomes 120
    // units, or 2 m.
    const double kx = obj->scaleX * ps.x, ky = obj->scaleY * ps.y;
    auto toMetres = [&](Point p) { return b2Vec2(metres(p.x * kx, scale_), metres(p.y * ky, scale_)); };
    const Bounds box = obj->localBounds();
    std::size_t made = 0;
    std::vector<b2Vec2> piece;

    if (o.shape == ShapeKind::Line) {
        std::vector<Point> pts = o.line;
        if (pts.empty())
            if (auto* line = dynamic_cast<const Line*>(obj.get())) pts = line->points;
        // Each pair of neighbouring points makes its own edge fixture; the last point is not
        // joined to the first. Segments shorter than Box2D's slop are left out.
        for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
            const b2Vec2 a = toMetres(pts[i]), b = toMetres(pts[i + 1]);
            if (b2Distance(a, b) < b2_linearSlop) continue;
            b2EdgeShape edge;
            edge.SetTwoSided(a, b);
            // A pointer to a local is enough, since CreateFixture copies the shape.
            fix.shape = &edge;
            rec->body->CreateFixture(&fix);
            ++made;
        }
        if (!made)
            logLine("physics: a line body needs two points apart (" + obj->name + "); using its rectangle");
    } else if (o.shape == ShapeKind::Outline) {
        if (!o.outline.empty() && o.outline.imageWidth > 0 && o.outline.imageHeight > 0) {
            // Outline points count from the image's centre, so they are scaled and then set around
            // the box's centre. A 200 pixel wide image on a box 50 wide has fx = 0.25, which puts
            // x = -40 at cx - 10.
            const double fx = box.width() / o.outline.imageWidth, fy = box.height() / o.outline.imageHeight;
            const double cx = (box.xMin + box.xMax) / 2, cy = (box.yMin + box.yMax) / 2;
            for (const auto& poly : o.outline.pieces) {
                std::vector<b2Vec2> raw;
                for (const auto& p : poly) raw.push_back(toMetres({cx + p.x * fx, cy + p.y * fy}));
                // One bad piece costs only itself; the rectangle steps in when no piece is left.
                if (!usablePiece(raw, piece)) continue;
                b2PolygonShape shape;
                shape.Set(piece.data(), static_cast<int32>(piece.size()));
                fix.shape = &shape;
                rec->body->CreateFixture(&fix);
                ++made;
            }
        }
        if (!made) logOnce("physics: no usable outline for " + obj->name + "; using its rectangle");
    }
    if (!made) {
        // The object's box, never thinner than Box2D can hold.
        const double minSide = 3 * b2_linearSlop;
        b2Vec2 lo = toMetres({box.xMin, box.yMin}), hi = toMetres({box.xMax, box.yMax});
        // A negative scale swaps lo and hi, hence the absolute difference. The centre passed below
        // is that of the box, which need not be the object's origin.
        const float hx = static_cast<float>(std::max(std::abs(hi.x - lo.x), static_cast<float>(minSide)) / 2);
        const float hy = static_cast<float>(std::max(std::abs(hi.y - lo.y), static_cast<float>(minSide)) / 2);
        b2PolygonShape shape;
        shape.SetAsBox(hx, hy, b2Vec2((lo.x + hi.x) / 2, (lo.y + hi.y) / 2), 0);
        fix.shape = &shape;
        rec->body->CreateFixture(&fix);
    }
    bodies_.push_back(std::move(rec));
    updateHook();
    return true;
}

// Frees the record and shifts later ones down, so references to it and higher indices are void
// afterwards. Not to be called during a step.
void PhysicsWorld::destroy(std::size_t index) {
    Body& b = *bodies_[index];
    contacts_->muted = true;
    world_->DestroyBody(b.body);
    contacts_->muted = false;
    contacts_->forget(b.id);
    bodies_.erase(bodies_.begin() + static_cast<std::ptrdiff_t>(index));
}

bool PhysicsWorld::detachBody(const DisplayObject* obj) {
    Body* b = find(obj);
    if (!b) return false;
    if (stepping_) {
        // Box2D cannot destroy bodies while stepping; the mark hides the body until pruneGone()
        // destroys it.
        b->dead = true;
        return true;
    }
    for (std::size_t i = 0; i < bodies_.size(); ++i)
        if (bodies_[i].get() == b) {
            destroy(i);
            break;
        }
    updateHook();
    return true;
}

void PhysicsWorld::pruneGone() {
    // Runs from the end so that erasing an entry does not move those still to be looked at.
    for (std::size_t i = bodies_.size(); i-- > 0;) {
        Body& b = *bodies_[i];
        auto o = b.object.lock();
        bool gone = b.dead || !o || o->isRemoved();
        if (!gone) {
            const bool in = o->inStage();
            if (b.wasInStage && !in) gone = true;
            b.wasInStage = b.wasInStage || in;
        }
        if (gone) destroy(i);
    }
    std::erase_if(listeners_, [](const auto& l) { return l.first.expired(); });
}

void PhysicsWorld::updateHook() {
    // hook_ is 0 when no hook is held. start() on an empty world adds none; the first attachBody()
    // does.
    const bool want = running_ && !bodies_.empty();
    if (want && !hook_) {
        hook_ = engine_.addStepHook([this](double) {
            if (running_) step();
        });
    } else if (!want && hook_) {
        engine_.removeStepHook(hook_);
        hook_ = 0;
    }
}

bool PhysicsWorld::setVelocity(const DisplayObject* obj, double vx, double vy) {
    Body* b = find(obj);
    if (!b) return false;
    // True means a body was found; Box2D leaves static ones at rest. The speed passes through the
    // same limit as positions.
    b->body->SetLinearVelocity(b2Vec2(metres(vx, scale_), metres(vy, scale_)));
    return true;
}

Point PhysicsWorld::velocity(const DisplayObject* obj) const {
    Body* b = find(obj);
    if (!b) return {0, 0};
    const b2Vec2 v = b->body->GetLinearVelocity();
    return {v.x * scale_, v.y * scale_};
}

void PhysicsWorld::setCollisionListener(const std::shared_ptr<DisplayObject>& obj,
                                        CollisionListener listener) {
    if (!obj) return;
    // Replaces the object's earlier listener and clears those of freed objects on the way. No body
    // is needed.
    std::erase_if(listeners_, [&](const auto& l) { return l.first.expired() || l.first.lock() == obj; });
    if (listener) listeners_.emplace_back(obj, std::move(listener));
}

void PhysicsWorld::pushObjects() {
    for (auto& b : bodies_) {
        auto o = b->object.lock();
        if (!o) continue;
        const Pose local{o->x, o->y, o->rotation};
        // pullObjects() stores what it writes in lastLocal, so a difference here means that other
        // code moved the object.
        const bool moved =
            local.x != b->lastLocal.x || local.y != b->lastLocal.y || local.rotation != b->lastLocal.rotation;
        b->lastLocal = local;
        const Pose c = contentPose(*o);
        if (b->type == BodyType::Static) {
            // Static bodies also follow their groups (a shaking or scrolling layer).
            if (c.x == b->lastContent.x && c.y == b->lastContent.y && c.rotation == b->lastContent.rotation)
                continue;
        } else if (!moved) {
            // A dynamic body whose group alone moved stays where it is in the world; pullObjects()
            // then recomputes the object's local values to match.
            continue;
        }
        // Changes only the pose: a dynamic body keeps its velocity when its object is moved.
        b->body->SetTransform(b2Vec2(metres(c.x, scale_), metres(c.y, scale_)), radians(c.rotation));
        b->placed(c, b->body);
    }
}

void PhysicsWorld::pullObjects() {
    for (auto& b : bodies_) {
        if (b->type != BodyType::Dynamic) continue;
        auto o = b->object.lock();
        if (!o) continue;
        const b2Vec2 p = b->body->GetPosition();
        const float angle = b->body->GetAngle();
        // The exact comparison is intended: an equal float means Box2D left that component alone,
        // so the stored double is used instead of a rounded round trip through metres. x, y and
        // angle are judged separately.
        Pose c{p.x == b->lastPos.x ? b->lastContent.x : p.x * scale_,
               p.y == b->lastPos.y ? b->lastContent.y : p.y * scale_,
               angle == b->lastAngle ? b->lastContent.rotation : angle * kDegrees};
        double parentRotation = 0;
        Point local{c.x, c.y};
        if (const Group* g = o->parent()) {
            const Affine t = g->screenTransform();
            // Back from screen to the group's own coordinates: in an unscaled, unturned group at x
            // = 100, content x = 130 becomes 30.
            local = t.inverse().apply({c.x, c.y});
            parentRotation = std::atan2(t.b, t.a) * kDegrees;
        }
        o->x = local.x;
        o->y = local.y;
        o->rotation = c.rotation - parentRotation;
        b->lastLocal = {o->x, o->y, o->rotation};
        b->placed(c, b->body);
    }
}

void PhysicsWorld::deliver() {
    // The queue is taken out first because handlers may change the world and so add new contacts
    // while this one is walked.
    auto queue = std::move(contacts_->queue);
    contacts_->queue.clear();
    auto byId = [this](std::uint64_t id) -> Body* {
        for (auto& b : bodies_)
            if (b->id == id && !b->dead) return b.get();
        return nullptr;
    };
    for (const auto& t : queue) {
        Body* a = byId(t.a);
        Body* b = byId(t.b);
        if (!a || !b) continue;  // removed by an earlier handler
        const auto key = std::minmax(t.a, t.b);
        // Counted before the objects are looked up, so the tally stays right when nothing is
        // reported.
        int& n = contacts_->counts[key];
        n += t.began ? 1 : -1;
        // Two shapes that touch and part give n = 1, 2, 1, 0: only the first and last are
        // reported. This is settled before the erase below, which ends the life of n.
        const bool report = t.began ? n == 1 : n == 0;
        if (n <= 0) contacts_->counts.erase(key);
        if (!report) continue;
        auto oa = a->object.lock(), ob = b->object.lock();
        if (!oa || !ob) continue;
        const bool bSensor = b->isSensor, aSensor = a->isSensor;
        auto tell = [&](const std::shared_ptr<DisplayObject>& self,
                        const std::shared_ptr<DisplayObject>& other, bool otherSensor) {
            // A copy, so a handler may replace or remove its own listener while it runs. oa and ob
            // likewise keep both objects alive through both calls.
            CollisionListener fn;
            for (const auto& [w, l] : listeners_)
                if (w.lock() == self) fn = l;
            if (!fn) return;
            CollisionEvent e{t.began ? "began" : "ended", self, other, otherSensor};
            fn(e);
        };
        tell(oa, ob, bSensor);
        // The first handler may have removed the pair.
        if (byId(t.a) && byId(t.b)) tell(ob, oa, aSensor);
    }
}

void PhysicsWorld::step() {
    // The order matters: vanished objects must not take part in the step, and objects the program
    // moved must be in place before it.
    pruneGone();
    pushObjects();
    stepping_ = true;
    world_->Step(kStep, 8, 3);
    stepping_ = false;
    pruneGone();  // bodies removed during the step
    // Comes before deliver() so that handlers see the objects where this step left them, and what
    // they move is picked up by the next step.
    pullObjects();
    deliver();
    // pruneGone() does not touch the hook, so it is released here when the last body has gone.
    updateHook();
}

std::vector<BodyDrawing> PhysicsWorld::bodyDrawings() const {
    std::vector<BodyDrawing> out;
    for (const auto& b : bodies_) {
        if (b->dead || b->object.expired()) continue;
        BodyDrawing d;
        d.object = b->object;
        d.type = b->type;
        d.isSensor = b->isSensor;
        const b2Transform& xf = b->body->GetTransform();
        auto toContent = [&](const b2Vec2& v) {
            // Shapes are stored in metres in the body's frame: turned and moved by the body first,
            // then scaled to content units.
            const b2Vec2 w = b2Mul(xf, v);
            return Point{w.x * scale_, w.y * scale_};
        };
        for (const b2Fixture* f = b->body->GetFixtureList(); f; f = f->GetNext()) {
            Polygon poly;
            if (f->GetType() == b2Shape::e_polygon) {
                const auto* s = static_cast<const b2PolygonShape*>(f->GetShape());
                for (int i = 0; i < s->m_count; ++i) poly.push_back(toContent(s->m_vertices[i]));
                d.polygons.push_back(std::move(poly));
            } else if (f->GetType() == b2Shape::e_edge) {
                const auto* s = static_cast<const b2EdgeShape*>(f->GetShape());
                // Each edge becomes a separate two-point line, even when the edges came from one
                // chain.
                d.lines.push_back({toContent(s->m_vertex1), toContent(s->m_vertex2)});
            }
        }
        out.push_back(std::move(d));
    }
    return out;
}

PhysicsWorld& physics() {
    return Engine::get().physics();
}

}  // namespace platform
