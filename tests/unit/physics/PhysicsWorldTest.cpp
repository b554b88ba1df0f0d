// The world as a whole: bouncing with restitution above 1, gravity switched at run time,
// repeatable runs on fixed steps, and a stdout free of the collision library's banner.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "PhysicsTestSupport.h"
#include "engine/physics/PhysicsWorld.h"

using engine::PhysicsBody;
using engine::PhysicsMaterial;
using engine::Vec2;
using physics_test::bodyOf;
using physics_test::World;

namespace {

// A ball of radius 10 dropped from y = 200 onto a floor whose top is at y = 0.
struct Drop {
    World w;
    engine::NodePtr ball;
    Drop(float ballRestitution, float floorRestitution) {
        auto floor = w.add(PhysicsBody::createBox({400, 20}, PhysicsMaterial{1, floorRestitution, 0}), {0, -10});
        bodyOf(floor)->setDynamic(false);
        ball = w.add(PhysicsBody::createCircle(10, PhysicsMaterial{1, ballRestitution, 0}), {0, 210}, {20, 20});
    }
    // Highest point of the ball's centre after its first bounce.
    float peakAfterFirstBounce() {
        bool bounced = false;
        float peak = -1e9f;
        for (int i = 0; i < 600; ++i) {
            w.frames(1);
            float vy = bodyOf(ball)->getVelocity().y;
            if (!bounced && vy > 0) bounced = true;
            if (bounced) {
                peak = std::max(peak, ball->getPositionY());
                if (vy < 0) break;
            }
        }
        return peak;
    }
};

struct BounceCase {
    const char* name;
    float ball, floor;
    bool gains;
};

class Bounce : public ::testing::TestWithParam<BounceCase> {};

TEST_P(Bounce, PeakFollowsTheProductOfRestitutions) {
    const auto& c = GetParam();
    Drop drop(c.ball, c.floor);
    float peak = drop.peakAfterFirstBounce();
    if (c.gains) {
        // Speed x1.5 at impact means about 2.25 times the drop height (190) above the floor.
        EXPECT_GT(peak, 210 + 100);
    } else {
        EXPECT_LT(peak, 210 - 50);
        EXPECT_GT(peak, 10);
    }
}

INSTANTIATE_TEST_SUITE_P(Restitution, Bounce,
                         ::testing::Values(BounceCase{"above_one_gains_height", 1.5f, 1.0f, true},
                                           BounceCase{"ball_and_floor_multiply", 1.6f, 0.2f, false},
                                           BounceCase{"half_loses_height", 0.5f, 1.0f, false}),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST(PhysicsGravity, SwitchedMidRunAndPerBody) {
    World w({0, 0});
    auto ball = w.add(PhysicsBody::createCircle(10), {0, 500}, {20, 20});
    auto floater = w.add(PhysicsBody::createCircle(10), {100, 500}, {20, 20});
    bodyOf(floater)->setGravityEnable(false);
    w.frames(30);
    EXPECT_FLOAT_EQ(ball->getPositionY(), 500);

    w.world().setGravity({0, -980});
    EXPECT_EQ(w.world().getGravity(), (Vec2{0, -980}));
    w.frames(60);
    // Half a second squared times g over two, give or take the step.
    EXPECT_NEAR(ball->getPositionY(), 500 - 490, 15);
    EXPECT_FLOAT_EQ(floater->getPositionY(), 500);

    w.world().setGravity({0, 0});
    float vy = bodyOf(ball)->getVelocity().y;
    w.frames(10);
    EXPECT_FLOAT_EQ(bodyOf(ball)->getVelocity().y, vy);
}

// A small busy world: a stack of boxes, bouncing balls and a spinning bar.
std::vector<Vec2> runBusyWorld(int frames, float frameLength) {
    World w;
    w.add(PhysicsBody::createEdgeBox({600, 400}, PhysicsMaterial{1, 0.8f, 0.4f}, 4), {300, 200}, {600, 400});
    std::vector<engine::NodePtr> nodes;
    for (int i = 0; i < 5; ++i)
        nodes.push_back(w.add(PhysicsBody::createBox({30, 30}, PhysicsMaterial{1, 0.2f, 0.6f}), {200, 20 + 31.0f * i}, {30, 30}));
    for (int i = 0; i < 4; ++i) {
        auto ball = w.add(PhysicsBody::createCircle(8, PhysicsMaterial{0.5f, 1.1f, 0.3f}), {350 + 40.0f * i, 300}, {16, 16});
        bodyOf(ball)->setVelocity({-120.0f * i, 50});
        nodes.push_back(ball);
    }
    auto bar = w.add(PhysicsBody::createBox({120, 10}), {450, 100}, {120, 10});
    bodyOf(bar)->setAngularVelocity(3);
    nodes.push_back(bar);
    int steps = int(std::lround(frames * (1.0f / 60.0f) / frameLength));
    for (int i = 0; i < steps; ++i) w.scene->stepWorld(frameLength);
    std::vector<Vec2> out;
    for (auto& n : nodes) out.push_back(n->getPosition() + Vec2{n->getRotation(), 0});
    return out;
}

TEST(PhysicsDeterminism, SameInputsGiveTheSamePositions) {
    auto first = runBusyWorld(240, 1.0f / 60.0f);
    auto second = runBusyWorld(240, 1.0f / 60.0f);
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], second[i]) << "node " << i;
    // Something did move, so the comparison means something.
    EXPECT_NE(first.back(), (Vec2{450, 100}));
}

TEST(PhysicsDeterminism, FrameLengthDoesNotChangeTheFixedSteps) {
    auto byFrames = runBusyWorld(120, 1.0f / 60.0f);
    auto bySteps = runBusyWorld(120, 1.0f / 120.0f);
    for (size_t i = 0; i < byFrames.size(); ++i) EXPECT_EQ(byFrames[i], bySteps[i]) << "node " << i;
}

TEST(PhysicsStepping, AccumulatesPartialFramesIntoFixedSteps) {
    World w;
    auto& world = w.world();
    w.frames(3);
    EXPECT_EQ(world.getStepCount(), 6u);  // 1/60 s frames, 1/120 s steps
    for (int i = 0; i < 3; ++i) world.step(1.0f / 480);
    EXPECT_EQ(world.getStepCount(), 6u);
    world.step(1.0f / 480);
    EXPECT_EQ(world.getStepCount(), 7u);
    world.step(-1);
    world.step(std::nanf(""));
    EXPECT_EQ(world.getStepCount(), 7u);
    // A stall is not caught up in one call.
    world.step(5);
    EXPECT_LE(world.getStepCount(), 7u + 12u);
}

TEST(PhysicsOutput, FirstWorldOfAProcessLeavesStdoutEmpty) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process: its first space
    EXPECT_EXIT(
        {
            auto file = std::filesystem::temp_directory_path() / ("physics-stdout-" + std::to_string(::getpid()));
            std::fflush(stdout);
            int saved = ::dup(1);
            std::FILE* f = std::fopen(file.c_str(), "w");
            ::dup2(::fileno(f), 1);
            auto world = engine::PhysicsWorld::create();
            auto second = engine::PhysicsWorld::create();
            std::fflush(stdout);
            ::dup2(saved, 1);
            std::fclose(f);
            auto size = std::filesystem::file_size(file);
            std::filesystem::remove(file);
            std::exit(size == 0 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
