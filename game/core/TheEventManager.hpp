// The game's process-wide publish/subscribe hub: gameplay objects and screens announce what happened here and
// others react without holding a reference to the sender. Only static members; it owns nothing that passes
// through it (payloads are values or pointers to objects owned by the World or the catalogue).
//
// Rules every event keeps:
//   - A handler is a (target, method) pair; two are equal when both parts are. No duplicate check: subscribed
//     twice, it runs twice per post.
//   - Unsubscribe removes the most recently added equal handler; with none equal, nothing changes.
//   - A post reads the list once and calls every handler present then, synchronously, in subscription order,
//     even one that an earlier handler of the same post unsubscribed. Changes made during a post only affect
//     later posts, so the poster may rely on every listener having run when the post returns.
//   - Subscribe, unsubscribe and the start of a post take the event's lock, so they are safe from any thread.
//     A post copies the list (a few hundred small records at most) into a per-thread stack of snapshots and
//     calls the handlers from there without the lock, so a handler may subscribe, unsubscribe or post. Nothing
//     is allocated once the list and the stack have grown to their working size: subscribing and unsubscribing
//     happen at every death and respawn of a pooled zombie.
#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <mutex>
#include <type_traits>
#include <vector>

#include "engine/core/Math.hpp"
#include "game/core/SceneKinds.hpp"
#include "game/core/TheEnumManager.hpp"

// Defined by their own subsystems; the bus only passes pointers to them along.
class Zombie;
class GunData;
class DefenseData;

namespace event_bus {

template <class Signature>
class Event;

// One multicast list of handlers of one signature.
//
// How a handler is held: a post has to be about as cheap as calling the same handlers from a vector of
// std::function, so a handler is a flat record (target pointer, the bytes of the member-function pointer, and a
// per-class trampoline that turns them back into a call) rather than a std::function, which could not be
// compared. The bytes and the trampoline together make (target, method) comparable without RTTI.
template <class... Args>
class Event<void(Args...)> {
public:
    constexpr Event() noexcept = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // T is taken from the method, so a derived class can subscribe `this` with a method of its base
    // (`OnBulletCompleted.Subscribe(this, &Zombie::HitBullet)` inside a kind of zombie).
    template <class T>
    void Subscribe(std::type_identity_t<T>* target, void (T::*method)(Args...)) {
        const Handler h = MakeHandler<T>(target, method);
        const std::lock_guard lock(_mutex);
        _list.push_back(h);
    }

    template <class T>
    void Unsubscribe(std::type_identity_t<T>* target, void (T::*method)(Args...)) {
        const Handler h = MakeHandler<T>(target, method);
        const std::lock_guard lock(_mutex);
        for (size_t i = _list.size(); i-- > 0;) {
            if (_list[i] == h) {
                _list.erase(_list.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
        }
        // A stranger: the list stays exactly as it is.
    }

    void Post(Args... args) const {
        // The snapshot goes on this thread's stack of snapshots: a handler that posts again (this event or
        // another of the same signature) stacks its own above it, and the vector may move when it grows, so
        // the loop reads by index and copies each handler out before calling it.
        std::vector<Handler>& stack = t_snapshots;
        const size_t base = stack.size();
        {
            const std::lock_guard lock(_mutex);
            if (_list.empty()) return;
            stack.insert(stack.end(), _list.begin(), _list.end());
        }
        const size_t end = stack.size();
        struct Pop {  // a handler that throws still leaves the stack as it found it
            std::vector<Handler>& stack;
            size_t base;
            ~Pop() { stack.resize(base); }
        } pop{stack, base};
        for (size_t i = base; i < end; ++i) {
            const Handler h = stack[i];
            h.invoke(h.target, h.method, args...);
        }
    }

    // How many handlers the current list holds (duplicates counted).
    size_t Count() const {
        const std::lock_guard lock(_mutex);
        return _list.size();
    }

private:
    using MethodBytes = std::array<unsigned char, 16>;
    using Trampoline = void (*)(void*, const MethodBytes&, Args...);
    struct Handler {
        void* target;
        Trampoline invoke;
        MethodBytes method;
        bool operator==(const Handler&) const = default;
    };

    template <class T>
    static void Call(void* target, const MethodBytes& bytes, Args... args) {
        void (T::*method)(Args...);
        std::memcpy(&method, bytes.data(), sizeof method);
        (static_cast<T*>(target)->*method)(args...);
    }

    template <class T>
    static Handler MakeHandler(T* target, void (T::*method)(Args...)) {
        static_assert(sizeof(method) <= sizeof(MethodBytes), "member-function pointer too large for a handler");
        Handler h{target, &Call<T>, {}};
        std::memcpy(h.method.data(), &method, sizeof method);
        return h;
    }

    // Both constant-initialised, so posting from any static initialiser works. The list keeps its capacity:
    // a pooled zombie unsubscribing as it dies and subscribing again as it is sent back allocates nothing.
    mutable std::mutex _mutex;
    std::vector<Handler> _list;
    // The handlers of the posts running on this thread, innermost last; it keeps its capacity too.
    static inline thread_local std::vector<Handler> t_snapshots;
};

}  // namespace event_bus

class TheEventManager {
public:
    template <class Signature>
    using Event = event_bus::Event<Signature>;

    // The ten callback types: the signature every handler of an event has.
    using ZombieEvent = void(Zombie* _zombie);
    using ZombieAttack = void(float _damage);
    using GameEvent = void();
    using BulletEvent = void(TheEnumManager::WEAPON eWeapon, engine::Vector2 _pos, float _range, int _damage);
    using ZombieBulletEvent = void(TheEnumManager::ZOMBIE _zombie, engine::Vector2 _pos);
    using WeaponEven = void(GunData* _gundata);
    using DefenseEven = void(DefenseData* _defense);
    using EventReward = void(TheEnumManager::REWARD _reward);
    using EventOfPopup = void(scene_kinds::POP_UP _popup);
    using SupportEvent = void(TheEnumManager::SUPPORT _support, engine::Vector2 _pos);

    // The 25 events, in declaration order. Subscribe with `OnZombieDie.Subscribe(this, &Foo::HandleZombieDie)`.
    static inline Event<ZombieEvent> OnZombieDie;
    static inline Event<ZombieEvent> OnZombieBorn;
    static inline Event<ZombieAttack> OnZombieAttack;
    static inline Event<GameEvent> OnGameWin;
    static inline Event<GameEvent> OnGameover;
    static inline Event<GameEvent> OnStartLevel;
    static inline Event<GameEvent> OnStartNewWave;
    static inline Event<GameEvent> OnStartNewScene;
    static inline Event<GameEvent> OnUpdatedBoard;
    static inline Event<GameEvent> OnResetMagazinBullet;
    static inline Event<GameEvent> OnAdsOpening;
    static inline Event<GameEvent> OnAdsClosed;
    static inline Event<BulletEvent> OnBulletCompleted;
    static inline Event<ZombieBulletEvent> OnZombieBulletCompleted;
    static inline Event<WeaponEven> OnWeaponNoBullet;
    static inline Event<WeaponEven> OnWeaponShot;
    static inline Event<WeaponEven> OnAddToEquipedWeaponList;
    static inline Event<WeaponEven> OnRemoveFromEquipedWeaponList;
    static inline Event<WeaponEven> OnChangedWeapon;
    static inline Event<DefenseEven> OnAddToEquipedDefenseList;
    static inline Event<DefenseEven> OnRemoveToEquipedDefenseList;
    static inline Event<EventReward> OnGetReward;
    static inline Event<EventOfPopup> OnShowPopup;
    static inline Event<EventOfPopup> OnHidePopup;
    static inline Event<SupportEvent> OnSupportCompleted;

    // The post operations, one per event.
    static void ZombieEvent_Die(Zombie* _zombie);
    static void ZombieEvent_Born(Zombie* _zombie);
    static void ZombieEvent_OnZombieAttack(float _dama);
    static void PostEvent_OnGameWin();
    static void PostEvent_OnGameover();
    static void PostEvent_OnStartLevel();
    static void PostEvent_OnStartNewWave();
    static void PostEvent_OnStartNewScene();
    static void PostEvent_OnUpdatedBoard();
    static void PostEvent_OnResetMagazinBullet();
    static void PostEvent_OnAdsOpening();
    static void PostEvent_OnAdsClosed();
    // Our own: counts the impacts posted, so that a handler can tell one impact from the next (the level's
    // accuracy counts an impact once however many zombies it struck).
    static inline uint64_t iBulletImpactSerial = 0;
    static void PostEvent_OnBulletCompleted(TheEnumManager::WEAPON eWeapon, engine::Vector2 _pos, float _range,
                                            int _damage);
    static void PostEvent_OnZombieBulletCompleted(TheEnumManager::ZOMBIE _zombie, engine::Vector2 _pos);
    // The guns post this one with no gun data (null); its listener must not read the argument.
    static void Weapon_OnWeaponNoBullet(GunData* _gun);
    static void Weapon_OnWeaponShot(GunData* _gun);
    static void Weapon_OnAddToEquipedWeaponList(GunData* _gun);
    static void Weapon_OnRemoveFromEquipedWeaponList(GunData* _gun);
    static void Weapon_OnChangedWeapon(GunData* _gun);
    static void Defense_OnAddToEquipedDefenseList(DefenseData* _defense);
    static void Defense_OnRemoveToEquipedDefenseList(DefenseData* _defense);
    static void PostEvent_OnGetReward(TheEnumManager::REWARD _reward);
    static void PostEvent_OnShowPopup(scene_kinds::POP_UP _popup);
    static void PostEvent_OnHidePopup(scene_kinds::POP_UP _popup);
    static void PostEvent_OnSupportCompleted(TheEnumManager::SUPPORT _support, engine::Vector2 _pos);
};
