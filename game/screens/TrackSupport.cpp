/*
 * Binds a row to the support named by eSupport and prints its stock. Setup does the binding once,
 * whether the tab or Awake calls it first, and ends with ShowInfo. The stock label is plain text,
 * so ShowInfo must be called again after the stock changes.
 */
#include "game/screens/TrackSupport.hpp"

#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/GameServices.hpp"
#include "game/data/SupportData.hpp"
#include "game/data/TheWeaponManager.hpp"
#include "game/screens/ArmoryLook.hpp"
#include "game/screens/LabelText.hpp"
#include "game/screens/MainCode_Weapon.hpp"

using namespace armory_look;

void TrackSupport::Setup() {
    // A second pass would add a second click listener, and one press would then run ButtonThis
    // twice. The lookup below is not repeated either, so the weapon manager has to exist by the
    // first call.
    if (_setUp) return;
    _setUp = true;
    if (!buThis) buThis = gameObject().GetComponent<engine::Button>();
    if (buThis) buThis->onClick.AddListener([this] { ButtonThis(); });
    if (TheWeaponManager* weapons = TheWeaponManager::Instance()) SUPPORT_DATA = weapons->GetSupport(eSupport);
    if (SUPPORT_DATA) {
        label_text::SetName(txtName, SUPPORT_DATA->strName);
        SetSprite(imaIcon, SUPPORT_DATA->sprIcon);
    }
    ShowInfo();
}

engine::Image* TrackSupport::Background() const {
    return ImageOf(buThis);
}

void TrackSupport::ButtonThis() {
    if (!Services().IsCheckRightInput()) return;
    Services().PlaySound("ui_wood_board");
    if (MainCode_Weapon* armory = MainCode_Weapon::Instance()) armory->m_MainPanelSupport.ShowTrack(this);
}

void TrackSupport::ShowInfo() {
    // Leaves the label as it was when there is no support or no saved data to read a stock from.
    if (!SUPPORT_DATA || !SUPPORT_DATA->m_data) return;
    label_text::Set(txtCurrentValue,
                    std::to_string(SUPPORT_DATA->DATA().iCurrentValue) + "/" + std::to_string(SUPPORT_DATA->iMaxValue));
}
