// One slot of the in-game weapon bar: shows one equipped gun with its ammunition and puts it in the soldier's
// hand when touched. The chosen gun's slot stands out at full size; the others sit at 0.9.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"

class GunData;

class ButtonChooseWeapon : public engine::Component {
public:
    GunData* GUN_DATA = nullptr;
    engine::Transform* m_tranform = nullptr;
    engine::GameObject* buChoose = nullptr;
    // The ammunition label as the slot writes it: text, bold or normal, font size.
    struct AmmoLabel {
        std::string text;
        bool bold = false;
        int fontSize = 43;
    } txtAmmo;
    std::string imaIcon;  // the gun icon's sprite
    int iIndexOfWeapon = 0;

    static constexpr float kFirstChoiceDelay = 0.2f;

    // Called whenever the label or the icon changes, so the scene's widgets can follow.
    std::function<void(const ButtonChooseWeapon&)> onChanged;

    void Choose();
    void HandleWeaponShot(GunData* _gundata);
    void HandleChangedWeapon(GunData* _gundata);

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void WriteAmmo();
};
