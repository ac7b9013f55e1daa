#include "platform/physics/Physics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/GameFixture.h"

namespace {

using namespace platform;

// Writes an RGBA PNG with stored (uncompressed) deflate blocks: enough for test images.
void writePng(const std::string& path, int w, int h, const std::vector<bool>& opaque) {
    auto crc = [](const std::string& s) {
        std::uint32_t c = 0xFFFFFFFFu;
        for (unsigned char ch : s) {
            c ^= ch;
            for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
        }
        return c ^ 0xFFFFFFFFu;
    };
    auto be32 = [](std::uint32_t v) {
        return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                           static_cast<char>(v)};
    };
    auto chunk = [&](const std::string& type, const std::string& data) {
        return be32(static_cast<std::uint32_t>(data.size())) + type + data + be32(crc(type + data));
    };
    std::string raw;
    for (int y = 0; y < h; ++y) {
        raw += '\0';
        for (int x = 0; x < w; ++x) {
            const bool on = opaque[static_cast<std::size_t>(y) * w + x];
            raw += std::string{static_cast<char>(200), static_cast<char>(100), static_cast<char>(50),
                               static_cast<char>(on ? 255 : 0)};
        }
    }
    std::string z = "\x78\x01";
    std::uint32_t a = 1, b = 0;
    for (unsigned char ch : raw) {
        a = (a + ch) % 65521;
        b = (b + a) % 65521;
    }
    for (std::size_t i = 0; i < raw.size() || i == 0; i += 65535) {
        const std::size_t n = std::min<std::size_t>(65535, raw.size() - i);
        z += static_cast<char>(i + n >= raw.size() ? 1 : 0);
        z += std::string{static_cast<char>(n & 0xFF), static_cast<char>(n >> 8), static_cast<char>(~n & 0xFF),
                         static_cast<char>((~n >> 8) & 0xFF)};
        z += raw.substr(i, n);
    }
    z += be32((b << 16) | a);
    const std::string ihdr = be32(w) + be32(h) + std::string{8, 6, 0, 0, 0};
    std::ofstream(path, std::ios::binary) << std::string("\x89PNG\r\n\x1a\n", 8) << chunk("IHDR", ihdr)
                                          << chunk("IDAT", z) << chunk("IEND", "");
}

bool insideConvex(const Polygon& p, Point q) {
    const double s = outline::signedArea(p) > 0 ? 1 : -1;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Point a = p[i], b = p[(i + 1) % p.size()];
        if (s * ((b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x)) < -1e-9) return false;
    }
    return true;
}

double distanceToPolygon(const Polygon& p, Point q) {
    if (insideConvex(p, q)) return 0;
    double best = 1e9;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Point a = p[i], b = p[(i + 1) % p.size()];
        const double dx = b.x - a.x, dy = b.y - a.y;
        const double t = std::clamp(((q.x - a.x) * dx + (q.y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
        best = std::min(best, std::hypot(q.x - a.x - t * dx, q.y - a.y - t * dy));
    }
    return best;
}

class PhysicsTest : public testing_support::GameFixture {
  protected:
    PhysicsWorld& world() { return physics(); }
    std::shared_ptr<Shape> box(double x, double y, double w, double h) {
        return display::makeRect(nullptr, x, y, w, h);
    }
    // Steps the world step by step through the engine (the step hook).
    void runSteps(int n) { advance(n * kStepMs); }
    std::string tmpImage(const std::string& name) { return docs_ + "/" + name; }
};

TEST_F(PhysicsTest, FallingBodyGainsTheSpeedGravityGives) {
    world().start();
    world().setGravity(0, 4);
    auto body = box(100, 50, 20, 20);
    ASSERT_TRUE(world().attachBody(body));
    world().setVelocity(body.get(), 0, -111);
    EXPECT_NEAR(world().velocity(body.get()).y, -111, 1e-3);
    world().setVelocity(body.get(), 0, 0);

    const auto before = engine().stepCount();
    runSteps(60);
    const double steps = static_cast<double>(engine().stepCount() - before);
    // 4 m/s^2 at 60 units per metre: 240 units/s after a second; the object follows its body.
    EXPECT_NEAR(world().velocity(body.get()).y, 4 * steps, 1e-2);
    EXPECT_NEAR(body->y, 50 + 4.0 / 3600 * steps * (steps + 1) / 2 * 60, 0.05);
    EXPECT_DOUBLE_EQ(body->x, 100);

    world().pause();
    const double y = body->y;
    runSteps(10);
    EXPECT_EQ(body->y, y);
}

TEST_F(PhysicsTest, SensorReportsBeganAndEndedWithoutBouncing) {
    world().start();
    world().setGravity(0, 4);
    auto flyer = box(100, 0, 20, 20);
    auto gate = box(100, 60, 200, 10);
    auto floor = box(100, 200, 400, 20);
    world().attachBody(flyer, {.bounce = 0});
    world().attachBody(gate, {.type = BodyType::Static, .isSensor = true});
    world().attachBody(floor, {.type = BodyType::Static, .bounce = 0});  // bounce mixes as the larger
    std::vector<std::string> seen;
    world().setCollisionListener(flyer, [&](const CollisionEvent& e) {
        EXPECT_EQ(e.self, flyer);
        seen.push_back(e.phase +
                       (e.other == gate    ? " gate"
                        : e.other == floor ? " floor"
                                           : " ?") +
                       (e.otherIsSensor ? " sensor" : ""));
        if (e.other == gate) {
            EXPECT_GT(world().velocity(flyer.get()).y, 0);  // still falling
        }
    });
    std::vector<std::string> gateSeen;
    world().setCollisionListener(gate, [&](const CollisionEvent& e) { gateSeen.push_back(e.phase); });

    runSteps(150);
    EXPECT_EQ(seen, (std::vector<std::string>{"began gate sensor", "ended gate sensor", "began floor"}));
    EXPECT_EQ(gateSeen, (std::vector<std::string>{"began", "ended"}));
    // Resting on the solid floor: its top is at 190, so the flyer's centre near 180 (Box2D
    // keeps a skin of about a unit between shapes).
    EXPECT_NEAR(flyer->y, 180, 1.5);
    EXPECT_NEAR(world().velocity(flyer.get()).y, 0, 1.0);
}

TEST_F(PhysicsTest, StaticBodiesFollowTheirObjectsAndGroups) {
    world().start();
    world().setGravity(0, 0);
    auto flyer = box(120, 160, 20, 20);
    auto layer = display::makeGroup(nullptr);
    auto wall = display::makeRect(layer.get(), 300, 160, 20, 200);
    world().attachBody(flyer);
    world().attachBody(wall, {.type = BodyType::Static, .isSensor = true});
    int began = 0;
    world().setCollisionListener(flyer, [&](const CollisionEvent& e) { began += e.phase == "began"; });

    // A wall scrolled by the program meets the flyer where both are drawn.
    for (int i = 0; i < 120 && !began; ++i) {
        wall->x -= 2;
        runSteps(1);
    }
    EXPECT_EQ(began, 1);
    EXPECT_NEAR(wall->x, 140, 3);  // its left edge at the flyer's right edge, 130

    // Moving the group moves the body too; the dynamic body keeps its place on screen.
    layer->y = 100;
    runSteps(2);
    const auto d = world().bodyDrawings();
    ASSERT_EQ(d.size(), 2u);
    for (const auto& b : d)
        if (b.object.lock() == wall) {
            EXPECT_NEAR(b.polygons.at(0).at(0).y + b.polygons[0][2].y, 2 * 260, 0.01);
        }
    EXPECT_DOUBLE_EQ(flyer->y, 160);
}

TEST_F(PhysicsTest, BodiesGoWithTheirObjectsAndHandlersMayRemoveThem) {
    world().start();
    world().setGravity(0, 4);
    auto view = display::makeGroup(nullptr);
    auto flyer = display::makeRect(view.get(), 100, 0, 20, 20);
    auto cookie = display::makeRect(view.get(), 100, 40, 40, 10);
    auto floor = display::makeRect(view.get(), 100, 100, 400, 20);
    world().attachBody(flyer);
    // A cookie made of several pieces still reports one contact.
    Outline twoPieces;
    twoPieces.imageWidth = 40;
    twoPieces.imageHeight = 10;
    twoPieces.pieces = {{{-20, -5}, {0, -5}, {0, 5}, {-20, 5}}, {{0, -5}, {20, -5}, {20, 5}, {0, 5}}};
    world().attachBody(
        cookie,
        {.type = BodyType::Static, .isSensor = true, .shape = ShapeKind::Outline, .outline = twoPieces});
    world().attachBody(floor, {.type = BodyType::Static});
    int cookies = 0;
    world().setCollisionListener(flyer, [&](const CollisionEvent& e) {
        if (e.phase != "began" || e.other != cookie) return;
        ++cookies;
        world().detachBody(e.other.get());
        e.other->detach();
    });
    runSteps(40);
    EXPECT_EQ(cookies, 1);
    EXPECT_FALSE(world().hasBody(cookie.get()));
    EXPECT_EQ(world().bodyCount(), 2u);

    floor->detach();  // removing an object removes its body
    runSteps(1);
    EXPECT_EQ(world().bodyCount(), 1u);
    view->detach();  // a dropped view takes its bodies, though the scene still holds the flyer
    runSteps(1);
    EXPECT_EQ(world().bodyCount(), 0u);
    EXPECT_FALSE(world().hasBody(flyer.get()));
}

TEST_F(PhysicsTest, ShapesDrawModesAndBadInput) {
    auto r = box(100, 50, 20, 10);
    r->rotation = 90;
    world().attachBody(r, {.type = BodyType::Static});
    auto gap = display::makeLine(nullptr, 300, 10, 300, 110);
    world().attachBody(gap, {.type = BodyType::Static, .isSensor = true, .shape = ShapeKind::Line});
    auto d = world().bodyDrawings();
    ASSERT_EQ(d.size(), 2u);
    // Content units: the rectangle turned a quarter, the line from end to end.
    ASSERT_EQ(d[0].polygons.size(), 1u);
    double xMin = 1e9, xMax = -1e9, yMin = 1e9, yMax = -1e9;
    for (auto p : d[0].polygons[0]) {
        xMin = std::min(xMin, p.x), xMax = std::max(xMax, p.x), yMin = std::min(yMin, p.y),
        yMax = std::max(yMax, p.y);
    }
    EXPECT_NEAR(xMin, 95, 1e-3);
    EXPECT_NEAR(xMax, 105, 1e-3);
    EXPECT_NEAR(yMin, 40, 1e-3);
    EXPECT_NEAR(yMax, 60, 1e-3);
    ASSERT_EQ(d[1].lines.size(), 1u);
    EXPECT_NEAR(d[1].lines[0][0].y, 10, 1e-3);
    EXPECT_NEAR(d[1].lines[0][1].y, 110, 1e-3);
    EXPECT_TRUE(d[1].isSensor);

    EXPECT_EQ(world().drawMode(), "normal");
    EXPECT_TRUE(world().setDrawMode("hybrid"));
    EXPECT_FALSE(world().setDrawMode("wireframe"));
    EXPECT_EQ(world().drawMode(), "hybrid");
    EXPECT_FALSE(world().attachBody(nullptr));
    // An outline that could not be traced shapes the body as its rectangle.
    auto c = box(200, 200, 50, 16);
    world().attachBody(c, {.type = BodyType::Static,
                        .shape = ShapeKind::Outline,
                        .outline = traceOutline("images/no_such_image.png", 5)});
    ASSERT_EQ(world().bodyDrawings().back().polygons.size(), 1u);
    EXPECT_EQ(world().bodyDrawings().back().polygons[0].size(), 4u);

    // A fresh engine has a fresh world.
    world().start();
    boot({});
    EXPECT_EQ(world().bodyCount(), 0u);
    EXPECT_FALSE(world().isRunning());
    EXPECT_EQ(world().scale(), 60);
    EXPECT_EQ(world().drawMode(), "normal");
}

TEST_F(PhysicsTest, TracedOutlineCoversTheOpaquePixelsWithinTheCoarseness) {
    // A "U" with a slanted arm and a separate dot: concave, more than one island.
    const int w = 40, h = 30;
    std::vector<bool> px(w * h, false);
    auto set = [&](int x, int y) { px[y * w + x] = true; };
    for (int y = 2; y < 28; ++y)
        for (int x = 2; x < 38; ++x) {
            const bool leftArm = x < 10 + y / 4, rightArm = x >= 30, base = y >= 20;
            if (leftArm || rightArm || base) set(x, y);
        }
    for (int y = 2; y < 5; ++y)
        for (int x = 18; x < 21; ++x) set(x, y);
    writePng(tmpImage("u.png"), w, h, px);
    std::vector<bool> clear(w * h, false);
    writePng(tmpImage("clear.png"), w, h, clear);

    for (double coarseness : {0.0, 2.0, 5.0}) {
        SCOPED_TRACE(coarseness);
        const Outline o = traceOutline(tmpImage("u.png"), coarseness);
        EXPECT_EQ(o.imageWidth, w);
        EXPECT_EQ(o.contours.size(), 2u);
        for (const auto& p : o.pieces) {
            EXPECT_GE(p.size(), 3u);
            EXPECT_LE(p.size(), 8u);
        }
        auto dist = [&](Point q) {
            double best = 1e9;
            for (const auto& p : o.pieces) best = std::min(best, distanceToPolygon(p, q));
            return best;
        };
        // Opaque pixel centres are covered, or lie within the coarseness of the outline;
        // clear pixels far from any opaque one are outside it.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const Point c{x + 0.5 - w / 2.0, y + 0.5 - h / 2.0};
                if (px[y * w + x]) {
                    EXPECT_LE(dist(c), coarseness + 1e-6) << x << "," << y;
                } else {
                    double nearest = 1e9;
                    for (int yy = 0; yy < h; ++yy)
                        for (int xx = 0; xx < w; ++xx)
                            if (px[yy * w + xx]) nearest = std::min(nearest, std::hypot(xx - x, yy - y));
                    if (nearest > coarseness + 1.5) {
                        EXPECT_GT(dist(c), 0) << x << "," << y;
                    }
                }
            }
    }
    EXPECT_TRUE(traceOutline(tmpImage("clear.png"), 5).empty());
    EXPECT_TRUE(traceOutline(tmpImage("missing.png"), 5).empty());

    // Stretched over an object twice the image's size, the pieces become Box2D bodies.
    auto obj = box(240, 160, 2 * w, 2 * h);
    world().attachBody(obj, {.type = BodyType::Static,
                          .shape = ShapeKind::Outline,
                          .outline = traceOutline(tmpImage("u.png"), 2)});
    const auto d = world().bodyDrawings();
    ASSERT_EQ(d.size(), 1u);
    EXPECT_GT(d[0].polygons.size(), 2u);
    for (const auto& p : d[0].polygons)
        for (auto q : p) {
            EXPECT_GE(q.x, 240 - w - 0.01);
            EXPECT_LE(q.x, 240 + w + 0.01);
        }
}

TEST(OutlineGeometry, MaskIslandsHolesAndConvexPieces) {
    // A ring traces as one filled contour; two diagonal pixels as two.
    std::vector<bool> ring(25, true);
    ring[12] = false;
    auto r = outline::traceMask(ring, 5, 5);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_NEAR(outline::signedArea(r[0]), 25, 1e-9);
    EXPECT_EQ(outline::traceMask({true, false, false, true}, 2, 2).size(), 2u);

    // An L cut into convex pieces keeps its area.
    const Polygon l = {{0, 0}, {10, 0}, {10, 2}, {2, 2}, {2, 10}, {0, 10}};
    auto pieces = outline::convexPieces(l);
    double area = 0;
    for (const auto& p : pieces) area += std::abs(outline::signedArea(p));
    EXPECT_NEAR(area, 36, 1e-9);
    EXPECT_EQ(pieces.size(), 2u);
    // A bow tie crosses itself: its hull stands in.
    auto tie = outline::convexPieces({{0, 0}, {10, 10}, {10, 0}, {0, 10}});
    ASSERT_EQ(tie.size(), 1u);
    EXPECT_NEAR(std::abs(outline::signedArea(tie[0])), 100, 1e-9);
}

}  // namespace

// Sizes and places from outside can be anything; Box2D must never see a number it cannot
// hold (it aborts), and the world goes on.
TEST_F(PhysicsTest, NumbersFarOutOfRangeNeverReachTheWorld) {
    world().start();
    const double huge = 1e300, nan = std::nan("");
    auto wall = box(240, -huge, 480, huge);
    ASSERT_TRUE(world().attachBody(wall, {.type = BodyType::Static}));
    auto flyer = box(huge, -huge, 20, 20);
    ASSERT_TRUE(world().attachBody(flyer));
    world().setVelocity(flyer.get(), huge, -huge);
    auto lost = box(nan, nan, nan, 20);
    ASSERT_TRUE(world().attachBody(lost));
    testing::internal::CaptureStderr();
    world().setGravity(nan, huge);
    EXPECT_FALSE(testing::internal::GetCapturedStderr().empty());
    runSteps(30);
    flyer->x = -huge;
    flyer->rotation = huge;
    runSteps(30);
    EXPECT_TRUE(std::isfinite(world().velocity(flyer.get()).x));
    EXPECT_EQ(world().bodyCount(), 3u);
}
