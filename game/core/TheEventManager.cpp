/*
 * Gives callers one named static function per event, so code that raises an event need not touch
 * the Event object itself. Each function hands its arguments unchanged to the matching Event, on
 * the caller's own thread; with no handler subscribed, the post calls nothing. Because control
 * returns only after the handlers have run, a slow handler delays the caller, and an exception
 * thrown by one leaves through these functions and skips the handlers after it.
 * PostEvent_OnBulletCompleted is the one that also changes state of its own, the impact serial.
 */
#include "game/core/TheEventManager.hpp"

// Each post operation is its event's Post: the list is read once and every handler present then is called,
// in subscription order, before the post returns.

void TheEventManager::ZombieEvent_Die(Zombie* _zombie) {
    OnZombieDie.Post(_zombie);
}
void TheEventManager::ZombieEvent_Born(Zombie* _zombie) {
    OnZombieBorn.Post(_zombie);
}
// Carries the damage alone, so a handler cannot learn from the argument which zombie attacked.
void TheEventManager::ZombieEvent_OnZombieAttack(float _dama) {
    OnZombieAttack.Post(_dama);
}
void TheEventManager::PostEvent_OnGameWin() {
    OnGameWin.Post();
}
void TheEventManager::PostEvent_OnGameover() {
    OnGameover.Post();
}
void TheEventManager::PostEvent_OnStartLevel() {
    OnStartLevel.Post();
}
void TheEventManager::PostEvent_OnStartNewWave() {
    OnStartNewWave.Post();
}
void TheEventManager::PostEvent_OnStartNewScene() {
    OnStartNewScene.Post();
}
void TheEventManager::PostEvent_OnUpdatedBoard() {
    OnUpdatedBoard.Post();
}
void TheEventManager::PostEvent_OnResetMagazinBullet() {
    OnResetMagazinBullet.Post();
}
void TheEventManager::PostEvent_OnAdsOpening() {
    OnAdsOpening.Post();
}
void TheEventManager::PostEvent_OnAdsClosed() {
    OnAdsClosed.Post();
}
void TheEventManager::PostEvent_OnBulletCompleted(TheEnumManager::WEAPON eWeapon, engine::Vector2 _pos, float _range,
                                                  int _damage) {
    // Raised before the post so that handlers already see this impact's number: 1 during the first
    // impact, 2 during the second. It goes up even when nobody is subscribed. A handler that
    // itself posts an impact moves the number on for the handlers after it.
    ++iBulletImpactSerial;
    OnBulletCompleted.Post(eWeapon, _pos, _range, _damage);
}
void TheEventManager::PostEvent_OnZombieBulletCompleted(TheEnumManager::ZOMBIE _zombie, engine::Vector2 _pos) {
    OnZombieBulletCompleted.Post(_zombie, _pos);
}
void TheEventManager::Weapon_OnWeaponNoBullet(GunData* _gun) {
    OnWeaponNoBullet.Post(_gun);
}
void TheEventManager::Weapon_OnWeaponShot(GunData* _gun) {
    OnWeaponShot.Post(_gun);
}
void TheEventManager::Weapon_OnAddToEquipedWeaponList(GunData* _gun) {
    OnAddToEquipedWeaponList.Post(_gun);
}
void TheEventManager::Weapon_OnRemoveFromEquipedWeaponList(GunData* _gun) {
    OnRemoveFromEquipedWeaponList.Post(_gun);
}
void TheEventManager::Weapon_OnChangedWeapon(GunData* _gun) {
    OnChangedWeapon.Post(_gun);
}
void TheEventManager::Defense_OnAddToEquipedDefenseList(DefenseData* _defense) {
    OnAddToEquipedDefenseList.Post(_defense);
}
void TheEventManager::Defense_OnRemoveToEquipedDefenseList(DefenseData* _defense) {
    OnRemoveToEquipedDefenseList.Post(_defense);
}
void TheEventManager::PostEvent_OnGetReward(TheEnumManager::REWARD _reward) {
    OnGetReward.Post(_reward);
}
void TheEventManager::PostEvent_OnShowPopup(scene_kinds::POP_UP _popup) {
    OnShowPopup.Post(_popup);
}
void TheEventManager::PostEvent_OnHidePopup(scene_kinds::POP_UP _popup) {
    OnHidePopup.Post(_popup);
}
void TheEventManager::PostEvent_OnSupportCompleted(TheEnumManager::SUPPORT _support, engine::Vector2 _pos) {
    OnSupportCompleted.Post(_support, _pos);
}
