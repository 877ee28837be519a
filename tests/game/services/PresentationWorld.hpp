// A World for the scene, popup, sound and music managers: the data fixture's temporary data folder, prefs and
// assets, the live services (over the data fixture's spy), the null sound backend, a recording URL opener, and
// spies on the popup and scene events.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/audio/Audio.hpp"
#include "engine/audio/NullAudioBackend.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/render/Camera.hpp"
#include "game/content/menu/MenuScene.hpp"
#include "game/content/shared/PersistentManagers.hpp"
#include "game/content/startup/LiveServices.hpp"
#include "game/core/TheEventManager.hpp"
#include "game/data/DataWorld.hpp"
#include "game/services/TheUiManager.hpp"

namespace presentation_test {

struct PopupSpy {
    std::vector<std::string> events;  // "show:note", "hide:pause", "scene"
    void OnShow(TheUiManager::POP_UP p) { events.push_back("show:" + std::string(TheEnumManager::ToName(p))); }
    void OnHide(TheUiManager::POP_UP p) { events.push_back("hide:" + std::string(TheEnumManager::ToName(p))); }
    void OnScene() { events.push_back("scene"); }
    PopupSpy() {
        TheEventManager::OnShowPopup.Subscribe(this, &PopupSpy::OnShow);
        TheEventManager::OnHidePopup.Subscribe(this, &PopupSpy::OnHide);
        TheEventManager::OnStartNewScene.Subscribe(this, &PopupSpy::OnScene);
    }
    ~PopupSpy() {
        TheEventManager::OnShowPopup.Unsubscribe(this, &PopupSpy::OnShow);
        TheEventManager::OnHidePopup.Unsubscribe(this, &PopupSpy::OnHide);
        TheEventManager::OnStartNewScene.Unsubscribe(this, &PopupSpy::OnScene);
    }
};

class PresentationWorld : public data_test::DataWorld {
protected:
    void SetUp() override {
        data_test::DataWorld::SetUp();
        engine::Audio::UseNullBackend();
        engine::Time::SetTimeScale(1);
        engine::Platform::SetUrlOpenerForTests([this](std::string_view url) {
            opened.emplace_back(url);
            return true;
        });
    }
    void TearDown() override {
        data_test::DataWorld::TearDown();
        engine::Platform::SetUrlOpenerForTests({});
        engine::Time::SetTimeScale(1);
    }

    // The presentation content and its persistent managers, woken and stepped once, with stand-in "Gameplay" and
    // "LevelSelection" scenes of one camera each that count their builds in `builds`. Sets `ui`.
    void StartManagersWithStandInScenes() {
        content::RegisterMenuContent();
        for (const char* name : {"Gameplay", "LevelSelection"}) {
            engine::World::RegisterScene(name, [this, name](engine::World& w) {
                ++builds[name];
                auto* cam = w.CreateObject("Main Camera");
                cam->SetTag("MainCamera");
                cam->AddComponent<engine::Camera>();
            });
        }
        engine::Input::SetScreenSize(1920, 1080);
        world->BeginBuild();
        content::BuildPersistentManagers(*world);
        world->EndBuild();
        Step();
        ui = TheUiManager::Instance();
    }

    engine::NullAudioBackend& audio() { return *engine::Audio::null(); }
    // Effects played since the last call, by name.
    std::vector<std::string> Sounds() {
        std::vector<std::string> out;
        for (const auto& p : audio().history())
            if (p.clip.starts_with("Sounds/")) out.emplace_back(p.clip.substr(7));
        audio().ClearHistory();
        return out;
    }

    // How many live objects of the running scenes have this name.
    int CountNamed(const std::string& name) const {
        int n = 0;
        std::vector<engine::Transform*> stack(world->RootTransforms().begin(), world->RootTransforms().end());
        while (!stack.empty()) {
            engine::Transform* t = stack.back();
            stack.pop_back();
            if (!t->gameObject().destroyed() && t->gameObject().name() == name) ++n;
            for (engine::Transform* c : t->children())
                stack.push_back(c);
        }
        return n;
    }

    content::ScopedLiveServices live;  // the managers these tests build answer the game's calls
    std::vector<std::string> opened;
    PopupSpy spy;
    TheUiManager* ui = nullptr;
    std::map<std::string, int> builds;
};

}  // namespace presentation_test
