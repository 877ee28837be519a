// The armory's defense tab: the list of defense lines (one TrackDefense row each) and the detail panel of the
// selected one with its name, icon, strength bars, level stars, and the unlock and upgrade buttons. Owned by
// MainCode_Weapon. (A repair button would have nothing to repair: defense lines start every level whole.)
#pragma once

#include <vector>

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
struct Prefab;
}  // namespace engine

class TrackDefense;

class MainPanelDefense {
public:
    const engine::Prefab* objPrefab = nullptr;
    engine::GameObject* GROUP_CONTAIN = nullptr;
    std::vector<TrackDefense*> LIST_TRACK;
    TrackDefense* CURRENT_TRACK = nullptr;

    engine::Button* buUpgrade = nullptr;
    engine::Button* buUnlockNow = nullptr;
    engine::Text* txtWeaponName = nullptr;
    engine::Text* txtPriceToUpgrade = nullptr;
    engine::Text* txtUnlockState = nullptr;
    engine::Text* txtPriteToUnlock = nullptr;
    engine::Image* imaWeaponIcon = nullptr;
    engine::Image* imaBarOfDefense = nullptr;
    engine::Image* imaBarOfDefenseNextLevel = nullptr;
    engine::Image* imaLevelOfDefense = nullptr;
    engine::Text* txtDefenseValue = nullptr;  // the strength beside the bar

    float fRowPitch = 132;

    void Init();
    void ShowTrack(TrackDefense* row);
    void StateOfButtons(TrackDefense* row);
    void UnlockNow();
    void Upgrade();
};
