// A fresh World per test, stepped by hand at a fixed frame time, with scripted input.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"

namespace testing_support {

class WorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        world = std::make_unique<engine::World>();
        auto in = std::make_unique<engine::ScriptedInput>();
        input = in.get();
        engine::Input::SetSource(std::move(in));
    }
    void TearDown() override {
        world.reset();
        engine::Input::SetSource(nullptr);
    }
    // Replaces the World with a fresh one: the old one goes first, since only one World may exist at a time.
    engine::World& NewWorld() {
        world.reset();
        world = std::make_unique<engine::World>();
        return *world;
    }
    void Step(int frames = 1, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < frames; ++i)
            world->RunFrame(dt);
    }
    // Steps until `seconds` of unscaled time have passed.
    void StepSeconds(float seconds, float dt = 1.0f / 60.0f) { Step(static_cast<int>(std::lround(seconds / dt)), dt); }
    // Steps frames until `done` holds, letting real time pass between them for work outside the World (a
    // network exchange, a keyring call); false when it still does not hold after 20 s of real time.
    template <class F>
    bool StepUntil(F done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    std::vector<std::string> log;  // outlives the World, so OnDestroy at tear-down may still write
    std::unique_ptr<engine::World> world;
    engine::ScriptedInput* input = nullptr;
};

// Records lifecycle calls as "name:Event" strings into a shared log.
class Recorder : public engine::Component {
public:
    Recorder(std::vector<std::string>* log, std::string name) : _log(log), _name(std::move(name)) {}
    void Awake() override { Add("Awake"); }
    void OnEnable() override { Add("OnEnable"); }
    void Start() override { Add("Start"); }
    void Update() override {
        ++updates;
        if (logUpdates) Add("Update");
    }
    void FixedUpdate() override { ++fixedUpdates; }
    void OnDisable() override { Add("OnDisable"); }
    void OnDestroy() override { Add("OnDestroy"); }
    int updates = 0;
    int fixedUpdates = 0;
    bool logUpdates = false;

private:
    void Add(const char* what) { _log->push_back(_name + ":" + what); }
    std::vector<std::string>* _log;
    std::string _name;
};

}  // namespace testing_support
