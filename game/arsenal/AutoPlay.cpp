#include "game/arsenal/AutoPlay.hpp"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/input/SdlInput.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/Canvas.hpp"
#include "game/arsenal/HandOfWeapon.hpp"
#include "game/arsenal/NeighbourGrid.hpp"
#include "game/arsenal/Soldier.hpp"
#include "game/arsenal/TheSupportManager.hpp"
#include "game/core/GameServices.hpp"
#include "game/data/GunData.hpp"
#include "game/data/SupportData.hpp"
#include "game/data/TheDataManager.hpp"
#include "game/data/TheWeaponManager.hpp"
#include "game/level/MainCode_Gameplay.hpp"
#include "game/level/TheLevel.hpp"
#include "game/level/TheZombieManager.hpp"
#include "game/level/Zombie.hpp"
#include "game/level/ZombieData.hpp"

using engine::Vector2;
using GS = MainCode_Gameplay::GAME_STATUS;

// --- drivers ------------------------------------------------------------------------------------------------

namespace {

// The reward popup's take button, found as a player finds it: on the popup canvas, in the reward popup's panel.
engine::GameObject* RewardTakeButton() {
    engine::GameObject* canvas = engine::FindObject("PopupCanvas");
    engine::Transform* button = canvas ? canvas->transform().Find("reward/Panel/buReceive") : nullptr;
    return button ? &button->gameObject() : nullptr;
}

// Synthesised mouse and key events handed to the app's SDL input, exactly as the window would deliver them.
class SdlDriver final : public AutoPlayDriver {
public:
    explicit SdlDriver(engine::SdlInput& in) : _in(in) {}
    void Press(Vector2 p) override { Button(SDL_MOUSEBUTTONDOWN, p); }
    void Release(Vector2 p) override { Button(SDL_MOUSEBUTTONUP, p); }
    void Move(Vector2 p) override {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.which = 0;
        e.motion.x = static_cast<int>(p.x);
        e.motion.y = static_cast<int>(p.y);
        _in.HandleEvent(e);
    }
    void KeyTap(engine::Key k) override {
        for (Uint32 type : {Uint32{SDL_KEYDOWN}, Uint32{SDL_KEYUP}}) {
            SDL_Event e{};
            e.type = type;
            e.key.keysym.scancode = static_cast<SDL_Scancode>(static_cast<int>(k));
            e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
            _in.HandleEvent(e);
        }
    }

private:
    void Button(Uint32 type, Vector2 p) {
        SDL_Event e{};
        e.type = type;
        e.button.which = 0;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = static_cast<int>(p.x);
        e.button.y = static_cast<int>(p.y);
        _in.HandleEvent(e);
    }
    engine::SdlInput& _in;
};

class ScriptDriver final : public AutoPlayDriver {
public:
    explicit ScriptDriver(engine::ScriptedInput& in) : _in(in) {}
    void Press(Vector2 p) override { _in.Press(p); }
    void Move(Vector2 p) override { _in.Move(p); }
    void Release(Vector2 p) override { _in.Release(p); }
    void KeyTap(engine::Key k) override { _in.KeyTap(k); }

private:
    engine::ScriptedInput& _in;
};


// How urgent a zombie is: the harm it does per second, weighed by how soon it starts. A walker starts when it
// reaches the wall, so one close to it comes first; a flyer or a boss shoots from wherever it is, so it counts
// from the moment it is on screen (left alone, a swarm of flyers wears the wall down while the gun kills walkers).
float Danger(const Zombie& z) {
    constexpr float kWallX = -2.6f;
    const Vector2 p = z.CenterPosition();
    const ZombieData* d = z.DATA;
    if (!d) return -p.x;
    const float harm = d->fDamage / std::max(0.5f, d->fReloadAttackTime);
    // Flyers and bosses shoot from where they hover or stand: a shot every few seconds rather than a strike every
    // reload time, but from the start.
    if (d->bIsFlying || z.IsBoss()) return harm * 0.5f;
    const float speed = std::max(0.1f, z.fCURRENT_SPEED());
    const float secondsToWall = std::max(0.0f, p.x - kWallX) / speed;
    return harm / (1.0f + secondsToWall);
}

// A gun's worth for the bot: damage per second kept up through its magazine and reload (the bot taps, so a shot
// leaves as soon as one is chambered), with every pellet counted, times the width of its hit: a bullet hurts
// every zombie within its radius, and the crowds are thick.
float Worth(const GunData& g) {
    const float interval = std::max(0.05f, g.fTimeloadOrBullet);
    const float magazine = static_cast<float>(std::max(1, g.iAmmoInMagazine));
    const float shotsPerSecond = magazine / (magazine * interval + HandOfWeapon::kReloadSeconds);
    const float perShot = static_cast<float>(g.GetDamage(g.m_data->eLevel) * std::max(1, g.iBulletInEachGroup));
    return perShot * shotsPerSecond * (0.5f + g.fRangeOfBullet);
}

bool HasAmmo(const GunData& g) {
    return g.m_data->bIsInfiniteAmmo || g.m_data->bIsDefaultGun || g.m_data->iCurrentAmmo > 0;
}

}  // namespace

std::unique_ptr<AutoPlayDriver> AutoPlayDriver::ForCurrentSource() {
    engine::InputSource* source = engine::Input::source();
    if (auto* sdl = dynamic_cast<engine::SdlInput*>(source)) return std::make_unique<SdlDriver>(*sdl);
    if (auto* script = dynamic_cast<engine::ScriptedInput*>(source)) return std::make_unique<ScriptDriver>(*script);
    return nullptr;
}

// --- the bot ------------------------------------------------------------------------------------------------

void AutoPlay::Start() {
    _driver = AutoPlayDriver::ForCurrentSource();
    if (TheDataManager* data = TheDataManager::Instance()) _gemsAtStart = data->thisPlayerData.iGem;
}

const std::vector<AutoPlay::Seen>& AutoPlay::Field() {
    if (_fieldFrame == engine::Time::frameCount()) return _field;
    _fieldFrame = engine::Time::frameCount();
    _field.clear();
    _centers.clear();
    TheZombieManager* zm = TheZombieManager::Instance();
    if (!zm) return _field;
    for (auto& unit : zm->LIST_POOL_OF_ZOMBIE)
        for (Zombie* z : unit.LIST)
            if (z && z->gameObject().activeInHierarchy() && z->ALIVE) _field.push_back({z, z->CenterPosition()});
    // The boss is made from its own template, outside the pools.
    if (TheLevel* level = TheLevel::Instance())
        if (Zombie* boss = level->boss(); boss && boss->gameObject().activeInHierarchy() && boss->ALIVE)
            _field.push_back({boss, boss->CenterPosition()});
    for (const Seen& seen : _field)
        _centers.push_back(seen.center);
    return _field;
}

Vector2 AutoPlay::ScreenOfWorld(Vector2 world) const {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return world;
    const engine::Vector3 s = cam->WorldToScreenPoint({world.x, world.y, 0});
    return {s.x, s.y};
}

void AutoPlay::Tap(engine::GameObject* widget) {
    if (!widget || !_driver) return;
    engine::Canvas* canvas = widget->GetComponentInParent<engine::Canvas>();
    if (!canvas) return;
    canvas->UpdatePlacement();
    const float k = engine::Canvas::kUnitsPerWorldUnit;
    const engine::Vector3 local = widget->transform().position() - canvas->gameObject().transform().position();
    const engine::Vector3 scale = canvas->gameObject().transform().lossyScale();
    // The canvas object carries the 1/100 scale; undo it to get canvas units.
    const Vector2 units{local.x / (scale.x != 0 ? scale.x : 1.0f / k), local.y / (scale.y != 0 ? scale.y : 1.0f / k)};
    const Vector2 p = canvas->CanvasToScreen(units);
    if (_holding) {
        _driver->Release(p);
        _holding = false;
        return;  // a fresh press next frame
    }
    PressAndLetGo(p);
}

// A tap is a press in one frame and its release in the next, as a finger gives it.
void AutoPlay::PressAndLetGo(Vector2 screen) {
    _driver->Press(screen);
    _pendingRelease = true;
    _releaseAt = screen;
}

void AutoPlay::Update() {
    if (_finished || !_driver) return;
    _gameTime += engine::Time::deltaTime();
    _realTime += engine::Time::unscaledDeltaTime();
    if (_pendingRelease) {
        _driver->Release(_releaseAt);
        _pendingRelease = false;
        return;
    }
    if (_realTime >= timeLimit) {
        Finish(Result::timeout);
        return;
    }
    MainCode_Gameplay* g = MainCode_Gameplay::Instance();
    if (!g) return;
    if (g->eGameStatus == GS::playing) {
        _sawPlaying = true;
        Play();
        return;
    }
    if (!_sawPlaying) return;  // still loading
    if (_holding) {
        _driver->Release(ScreenOfWorld({4, 0}));
        _holding = false;
    }
    EndOfLevel();
}

void AutoPlay::Play() {
    _supportCooldown -= engine::Time::deltaTime();
    _switchCooldown -= engine::Time::deltaTime();
    if (_waitFrames > 0) {
        --_waitFrames;
        return;
    }
    if (ThrowSupport()) return;
    if (ManageGuns()) return;
    AimAndFire();
}

void AutoPlay::AimAndFire() {
    Vector2 target;
    bool have = false;
    TheLevel* level = TheLevel::Instance();
    if (!level || level->iCurrentWave < 0) {
        // Nothing walks before the start target is struck.
        if (engine::GameObject* start = engine::FindObject("StartLevel"); start && start->activeInHierarchy()) {
            target = Vector2(start->transform().position()) + Vector2{0, 0.45f};
            have = true;
        }
    }
    if (!have) {
        const Seen* best = nullptr;
        float bestDanger = 0;
        for (const Seen& s : Field()) {
            if (s.center.x > 9.4f || s.center.x < HandOfWeapon::kLeftLimitOfAim) continue;  // not yet on screen
            const float danger = Danger(*s.zombie);
            if (!best || danger > bestDanger) {
                best = &s;
                bestDanger = danger;
            }
        }
        if (best) {
            target = best->center;
            have = true;
        }
    }
    if (!have) {
        if (_holding) {
            _driver->Release(ScreenOfWorld({4, 0}));
            _holding = false;
        }
        return;
    }
    // Taps, as a quick player does: a fresh press fires as soon as a bullet is chambered, while a held trigger
    // waits a second chambering time between shots.
    const Vector2 screen = ScreenOfWorld(target);
    if (!_holding) {
        _driver->Press(screen);
        _holding = true;
    } else {
        _driver->Release(screen);
        _holding = false;
    }
}

bool AutoPlay::ManageGuns() {
    Soldier* soldier = Soldier::Instance();
    TheWeaponManager* weapons = TheWeaponManager::Instance();
    if (!soldier || !weapons || _switchCooldown > 0) return false;
    GunData* current = soldier->WEAPON_MANAGER.CURRENT_GUN_DATA;
    // The best equipped gun that still has something to fire.
    int bestIndex = -1;
    float bestWorth = -1;
    const auto& list = weapons->LIST_EQUIPED_WEAPON;
    for (size_t i = 0; i < list.size() && i < 5; ++i) {
        if (!list[i] || !HasAmmo(*list[i])) continue;
        if (Worth(*list[i]) > bestWorth) {
            bestWorth = Worth(*list[i]);
            bestIndex = static_cast<int>(i);
        }
    }
    if (bestIndex >= 0 && list[static_cast<size_t>(bestIndex)] != current) {
        static constexpr engine::Key kKeys[] = {engine::Key::Alpha1, engine::Key::Alpha2, engine::Key::Alpha3,
                                                engine::Key::Alpha4, engine::Key::Alpha5};
        _driver->KeyTap(kKeys[bestIndex]);
        _switchCooldown = 0.5f;
        return false;
    }
    // An empty magazine with the reload not yet running (a reserve that ran out mid-magazine): reload.
    HandOfWeapon* hand = soldier->WEAPON_MANAGER.CURRENT_WEAPON;
    if (hand && current && hand->iAmmoInMagazine <= 0 && !hand->bLOADING_MAGAZINE() && HasAmmo(*current)) {
        _driver->KeyTap(engine::Key::R);
        _switchCooldown = 0.5f;
    }
    return false;
}

bool AutoPlay::ThrowSupport() {
    TheSupportManager* supports = TheSupportManager::Instance();
    MainCode_Gameplay* g = MainCode_Gameplay::Instance();
    if (!supports || !g) return false;
    switch (_supportStep) {
        case 0: {
            if (_supportCooldown > 0 || supports->bSupporting) return false;
            // A group worth an item: four or more zombies within 1.5 of one of them, closing on the wall.
            // Supports are few and carry over from level to level; the gun deals with the rest.
            const std::vector<Seen>& field = Field();
            const std::vector<int>& near = _crowds.Count(_centers, 1.5f);
            int bestCount = 0;
            for (size_t i = 0; i < field.size(); ++i) {
                const Vector2 pa = field[i].center;
                if (pa.x > 8.5f || pa.x < -2.8f) continue;
                if (near[i] > bestCount) {
                    bestCount = near[i];
                    _supportTarget = pa;
                }
            }
            if (bestCount < 4 || _supportTarget.x > 1.5f) return false;
            bool any = false;
            for (auto& u : supports->SUPPORT_UI.LIST_UI_SUPPORT)
                any |= u.DATA && u.DATA->m_data->iCurrentValue > 0;
            if (!any) {
                _supportCooldown = 1e9f;
                return false;
            }
            if (_holding) {
                _driver->Release(ScreenOfWorld(_supportTarget));
                _holding = false;
            }
            if (!(g->PANEL_SUPPORT && g->PANEL_SUPPORT->activeSelf())) _driver->KeyTap(engine::Key::Tab);
            _supportStep = 1;
            return true;
        }
        case 1: {
            // The strongest support the player still has.
            static constexpr TheEnumManager::SUPPORT kOrder[] = {
                TheEnumManager::SUPPORT::big_bomb, TheEnumManager::SUPPORT::grenade, TheEnumManager::SUPPORT::poison,
                TheEnumManager::SUPPORT::freeze};
            for (TheEnumManager::SUPPORT kind : kOrder) {
                auto* u = supports->SUPPORT_UI.GetSupportUI(kind);
                if (u && u->DATA && u->DATA->m_data->iCurrentValue > 0 && u->buUse) {
                    Tap(u->buUse);
                    break;
                }
            }
            _supportStep = 2;
            return true;
        }
        case 2: {
            if (g->eInputType == MainCode_Gameplay::INPUT_TYPE::using_support) {
                PressAndLetGo(ScreenOfWorld(_supportTarget));
            }
            _supportStep = 3;
            return true;
        }
        default:
            if (g->PANEL_SUPPORT && g->PANEL_SUPPORT->activeSelf()) _driver->KeyTap(engine::Key::Tab);
            _supportStep = 0;
            _supportCooldown = 3.0f;
            _waitFrames = 2;
            return true;
    }
}

void AutoPlay::EndOfLevel() {
    MainCode_Gameplay* g = MainCode_Gameplay::Instance();
    if (!g) return;
    // The level rests in pause behind its end popup; a defense at 0 means it was lost.
    Soldier* soldier = Soldier::Instance();
    if (g->eGameStatus == GS::gameover || (soldier && soldier->DEFENSE_MANAGER.fCurrentDefense <= 0)) {
        Finish(Result::gameover);
        return;
    }
    // Victory: once the reward popup shows its gems, take them with its button, as a player would.
    const bool rewardShowing = Services().IsPopupShowing(GameServices::POP_UP::reward);
    if (rewardShowing) {
        if (++_rewardTaps % 10 == 1) Tap(RewardTakeButton());
        return;
    }
    if (_rewardTaps > 0) Finish(Result::victory);
}

void AutoPlay::Finish(Result result) {
    _finished = true;
    TheDataManager* data = TheDataManager::Instance();
    TheLevel* level = TheLevel::Instance();
    Soldier* soldier = Soldier::Instance();
    const int total = level && level->LEVEL_DATA ? level->LEVEL_DATA->iTotalWave : 0;
    const int cleared = result == Result::victory ? total : std::max(0, level ? level->iCurrentWave : 0);
    static const char* const kDifficulty[] = {"easy", "normal", "nightmare"};
    const int diff = data ? static_cast<int>(data->thisPlayerData.CURRENT_DIFFICUFT) : 0;
    const char* name = result == Result::victory ? "victory" : result == Result::gameover ? "gameover" : "timeout";
    char line[256];
    std::snprintf(line, sizeof line, "level %d %s %s waves %d/%d time %.1fs defense %d/%d gems %d",
                  data ? data->thisPlayerData.iCurrentLevel + 1 : 0, kDifficulty[std::clamp(diff, 0, 2)], name, cleared,
                  total, _gameTime, soldier ? static_cast<int>(soldier->DEFENSE_MANAGER.fCurrentDefense) : 0,
                  soldier ? static_cast<int>(soldier->DEFENSE_MANAGER.fTotalDefense) : 0,
                  data ? data->thisPlayerData.iGem - _gemsAtStart : 0);
    if (onFinished) onFinished(result, line);
}
