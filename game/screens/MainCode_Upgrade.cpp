/*
 * Runs the upgrade screen, where one upgrade at a time is described on a board, activated with
 * stars or reset, and where the arrow keys walk between the upgrade buttons. BoardInfo::Show takes
 * the selected button and looks up its data, and both stay in place for the later Upgrade or
 * Reset. No star balance is kept here: the free stars are worked out on demand as those earned
 * less those tied up. After a change the board, the button and the star counter are brought up to
 * date and the record is saved.
 */
#include "game/screens/MainCode_Upgrade.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/GameServices.hpp"
#include "game/data/ThePlayerData.hpp"
#include "game/data/TheUpgradeManager.hpp"
#include "game/screens/ButtonUpgrade.hpp"
#include "game/screens/ScreenMotion.hpp"
#include "game/services/TheUiManager.hpp"

namespace {
const engine::Color kWhite{1, 1, 1, 1};
const engine::Color kGreyed{MainCode_Upgrade::kGrey, MainCode_Upgrade::kGrey, MainCode_Upgrade::kGrey, 1};
const engine::Color kActiveInk = engine::Color::FromHex("#7fd36b");
const engine::Color kReadyInk = engine::Color::FromHex("#f2c14e");
const engine::Color kShortInk = engine::Color::FromHex("#ff8a7a");

int StarsEarned() {
    const ThePlayerData* record = Services().Record();
    return record ? record->GetTotalStar() : 0;
}

int StarsTiedUp() {
    const TheUpgradeManager* upgrades = TheUpgradeManager::Instance();
    return upgrades ? upgrades->GetTotalStarEquied() : 0;
}

void Tint(engine::Button* button, engine::Color color) {
    if (!button) return;
    if (auto* face = button->gameObject().GetComponent<engine::Image>()) face->color = color;
}
}  // namespace

// ---- the controller ------------------------------------------------------------------------------------------

int MainCode_Upgrade::FreeStars() {
    // With 12 stars earned and 9 tied up, 3 are free. The board's state text and the check in
    // Upgrade both use this figure, so they agree.
    return StarsEarned() - StarsTiedUp();
}

void MainCode_Upgrade::Awake() {
    // BoardInfo reaches the screen through Instance(); while nothing is registered it skips the
    // star sprite and the counter update.
    RegisterInstance(this);
}

void MainCode_Upgrade::Start() {
    if (buBack) buBack->onClick.AddListener([this] { SetButton(buBack); });
    UpdateTextStar();
    // The note popup ("not enough stars") shows over this screen: the popup canvas follows this scene's camera,
    // as on every other screen, so it is letterboxed with the picture below it.
    if (TheUiManager* ui = TheUiManager::Instance()) ui->SetCameraForPopupCanvas(engine::Camera::main());
}

void MainCode_Upgrade::Update() {
    HandleKeys();
}

void MainCode_Upgrade::OnDisable() {
    Services().SaveRecord();
}

void MainCode_Upgrade::OnDestroy() {
    UnregisterInstance(this);
}

void MainCode_Upgrade::SetButton(engine::Button* button) {
    // Handles the back button alone; the board's two buttons go to BoardInfo::SetButton.
    if (!button || button != buBack) return;
    Services().PlaySound("ui_click_next");
    Services().LoadScene(GameServices::SCENE::LevelSelection);
}

void MainCode_Upgrade::UpdateTextStar() {
    // Shows tied up over earned, such as "9/12", not the number still free.
    if (txtStar_Yellow) txtStar_Yellow->text = std::to_string(StarsTiedUp()) + "/" + std::to_string(StarsEarned());
}

// Keyboard: the arrows move the selection to the nearest button that way, Return activates, Backspace or Delete
// resets, Escape (the phone's back key) goes back to the map. Nothing here while a popup (the note) is up: its
// own buttons have the keyboard then.
void MainCode_Upgrade::HandleKeys() {
    using engine::Input;
    using engine::Key;
    if (Services().IsAnyPopupShowing()) return;
    // The press that just closed the note is used up.
    if (Input::GetKeyDown(Key::Escape) && !Services().IsBackKeyTaken()) {
        SetButton(buBack);
        return;
    }
    // The keys take the same path as a click, so they meet the same refusals, and do nothing while
    // the board has no data.
    if (Input::GetKeyDown(Key::Return)) m_BoardInfo.SetButton(m_BoardInfo.buUpgrade);
    if (Input::GetKeyDown(Key::Backspace)) m_BoardInfo.SetButton(m_BoardInfo.buReset);

    engine::Vector2 dir{0, 0};
    // Each test overwrites the last, so two arrows pressed in one frame never give a diagonal:
    // Left with Up moves up.
    if (Input::GetKeyDown(Key::Left)) dir = {-1, 0};
    if (Input::GetKeyDown(Key::Right)) dir = {1, 0};
    if (Input::GetKeyDown(Key::Up)) dir = {0, 1};
    if (Input::GetKeyDown(Key::Down)) dir = {0, -1};
    if (dir.x == 0 && dir.y == 0) return;
    ButtonUpgrade* from = m_BoardInfo.m_ButtonUpgrade;
    // The search starts from the selected button, so the arrows do nothing until Show has been
    // given one.
    if (!from) return;
    const engine::Vector3 p = from->transform().position();
    ButtonUpgrade* best = nullptr;
    float bestCost = std::numeric_limits<float>::max();
    for (ButtonUpgrade* b : LIST_BUTTON_UPGRADE) {
        if (!b || b == from || !b->gameObject().activeInHierarchy()) continue;
        const engine::Vector3 q = b->transform().position();
        const float dx = q.x - p.x, dy = q.y - p.y;
        const float along = dx * dir.x + dy * dir.y;
        // Drops buttons behind the selected one or level with it; the small margin absorbs
        // rounding in the positions.
        if (along <= 0.01f) continue;
        // The size of the cross product with a unit direction is the sideways distance. For Up, a
        // button at offset (0, 4) costs 4, while a nearer one at (2, 1) costs 1 + 2.5 * 2 = 6 and
        // loses.
        const float across = std::abs(dx * dir.y - dy * dir.x);
        // Straight on first: a button in the next row right above beats a nearer one off to the side.
        const float cost = along + 2.5f * across;
        if (cost < bestCost) {
            bestCost = cost;
            best = b;
        }
    }
    // With nothing further that way the selection stays where it is.
    if (best) best->ClickMe();
}

// ---- the info board ------------------------------------------------------------------------------------------

void MainCode_Upgrade::BoardInfo::Show(ButtonUpgrade& button) {
    m_ButtonUpgrade = &button;
    if (buReset) {
        // Show runs for each selection and again after a change. Without clearing first, the
        // listeners would pile up and one click would run the action several times.
        buReset->RemoveAllListeners();
        buReset->onClick.AddListener([this] { SetButton(buReset); });
    }
    if (buUpgrade) {
        buUpgrade->RemoveAllListeners();
        buUpgrade->onClick.AddListener([this] { SetButton(buUpgrade); });
    }
    const TheUpgradeManager* upgrades = TheUpgradeManager::Instance();
    DATA = upgrades ? upgrades->GetUpgrade(button.eUpgrade) : nullptr;
    Refresh();
    if (imaIcon && imaIcon->transform().parent())
        if (auto* pop = imaIcon->transform().parent()->gameObject().GetComponent<PopIn>()) pop->Play(0.9f);
}

void MainCode_Upgrade::BoardInfo::Refresh() {
    // With no data the board keeps its previous texts and pictures.
    if (!DATA) return;
    const MainCode_Upgrade* screen = MainCode_Upgrade::Instance();
    if (txtValueStar) txtValueStar->text = std::to_string(DATA->iStar);
    if (txtName) txtName->text = DATA->strName;
    if (txtContent) txtContent->text = DATA->strContent;
    if (imaStar && screen) imaStar->SetSprite(screen->sprStar);
    const bool active = DATA->bEQUIPED();
    if (imaIcon) imaIcon->SetSprite(active ? DATA->sprIcon : DATA->sprIcon_gray);
    // The tint is only a look: a greyed button still takes clicks, and Upgrade or Reset answers
    // with the refusal sound.
    Tint(buUpgrade, active ? kGreyed : kWhite);
    Tint(buReset, active ? kWhite : kGreyed);
    if (txtState) {
        // A cost of 5 with 3 stars free gives 2 missing; zero or less means it can be afforded.
        // The active case is tested first because the stars no longer matter then, and debug mode
        // next because Upgrade skips the star check there.
        const int missing = DATA->iStar - MainCode_Upgrade::FreeStars();
        if (active) {
            txtState->text = "ACTIVE";
            txtState->color = kActiveInk;
        } else if (Services().IsDebugMode()) {
            txtState->text = "DEBUG MODE: NO STARS NEEDED";
            txtState->color = kReadyInk;
        } else if (missing <= 0) {
            txtState->text = "READY TO UPGRADE";
            txtState->color = kReadyInk;
        } else {
            txtState->text = "NEED " + std::to_string(missing) + (missing == 1 ? " MORE STAR" : " MORE STARS");
            txtState->color = kShortInk;
        }
    }
}

void MainCode_Upgrade::BoardInfo::SetButton(engine::Button* button) {
    // Reset and Upgrade use DATA without testing it, so they rely on this guard.
    if (!button || !DATA) return;
    if (button == buReset) Reset();
    if (button == buUpgrade) Upgrade();
}

void MainCode_Upgrade::BoardInfo::Reset() {
    if (!DATA->bEQUIPED()) {
        Services().PlaySound("ui_cannot");
        return;
    }
    Services().PlaySound("ui_click_next");
    // The data must change before the redraw, since Show and UpdateTextStar read the new state
    // from it.
    DATA->Remove();
    if (m_ButtonUpgrade) Show(*m_ButtonUpgrade);
    if (m_ButtonUpgrade) m_ButtonUpgrade->Init();
    if (MainCode_Upgrade* screen = MainCode_Upgrade::Instance()) screen->UpdateTextStar();
    Services().SaveRecord();
}

void MainCode_Upgrade::BoardInfo::Upgrade() {
    if (DATA->bEQUIPED()) {
        Services().PlaySound("ui_cannot");
        return;
    }
    // Exactly enough stars will do: a cost of 3 passes with 3 free.
    if (!Services().IsDebugMode() && MainCode_Upgrade::FreeStars() < DATA->iStar) {
        Services().PlaySound("ui_cannot");
        Services().ShowPopup(GameServices::POP_UP::note);
        Services().SetNote("no_enought_star_to_upgrade");
        return;
    }
    Services().PlaySound("ui_click_next");
    DATA->Upgrade();
    if (m_ButtonUpgrade) Show(*m_ButtonUpgrade);
    if (m_ButtonUpgrade) m_ButtonUpgrade->Init();
    if (MainCode_Upgrade* screen = MainCode_Upgrade::Instance()) screen->UpdateTextStar();
    // Saved at once, so the change doesn't wait for the save in OnDisable.
    Services().SaveRecord();
}
