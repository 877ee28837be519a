/*
 * Runs an enemy's life from its start to its return to the pool. Init prepares the object and sets
 * ALIVE, Update moves it while it walks, and SetStatus is the gate for changes of state, with
 * death leading into Die. Hits arrive over the event bus; they either reduce HEALTH at once or
 * start a routine that burns, freezes, poisons or knocks back. These routines share fSpeedMove,
 * IsFreezing, bMoveBack and _hitFire with the movement and attack code, so whatever ends a life
 * early must also undo what a stopped routine can no longer undo.
 */
#include "game/level/Zombie.hpp"

#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/platform/Random.hpp"
#include "engine/render/Animator.hpp"
#include "game/core/TheEventManager.hpp"
#include "game/level/EffectCamera.hpp"
#include "game/level/ItemsSystem.hpp"
#include "game/level/LevelStats.hpp"
#include "game/level/MainCode_Gameplay.hpp"
#include "game/level/OverlayScale.hpp"
#include "game/level/ZombieData.hpp"
#include "game/level/ZombieHealth.hpp"
#include "game/services/TheObjectPoolingManager.hpp"

using ZOMBIE_STATUS = TheEnumManager::ZOMBIE_STATUS;
using POOL = TheEnumManager::POOLING_OBJECT;
using engine::Vector2;
using engine::Vector3;

namespace {
constexpr Vector3 kParked = TheObjectPoolingManager::kPoolPosition;
}

// Defined here because the header only forward-declares ItemsSystem and ZombieHealth, and
// unique_ptr needs the complete types to delete them.
Zombie::Zombie() = default;
Zombie::~Zombie() = default;

// ---- start and status -------------------------------------------------------------------------------------

void Zombie::Awake() {
    EnsureParts();
}

// Pooled zombies are built asleep and started (Init, items) before their first activation wakes them, so the
// parts that Init and the wave routine use are made on first need as well as on waking.
void Zombie::EnsureParts() {
    _gameobject = &gameObject();
    _tranOfThis = &transform();
    // Made once per object: Awake and each Init come through here, and a reused zombie keeps the
    // instance it has.
    if (!ITEM_SYSTEM) ITEM_SYSTEM = std::make_unique<ItemsSystem>(this);
}

// Paired with OnDisable, so a zombie asleep in the pool hears no hits and a reused one is not
// subscribed twice.
void Zombie::OnEnable() {
    TheEventManager::OnBulletCompleted.Subscribe(this, &Zombie::HitBullet);
    TheEventManager::OnSupportCompleted.Subscribe(this, &Zombie::EffectFromSupport);
}

void Zombie::OnDisable() {
    TheEventManager::OnBulletCompleted.Unsubscribe(this, &Zombie::HitBullet);
    TheEventManager::OnSupportCompleted.Unsubscribe(this, &Zombie::EffectFromSupport);
    // Routines end with the object; the attack timer and the flame would not.
    CancelInvoke(&Zombie::Attack);
    // Also clears _hitFire; left set, it would make IeHitFire refuse to burn this zombie in its
    // next life.
    RemoveFireOfFiregun();
}

// Starts a life, new or reused, so it must reset whatever the last life changed. DATA has to be
// set beforehand, since it is read without a check.
void Zombie::Init(Vector2 _startingPos, bool _specialStatus) {
    EnsureParts();
    if (engine::Random::Range(0, 100) < 10) Services().PlayZombieSound(GameServices::ZombieSound::Gruzz);
    TheEventManager::ZombieEvent_Born(this);
    ALIVE = true;
    SPECIAL_STATUS = _specialStatus;
    // A zombie killed in mid knock-back never reaches the line of IeMoveBack that clears this.
    bMoveBack = false;
    // A random factor spreads the pace: a GetSpeed() of 2 gives something between 1 and 3.
    fSpeedMove = DATA->GetSpeed() * engine::Random::Range(0.5f, 1.5f);
    fReloadAttackTime = DATA->fReloadAttackTime;
    transform().SetPosition({_startingPos.x, _startingPos.y, 0});
    transform().SetLocalScale({1, 1, 1});
    SetAnimatorSpeed(1.0f);
    vCurrentPos = transform().position();
    vTargetPos = {-20.0f, _startingPos.y, 0};
    // A special zombie gets a fixed factor in place of the random one: with a GetSpeed() of 1 a
    // walker moves at 4 and a flyer at 2.5. Bosses keep their normal size and pace even when the
    // flag is passed.
    if (_specialStatus && !DATA->bIsBoss) {
        transform().SetLocalScale({1.5f, 1.5f, 1.5f});
        SetAnimatorSpeed(1.5f);
        fSpeedMove = DATA->GetSpeed() * (DATA->bIsFlying ? 2.5f : 4.0f);
    }
    // The kind's own start comes after position and target are set, so an override can read the
    // one and replace the other, as ZombieBoss does.
    Init();
    // Has to follow ALIVE = true, because SetStatus ignores a zombie that is not alive.
    SetStatus(ZOMBIE_STATUS::moving);
}

// Once Die has cleared ALIVE, further requests are dropped until the next Init, so a second
// killing blow cannot run the death twice.
void Zombie::SetStatus(ZOMBIE_STATUS _status) {
    if (!ALIVE) return;
    eStatus = _status;
    switch (_status) {
        case ZOMBIE_STATUS::moving:
            AnimatorPlay(ZOMBIE_STATUS::moving);
            break;
        case ZOMBIE_STATUS::attack:
            // Cancelled first, so that entering attack again restarts the one timer instead of
            // adding another. The first blow falls a full reload time later: with 1.5 s, at 1.5 s,
            // then 3 s.
            CancelInvoke(&Zombie::Attack);
            InvokeRepeating(&Zombie::Attack, DATA->fReloadAttackTime, DATA->fReloadAttackTime);
            AnimatorPlay(ZOMBIE_STATUS::attack);
            break;
        case ZOMBIE_STATUS::die:
            Die();
            break;
    }
}

// Reached only through SetStatus. Ordinary zombies are gone when it returns; a boss stays on the
// field until IeSetBossActive finishes.
void Zombie::Die() {
    ALIVE = false;
    // Must come before SetBossActive below, whose routine it would otherwise stop as well.
    StopAllRoutines();
    CancelInvoke();
    AnimatorPlay(ZOMBIE_STATUS::die);
    if (!IsFlying()) {
        if (engine::GameObject* blood = TakeFromPool(POOL::blood_of_zombie)) {
            blood->transform().SetPosition(transform().position());
            blood->SetActive(true);
        }
    }
    if (engine::GameObject* burst = TakeFromPool(POOL::zombie_blood_exploison)) {
        burst->transform().SetPosition(CenterPosition());
        burst->SetActive(true);
        _effBlood = burst;
    }
    Services().PlayZombieSound(GameServices::ZombieSound::Explosion);
    // The freeze routine was stopped above and can no longer take its ice away. The flame is left
    // to OnDisable.
    RemoveObjFreeze();
    if (!IsBoss()) {
        // Raised before the zombie is parked, so listeners can still read where it fell.
        TheEventManager::ZombieEvent_Die(this);
        transform().SetPosition(kParked);
        gameObject().SetActive(false);
        return;
    }
    SetAnimatorSpeed(DeathAnimatorSpeed());
    if (auto* pool = TheObjectPoolingManager::Instance(); pool && pool->prefabBigBlood.build)
        engine::Instantiate(pool->prefabBigBlood, CenterPosition());
    SetBossActive(&gameObject(), false, 3.0f);
}

// ---- per frame ----------------------------------------------------------------------------------------------

void Zombie::Update() {
    // The ALIVE test matters for a boss, whose object stays active during its death.
    if (ALIVE && eStatus == ZOMBIE_STATUS::moving) Move();
}

// Takes one step toward the target and lands exactly on it when the step covers the rest.
// Otherwise it goes the matching share of the way: with 2 units left and a step of 0.5, a quarter
// of d.
void Zombie::Move() {
    const Vector3 c = transform().position();
    vCurrentPos = c;
    Vector2 target{vTargetPos.x, vTargetPos.y};
    float step = fSpeedMove * engine::Time::deltaTime();
    // Knock-back heads for the target mirrored through the origin, so (-20, -2) becomes (20, 2),
    // at triple speed. A frozen zombie has speed 0 and therefore stays put here too.
    if (bMoveBack) {
        target = {-target.x, -target.y};
        step = fSpeedMove * 3.0f * engine::Time::deltaTime();
    }
    const Vector2 cur{c.x, c.y};
    const Vector2 d = target - cur;
    const float dist = d.magnitude();
    const Vector2 next = (dist <= step || dist == 0) ? target : cur + d * (step / dist);
    // z copies y, so depth follows the row the zombie stands on.
    vCurrentPos = {next.x, next.y, next.y};
    transform().SetPosition(vCurrentPos);
}

// ---- hits and supports ------------------------------------------------------------------------------------

void Zombie::HitBullet(TheEnumManager::WEAPON _weapon, Vector2 _posOfBullet, float _range, int _damage) {
    // Each active zombie hears of each impact and decides for itself by distance. A boss counts as
    // hit from half as far again: a range of 2 reaches it at 3.
    if (!ALIVE) return;
    _disFromBullet = Vector2::Distance(CenterPosition(), _posOfBullet);
    const float radius = IsBoss() ? _range * 1.5f : _range;
    if (_disFromBullet > radius) return;
    if (LevelStats* stats = LevelStats::Instance()) stats->NoteHit(TheEventManager::iBulletImpactSerial);
    // Fire neither knocks back nor hurts at once; its whole damage is dealt by the burn.
    if (_weapon == TheEnumManager::WEAPON::firegun) {
        StartRoutine(IeHitFire(_damage));
        return;
    }
    // Started before the damage, so that if this blow kills, the StopAllRoutines in Die ends the
    // knock-back too.
    StartRoutine(IeMoveBack());
    HEALTH->ReduceHp(static_cast<float>(_damage));
}

// Measures from vCurrentPos, not from the hit centre that bullets use, and gives bosses no wider
// radius. Bombs hurt once, at once; freeze and poison go on in routines.
void Zombie::EffectFromSupport(TheEnumManager::SUPPORT _support, Vector2 _pos) {
    _supportdata = Services().Support(_support);
    _disFromSupportPos = Vector2::Distance(Vector2{vCurrentPos.x, vCurrentPos.y}, _pos);
    _disOfSupport = _supportdata.fRange;
    if (_disFromSupportPos > _disOfSupport || !HEALTH) return;
    switch (_support) {
        case TheEnumManager::SUPPORT::grenade:
        case TheEnumManager::SUPPORT::big_bomb:
            HEALTH->ReduceHp(static_cast<float>(_supportdata.iDamage));
            break;
        case TheEnumManager::SUPPORT::freeze:
            StartRoutine(IeGetFreeze(_supportdata.fTime));
            break;
        case TheEnumManager::SUPPORT::poison:
            StartRoutine(IeGetPoison(_supportdata.fTime, _supportdata.iDamage));
            break;
    }
}

// Called by the repeating timer, which keeps running through a freeze or a halt in play; blows
// that fall due then are lost, not postponed.
void Zombie::Attack() {
    MainCode_Gameplay* gameplay = MainCode_Gameplay::Instance();
    if (!gameplay || gameplay->eGameStatus != MainCode_Gameplay::GAME_STATUS::playing || IsFreezing) return;
    if (!IsFlying()) Services().PlayZombieSound(GameServices::ZombieSound::Attack);
    TheEventManager::ZombieEvent_OnZombieAttack(HEALTH ? HEALTH->fDamage : 0.0f);
}

// ---- routines -------------------------------------------------------------------------------------------------

engine::Routine Zombie::IeMoveBack() {
    // Only a walking zombie is pushed back. With a speed of 1 and the default wait of 0.1 s it
    // gives up about 0.3 units.
    if (eStatus != ZOMBIE_STATUS::moving) co_return;
    bMoveBack = true;
    co_await engine::Wait{_waitmoveback};
    bMoveBack = false;
}

engine::Routine Zombie::IeHitFire(int _damage) {
    // Hits on a zombie already burning neither add damage nor lengthen the burn.
    if (_hitFire) co_return;
    _hitFire = true;
    if (engine::GameObject* fire = TakeFromPool(POOL::fire_of_enemies)) {
        fire->transform().SetLocalScale(overlay_scale::Fit(SPECIAL_STATUS ? vScaleOfFire * 1.3f : vScaleOfFire));
        engine::Transform* anchor = _tranOfCenter ? _tranOfCenter : &transform();
        fire->transform().SetParent(anchor);
        fire->transform().SetLocalPosition({0, 0, 0});
        fire->SetActive(true);
        _fire = fire;
    }
    // Damage 40 gives 2 per tick and 30 in all. The first tick falls at once and, at the default
    // delay of 0.25 s, the last after 3.5 s; the flame goes out a delay later.
    const int perTick = _damage / 15;  // whole HP: a burn deals 15 x (damage / 15)
    const float tick = static_cast<float>(perTick);
    for (int i = 0; i < 15; ++i) {
        if (i > 0) co_await engine::Wait{_delay};
        HEALTH->ReduceHp(tick);
    }
    co_await engine::Wait{_delay};
    RemoveFireOfFiregun();
}

engine::Routine Zombie::IeGetFreeze(float _time) {
    // Speed 0 means a freeze is already running. A second one would save that 0 as the speed to
    // restore, and the zombie would never walk again.
    if (fSpeedMove == 0) co_return;
    IsFreezing = true;
    if (engine::GameObject* ice = TakeFromPool(POOL::effect_freeze)) {
        ice->transform().SetLocalScale(overlay_scale::Fit(SPECIAL_STATUS ? vScaleOfFree * 1.3f : vScaleOfFree));
        engine::Transform* anchor = _tranOfFreeze ? _tranOfFreeze : &transform();
        ice->transform().SetPosition(anchor->position());
        ice->transform().SetParent(anchor);
        ice->SetActive(true);
        _effectFreeze = ice;
    }
    const float speed = fSpeedMove;
    fSpeedMove = 0;
    SetAnimatorSpeed(0);
    co_await engine::Wait{_time};
    RemoveObjFreeze();
    fSpeedMove = speed;
    SetAnimatorSpeed(1.0f);
    IsFreezing = false;
}

engine::Routine Zombie::IeGetPoison(float _time, int _basedamage) {
    // Each tick takes 1 % of the original HP plus the support's damage: 200 HP and damage 3 make
    // 5.
    const float u = HEALTH->iOriginalHp * 0.01f + static_cast<float>(_basedamage);
    // _time sets the number of ticks, not the seconds: 5 gives five ticks, which at the default
    // wait of 0.8 s take 4 s.
    for (int i = 0; static_cast<float>(i) < _time; ++i) {
        co_await engine::Wait{_wait};
        HEALTH->ReduceHp(u);
    }
}

void Zombie::SetBossActive(engine::GameObject* _object, bool _active, float _timedelay) {
    StartRoutine(IeSetBossActive(_object, _active, _timedelay));
}

engine::Routine Zombie::IeSetBossActive(engine::GameObject* _object, bool _active, float _timedelay) {
    co_await engine::Wait{_timedelay};
    if (auto* pool = TheObjectPoolingManager::Instance()) {
        if (pool->prefabExplosionBoss.build) engine::Instantiate(pool->prefabExplosionBoss, CenterPosition());
        if (pool->prefabBloodBoss.build) engine::Instantiate(pool->prefabBloodBoss, vCurrentPos);
    }
    Services().PlaySound("sfx_zombie_gruzz_boss");
    // The boss's end is the level's biggest blow: the camera feels it as it feels the big bomb.
    if (EffectCamera* cam = EffectCamera::Instance()) cam->ShakingCamera(EffectCamera::LEVEL::level_5);
    // For a boss the death is announced here and not in Die, so listeners learn of it only after
    // the delay.
    TheEventManager::ZombieEvent_Die(this);
    // Kept last, because switching off the boss's own object also ends this routine.
    if (_object) _object->SetActive(_active);
}

// ---- HP bar and helpers ---------------------------------------------------------------------------------------

void Zombie::ShowHpBar(float _factor) {
    // Bosses share the one bar held by the gameplay object; others scale their own, where a factor
    // of 0.25 leaves a quarter of the width.
    if (IsBoss()) {
        if (MainCode_Gameplay* g = MainCode_Gameplay::Instance()) g->m_BossHpBar.ShowBar(_factor);
        return;
    }
    if (_objHpBar) {
        const bool hurt = _factor < 1.0f;
        if (_objHpBar->activeSelf() != hurt) _objHpBar->SetActive(hurt);
    }
    if (!_tranOfHpBar) return;
    vHpScale.x = _factor;
    _tranOfHpBar->SetLocalScale(vHpScale);
}

// Serves both the thaw and the death. Ice that is already off is left alone and merely forgotten.
void Zombie::RemoveObjFreeze() {
    IsFreezing = false;
    if (engine::GameObject* ice = _effectFreeze.get(); ice && ice->activeSelf()) {
        // Off first, then detached: detached while on, it would wake at the root for a moment.
        ice->SetActive(false);
        ice->transform().SetParent(nullptr);
    }
    _effectFreeze.reset();
}

void Zombie::RemoveFireOfFiregun() {
    _hitFire = false;
    if (engine::GameObject* fire = _fire.get()) {
        fire->SetActive(false);
        fire->transform().SetParent(nullptr);
    }
    _fire.reset();
}

// Callers must handle null, and must place the object and switch it on themselves.
engine::GameObject* Zombie::TakeFromPool(POOL kind) {
    TheObjectPoolingManager* pool = TheObjectPoolingManager::Instance();
    if (!pool) return nullptr;
    TheObjectPoolingManager::PoolingObject* entry = pool->GetObjectPooling(kind);
    return entry ? entry->GetObject() : nullptr;
}

Vector2 Zombie::CenterPosition() const {
    const Vector3 p = _tranOfCenter ? _tranOfCenter->position() : transform().position();
    return {p.x, p.y};
}

void Zombie::SetAnimatorSpeed(float speed) {
    // Kept even without an animator, so AnimatorSpeed() still answers.
    _animatorSpeed = speed;
    if (m_animator) m_animator->speed = speed;
}

// Without DATA a zombie counts as neither boss nor flyer.
bool Zombie::IsBoss() const {
    return DATA && DATA->bIsBoss;
}
bool Zombie::IsFlying() const {
    return DATA && DATA->bIsFlying;
}
