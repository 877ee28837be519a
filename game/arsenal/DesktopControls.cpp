#include "game/arsenal/DesktopControls.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/input/Input.hpp"
#include "game/arsenal/ButtonChooseWeapon.hpp"
#include "game/core/GameServices.hpp"
#include "game/level/MainCode_Gameplay.hpp"

using engine::Input;
using engine::Key;

void DesktopControls::Update() {
    if (Services().IsConducting()) return;
    MainCode_Gameplay* g = MainCode_Gameplay::Instance();
    if (!g) return;

    if (Input::GetKeyDown(Key::Escape)) {
        if (Services().IsPopupShowing(GameServices::POP_UP::pause)) {
            Services().HidePopup(GameServices::POP_UP::pause);
        } else if (g->buPause) {
            g->SetButtonUI(g->buPause);  // pauses only while playing, as the button does
        }
    }
    // The rest acts on the level being played, as the HUD's buttons do under an open popup: not at all.
    if (g->eGameStatus != MainCode_Gameplay::GAME_STATUS::playing) return;

    static constexpr Key kSlotKeys[] = {Key::Alpha1, Key::Alpha2, Key::Alpha3, Key::Alpha4, Key::Alpha5};
    for (size_t i = 0; i < 5 && i < LIST_SLOT.size(); ++i) {
        ButtonChooseWeapon* slot = LIST_SLOT[i];
        if (Input::GetKeyDown(kSlotKeys[i]) && slot && slot->gameObject().activeSelf() && slot->GUN_DATA)
            slot->Choose();
    }
    if (Input::GetKeyDown(Key::R) && g->buResetGun) g->SetButtonUI(g->buResetGun);
    if (Input::GetKeyDown(Key::Tab) && g->buCallSupport) g->SetButtonUI(g->buCallSupport);
}
