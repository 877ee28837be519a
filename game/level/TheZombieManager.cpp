/*
 * Looks up zombie records, hands out zombies from per-kind pools and counts a wave down. TheLevel
 * calls InitPool with its kinds and then GetZombieInPool for each ordinary spawn; a pool reuses a
 * zombie that is not ALIVE or builds another. Deaths arrive through OnZombieDie and lower
 * iTotalZombieInWave, which TheLevel sets before spawning; at zero the manager calls
 * TheLevel::LoadWave.
 */
#include "game/level/TheZombieManager.hpp"

#include "engine/core/Resources.hpp"
#include "engine/platform/Log.hpp"
#include "game/core/TheEventManager.hpp"
#include "game/level/TheLevel.hpp"
#include "game/level/Zombie.hpp"
#include "game/level/ZombieData.hpp"
#include "game/services/TheObjectPoolingManager.hpp"

void TheZombieManager::Awake() {
    // When registration is refused the record count stays 0, so GetZombie on this object finds
    // nothing.
    if (!RegisterInstance(this)) return;
    iTotalZombieinGame = static_cast<int>(LIST_ZOMBIE_IN_GAME.size());
}

void TheZombieManager::OnEnable() {
    TheEventManager::OnZombieBorn.Subscribe(this, &TheZombieManager::HandleZombieBorn);
    TheEventManager::OnZombieDie.Subscribe(this, &TheZombieManager::HandleZombieDie);
}

void TheZombieManager::OnDisable() {
    TheEventManager::OnZombieBorn.Unsubscribe(this, &TheZombieManager::HandleZombieBorn);
    TheEventManager::OnZombieDie.Unsubscribe(this, &TheZombieManager::HandleZombieDie);
}

ZombieData* TheZombieManager::GetZombie(TheEnumManager::ZOMBIE _zombie) const {
    // Bounded by both the count taken in Awake and the list's present size, so a list that has
    // shrunk since is not overrun.
    const int n = std::min(iTotalZombieinGame, static_cast<int>(LIST_ZOMBIE_IN_GAME.size()));
    for (int i = 0; i < n; ++i)
        if (ZombieData* d = LIST_ZOMBIE_IN_GAME[static_cast<size_t>(i)]; d && d->eZombie == _zombie) return d;
    return nullptr;
}

Zombie* TheZombieManager::UnitZombie::CreateOne() const {
    const engine::Prefab* prefab = engine::World::FindPrefab(objPrefabZombie);
    if (!prefab) {
        engine::Log("Level").error("zombie template '{}' is not registered", objPrefabZombie);
        return nullptr;
    }
    // Built and switched off inside one build, so the copy wakes only when the wave routine activates it.
    engine::World& world = engine::World::Current();
    world.BeginBuild();
    engine::GameObject* obj = world.Instantiate(*prefab, TheObjectPoolingManager::kPoolPosition, 0);
    if (obj) obj->SetActive(false);
    world.EndBuild();
    return obj ? obj->GetComponent<Zombie>() : nullptr;
}

void TheZombieManager::UnitZombie::Init(TheZombieManager& manager) {
    ZombieData* data = manager.GetZombie(_zombie);
    objPrefabZombie = data ? data->objPrefab : std::string();
    LIST.clear();
    // CountZombie goes in as the number wanted and comes out as the number made: 10 wanted with an
    // unregistered template leaves 0.
    for (int i = 0; i < CountZombie; ++i)
        if (Zombie* z = CreateOne()) LIST.push_back(z);
    CountZombie = static_cast<int>(LIST.size());
}

void TheZombieManager::InitPool(const std::vector<ZombieData*>& _listOfLevel) {
    for (ZombieData* d : _listOfLevel) {
        if (!d) continue;
        UnitZombie unit;
        unit._zombie = d->eZombie;
        unit.Init(*this);
        LIST_POOL_OF_ZOMBIE.push_back(std::move(unit));
    }
}

Zombie* TheZombieManager::GetZombieInPool(TheEnumManager::ZOMBIE _zombie) {
    for (UnitZombie& unit : LIST_POOL_OF_ZOMBIE) {
        if (unit._zombie != _zombie) continue;
        // ALIVE marks a zombie as taken, whether or not its object is active. The list holds plain
        // pointers that are read here, so a pooled zombie must not be destroyed while it is
        // listed.
        for (int i = 0; i < unit.CountZombie && i < static_cast<int>(unit.LIST.size()); ++i)
            if (!unit.LIST[static_cast<size_t>(i)]->ALIVE) return unit.LIST[static_cast<size_t>(i)];
        Zombie* z = unit.CreateOne();
        if (!z) return nullptr;
        unit.LIST.push_back(z);
        // Grows together with the list, since the scan above stops at the smaller of the two.
        unit.CountZombie += 1;
        return z;
    }
    return nullptr;
}

const TheZombieManager::SpriteBullet* TheZombieManager::GetSpriteBullet(TheEnumManager::ZOMBIE _zombie) const {
    for (const SpriteBullet& s : LIST_SPRITE_BULLET)
        if (s.eZombie == _zombie) return &s;
    return nullptr;
}

void TheZombieManager::HandleZombieBorn(Zombie* /*_zombie*/) {}

void TheZombieManager::HandleZombieDie(Zombie* /*_zombie*/) {
    // The argument is not used, which lets CountSkippedSpawn pass null. With 20 in the wave, the
    // twentieth call reaches 0 and asks for the next wave.
    iTotalZombieInWave -= 1;
    if (iTotalZombieInWave <= 0)
        if (TheLevel* level = TheLevel::Instance()) level->LoadWave();
}

void TheZombieManager::CountSkippedSpawn() {
    // The wave's count is all the wave routine waits on; a death is the one thing that lowers it.
    HandleZombieDie(nullptr);
}

std::vector<ZombieData*> TheZombieManager::LoadCatalogue() {
    std::vector<ZombieData*> out;
    // The result follows the enumeration's order but closes up over missing records, so an index
    // is not a kind; GetZombie compares eZombie instead.
    for (int i = 0; i < TheEnumManager::Count<TheEnumManager::ZOMBIE>(); ++i) {
        const auto kind = static_cast<TheEnumManager::ZOMBIE>(i);
        if (ZombieData* d = engine::Resources::Load<ZombieData>(ZombieData::ResourcePath(kind)))
            out.push_back(d);
        else
            engine::Log("Level").error("zombie record '{}' is missing", ZombieData::ResourcePath(kind));
    }
    return out;
}
