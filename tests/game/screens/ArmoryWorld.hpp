// A World with the data managers of a new player (the data fixture's folder, prefs, assets and spy services)
// and the armory scene opened over them, drawn by a null Graphics (so sprites load). The spy answers the record and its
// saves from the live managers and logs sounds, notes, popups and scene changes. Taps go through the real pointer path:
// a tap on a button is a press and release at its centre on screen, dispatched by the UI as a player's would be.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "engine/audio/Audio.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/Input.hpp"
#include "engine/render/Graphics.hpp"
#include "engine/render/RenderBackend.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/ScrollRect.hpp"
#include "game/content/weapon/WeaponScene.hpp"
#include "game/data/DataWorld.hpp"
#include "game/screens/MainCode_Weapon.hpp"
#include "game/screens/TrackDefense.hpp"
#include "game/screens/TrackSupport.hpp"
#include "game/screens/TrackWeapon.hpp"
#include "support/UiTaps.hpp"

namespace armory_test {

using E = TheEnumManager;

class ArmoryWorld : public data_test::DataWorld {
protected:
    void SetUp() override {
        data_test::DataWorld::SetUp();
        engine::Audio::UseNullBackend();
        engine::Time::SetTimeScale(1);
        engine::Input::SetScreenSize(1920, 1080);
        graphics = std::make_unique<engine::Graphics>(std::make_unique<engine::NullRenderBackend>());
    }
    void TearDown() override {
        data_test::DataWorld::TearDown();  // the World first: its renderers go before the Graphics
        graphics.reset();
    }

    // Wakes the data managers on a new player's record, lets `prepare` change it (as earlier visits would have),
    // then opens the armory and runs its first frame.
    void Open(const std::function<void(ThePlayerData&)>& prepare = {}) {
        Boot();
        if (prepare) prepare(record());
        content::RegisterWeaponContent();
        world->LoadSceneNow("Weapon");
        Step();
        armory = MainCode_Weapon::Instance();
        ASSERT_NE(armory, nullptr);
        services.calls.clear();
        services.sounds.clear();
        services.saves = 0;
    }

    GunData* Gun(E::WEAPON w) const { return weapons->GetWeapon(w); }
    DefenseData* Defense(E::DEFENSE d) const { return weapons->GetDefense(d); }
    SupportData* Support(E::SUPPORT s) const { return weapons->GetSupport(s); }

    // Unlocks and equips a gun in the record, as a player would have before this visit.
    void Equip(E::WEAPON w) {
        GunData* gun = Gun(w);
        gun->DATA().bUnlocked = true;
        gun->DATA().bEquiped = true;
        auto& list = weapons->LIST_EQUIPED_WEAPON;
        if (std::find(list.begin(), list.end(), gun) == list.end()) list.push_back(gun);
    }

    TrackWeapon* Row(E::WEAPON w) const {
        for (TrackWeapon* r : armory->m_MainPanelWeapon.LIST_TRACK)
            if (r->GUN_DATA == Gun(w)) return r;
        return nullptr;
    }
    TrackDefense* Row(E::DEFENSE d) const {
        for (TrackDefense* r : armory->m_MainPanelDefense.LIST_TRACK)
            if (r->DEFENSE_DATA == Defense(d)) return r;
        return nullptr;
    }
    TrackSupport* Row(E::SUPPORT s) const {
        for (TrackSupport* r : armory->m_MainPanelSupport.LIST_TRACK)
            if (r->eSupport == s) return r;
        return nullptr;
    }

    // Scrolls the weapons list with the mouse wheel, as a player would, until the row is in full view.
    void Reveal(const TrackWeapon* row) {
        engine::GameObject& list = armory->m_MainPanelWeapon.m_ScrollRect->gameObject();
        for (int i = 0; i < 40; ++i) {
            engine::Vector2 v[4], r[4];
            engine::RectOf(list).GetCanvasCorners(v);
            engine::RectOf(row->gameObject()).GetCanvasCorners(r);
            if (r[0].y >= v[0].y - 0.5f && r[2].y <= v[2].y + 0.5f) return;
            input->Move(testing_support::ScreenCentre(list));
            input->Wheel(r[0].y < v[0].y ? -1.0f : 1.0f);
            Step();
        }
        ADD_FAILURE() << "the row never came into view";
    }
    void TapRow(const TrackWeapon* row, engine::Button* TrackWeapon::*button) {
        Reveal(row);
        Tap(row->*button);
    }

    // A press and release at the centre of a button on screen, then the frame that dispatches it.
    void Tap(engine::Button* button) {
        ASSERT_NE(button, nullptr);
        input->Press(testing_support::ScreenCentre(button->gameObject()));
        Step();
        input->Release();
        Step();
    }
    // A key pressed in one frame and let go in the next.
    void Key(engine::Key key) {
        input->KeyTap(key);
        Step(2);
    }

    int Count(const std::string& sound) const {
        return static_cast<int>(std::count(services.sounds.begin(), services.sounds.end(), sound));
    }

    MainCode_Weapon* armory = nullptr;
    std::unique_ptr<engine::Graphics> graphics;  // a null one, so that sprites load; pictures install their own
};

}  // namespace armory_test
