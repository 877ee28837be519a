/*
 * Draws one upgrade's cost and active state, and on a click hands itself to the upgrade screen's
 * info board. Start binds the click before it calls Init, which only reads the upgrade's data and
 * so can run again to redraw. The button of the first selected kind also clicks itself shortly
 * after the start.
 */
#include "game/screens/ButtonUpgrade.hpp"

#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/GameServices.hpp"
#include "game/data/TheUpgradeManager.hpp"
#include "game/screens/MainCode_Upgrade.hpp"
#include "game/screens/ScreenMotion.hpp"

namespace {
UpgradeData* DataOf(TheEnumManager::KIND_OF_UPGRADE kind) {
    const TheUpgradeManager* upgrades = TheUpgradeManager::Instance();
    return upgrades ? upgrades->GetUpgrade(kind) : nullptr;
}
}  // namespace

void ButtonUpgrade::Start() {
    if (!buThis) buThis = gameObject().GetComponent<engine::Button>();
    if (buThis) buThis->onClick.AddListener([this] { ClickMe(); });
    Init();
    // Takes the same path as a touch, click sound included.
    if (eUpgrade == kFirstSelected) Invoke(&ButtonUpgrade::ClickMe, kFirstSelectDelay);
}

void ButtonUpgrade::Init() {
    const UpgradeData* data = DataOf(eUpgrade);
    // With no data the button keeps the look the scene gave it.
    if (!data) return;
    if (txtValue) txtValue->text = std::to_string(data->iStar);
    if (imaIcon) imaIcon->SetSprite(data->bEQUIPED() ? data->sprIcon : data->sprIcon_gray);
    if (objActive) objActive->SetActive(data->bEQUIPED());
    if (imaStar && MainCode_Upgrade::Instance()) imaStar->SetSprite(MainCode_Upgrade::Instance()->sprStar);
}

void ButtonUpgrade::ClickMe() {
    Services().PlaySound("ui_click_next");
    MainCode_Upgrade* screen = MainCode_Upgrade::Instance();
    if (!screen) return;
    screen->m_BoardInfo.Show(*this);
    if (engine::GameObject* ring = screen->tranOfYellowCirle) {
        // Into the button's panel, first of its children: above the panel, under the buttons and their badges.
        if (engine::Transform* panel = transform().parent()) {
            ring->transform().SetParent(panel, true);
            ring->transform().SetAsFirstSibling();
        }
        // Placed after the change of parent, so the ring ends up on this button whichever panel it
        // came from.
        ring->transform().SetPosition(transform().position());
    }
    if (auto* pop = gameObject().GetComponent<PopIn>()) pop->Play(0.9f);
}
