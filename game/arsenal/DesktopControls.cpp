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

    // An open popup takes Escape itself (the pause popup resumes, as its button does); with none up, the key
    // pauses, and only while playing, as the button does.
    if (Input::GetKeyDown(Key::Escape) && !Services().IsBackKeyTaken() && !Services().IsAnyPopupShowing() && g->buPause)
        g->SetButtonUI(g->buPause);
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
