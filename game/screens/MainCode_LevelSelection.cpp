#include "game/screens/MainCode_LevelSelection.hpp"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/Resources.hpp"
#include "engine/core/Transform.hpp"
#include "engine/input/Input.hpp"
#include "engine/platform/Log.hpp"
#include "engine/platform/Prefs.hpp"
#include "engine/render/Animator.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Texture.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/GameServices.hpp"
#include "game/data/TheDataManager.hpp"
#include "game/data/TheUpgradeManager.hpp"
#include "game/level/LevelData.hpp"
#include "game/screens/ButtonLevel.hpp"
#include "game/screens/CheckIn.hpp"
#include "game/services/TheUiManager.hpp"

using DIFFICUFT = TheEnumManager::DIFFICUFT;
using engine::Input;
using engine::Key;

namespace {
spdlog::logger& Log() {
    return engine::Log("Map");
}

int TotalStars() {
    const ThePlayerData* record = Services().Record();
    return record ? record->GetTotalStar() : 0;
}

void SetText(engine::Text* text, std::string value) {
    if (text) text->text = std::move(value);
}
}  // namespace

int MainCode_LevelSelection::TotalLevels() {
    const TheDataManager* data = TheDataManager::Instance();
    return data ? data->TOTAL_LEVEL_IN_GAME : 45;
}

// ---- lifecycle ------------------------------------------------------------------------------------------------

void MainCode_LevelSelection::Awake() {
    RegisterInstanceIfNone(this);
    if (TheUiManager* ui = TheUiManager::Instance()) ui->SetCameraForPopupCanvas(engine::Camera::main());
    const int levels = TotalLevels();
    iTotalMap = std::max(1, (levels + kLevelsPerBoard - 1) / kLevelsPerBoard);
    const ThePlayerData* record = Services().Record();
    const int won = record ? static_cast<int>(record->LIST_STAR.size()) : 0;
    // A player past the first board opens on the second, however far they have come; never on a board the game
    // does not have (a game of one board).
    iIndexOfMap = std::min({won / kLevelsPerBoard, 1, iTotalMap - 1});
}

void MainCode_LevelSelection::OnDestroy() {
    UnregisterInstance(this);
}

void MainCode_LevelSelection::Start() {
    for (engine::Button* b : {buMapNext, buMapBack, buShop, buSetting, buUpgrade, buWalletConnect})
        if (b) b->onClick.AddListener([this, b] { SetButton(b); });
    updateWalletIcon();
    updateNoteIcon2();
    iTotalLevelButton = GROUP_LEVEL_BUTTONS ? GROUP_LEVEL_BUTTONS->childCount() : 0;
    InitMap(iIndexOfMap);
    SetText(txtTotalStar, std::to_string(TotalStars()));
    const DifficuftPopup& d = m_DifficuftPopup;
    for (engine::Button* b : {d.buClose, d.buEasy, d.buNormal, d.buNightmare, d.buStart})
        if (b) b->onClick.AddListener([this, b] { SetButton(b); });
    StartRoutine(IeAskCheckIn());
}

engine::Routine MainCode_LevelSelection::IeAskCheckIn() {
    co_await engine::WaitRealtime{kCheckInDelay};
    ThePlayerData* record = Services().Record();
    if (record && record->IsReadyToGetCheckIn()) {
        Services().PlaySound("ui_wood_board");
        Services().ShowPopup(GameServices::POP_UP::check_in);
    }
}

void MainCode_LevelSelection::Update() {
    vEuler.z -= kRayTurn;
    if (tranRay) tranRay->SetLocalRotation(vEuler.z);
    // The account client asks the service on its own minute; the buttons follow the moment its answer lands
    // rather than at this screen's next look, so a service that comes back shows within the client's minute.
    if (Services().isNetLive() != _shownNetLive || Services().isNFTLive() != _shownNftLive) updateWalletIcon();
    HandleKeys();
}

// ---- buttons --------------------------------------------------------------------------------------------------

void MainCode_LevelSelection::SetButton(engine::Button* button) {
    if (!button || !Services().IsCheckRightInput()) return;
    const DifficuftPopup& d = m_DifficuftPopup;
    if (button == buMapNext) {
        Services().PlaySound("ui_click_next");
        ShowBoard(iIndexOfMap + 1 < iTotalMap ? iIndexOfMap + 1 : 0);
    } else if (button == buMapBack) {
        Services().PlaySound("ui_click_back");
        ShowBoard(iIndexOfMap > 0 ? iIndexOfMap - 1 : iTotalMap - 1);
    } else if (button == buSetting) {
        Services().PlaySound("ui_click_next");
        Services().ShowPopup(GameServices::POP_UP::setting);
    } else if (button == buUpgrade) {
        Services().PlaySound("ui_click_next");
        Services().LoadScene(GameServices::SCENE::Upgrade);
    } else if (button == buWalletConnect) {
        if (!Services().isNFTLive() || !Services().isNetLive()) return;
        Services().PlaySound("ui_click_next");
        Services().ShowPopup(GameServices::POP_UP::wallet_connect);
        updateNoteIcon();
    } else if (button == buShop) {
        if (!Services().isNFTLive() || !Services().isNetLive()) return;
        Services().PlaySound("ui_click_next");
        Services().ShowPopup(GameServices::POP_UP::note);
        Services().SetNote("buy_nft");
    } else if (button == d.buClose) {
        Services().PlaySound("ui_click_back");
        SetActiveDifficuftPopup(false);
    } else if (button == d.buEasy) {
        ChooseDifficulty(DIFFICUFT::easy);
    } else if (button == d.buNormal) {
        ChooseDifficulty(DIFFICUFT::normal);
    } else if (button == d.buNightmare) {
        ChooseDifficulty(DIFFICUFT::nightmare);
    } else if (button == d.buStart) {
        Log().debug("START");
        Services().PlaySound("sfx_gun_shotgun");
        Services().LoadScene(GameServices::SCENE::Weapon);
    }
}

// ---- board ----------------------------------------------------------------------------------------------------

ButtonLevel* MainCode_LevelSelection::LevelButton(int slot) const {
    if (!GROUP_LEVEL_BUTTONS || slot < 0 || slot >= GROUP_LEVEL_BUTTONS->childCount()) return nullptr;
    return GROUP_LEVEL_BUTTONS->GetChild(slot)->gameObject().GetComponent<ButtonLevel>();
}

void MainCode_LevelSelection::ShowBoard(int index) {
    iIndexOfMap = index;
    InitMap(iIndexOfMap);
}

void MainCode_LevelSelection::InitMap(int _index) {
    if (tranRay) tranRay->SetPosition(kRayAway);
    // A second board asked for within the wait replaces the first, so a quick double tap shows the last one.
    if (_boardRoutine) StopRoutine(_boardRoutine);
    _boardRoutine = StartRoutine(IeInitMap(_index));
}

engine::Routine MainCode_LevelSelection::IeInitMap(int _index) {
    co_await engine::WaitRealtime{kBoardDelay};
    _boardRoutine = {};
    for (int i = 0; i < iTotalLevelButton; ++i) {
        ButtonLevel* level = LevelButton(i);
        if (!level) continue;
        level->Init(i + iTotalLevelButton * _index);
        if (level->Unlock && level->iStar <= 0 && tranRay) tranRay->SetPosition(level->transform().position());
    }
    SetText(txtCountMap, std::to_string(_index + 1) + "/" + std::to_string(iTotalMap));
    if (imaBoard && !LIST_SPRITE_OF_BOARD.empty())
        imaBoard->sprite = LIST_SPRITE_OF_BOARD[static_cast<size_t>(_index) % LIST_SPRITE_OF_BOARD.size()];
    if (!LIST_NAME_OF_BOARD.empty())
        SetText(txtBoardName, LIST_NAME_OF_BOARD[static_cast<size_t>(_index) % LIST_NAME_OF_BOARD.size()]);
    if (m_animatorOfLevelBoard && m_animatorOfLevelBoard->animations() &&
        !m_animatorOfLevelBoard->animations()->states.empty())
        m_animatorOfLevelBoard->Play(m_animatorOfLevelBoard->animations()->defaultState, -1, 0);
    if (_keyFocus >= 0) PlaceKeyFocus();
}

// ---- difficulty popup -----------------------------------------------------------------------------------------

bool MainCode_LevelSelection::IsDifficuftPopupShowing() const {
    return POPUP_DIFFICUFT && POPUP_DIFFICUFT->activeInHierarchy();
}

void MainCode_LevelSelection::SetActiveDifficuftPopup(bool _active) {
    if (!POPUP_DIFFICUFT) return;
    POPUP_DIFFICUFT->SetActive(_active);
    if (_active) ShowInfo();
}

engine::Button* MainCode_LevelSelection::DifficultyButton(DIFFICUFT difficulty) const {
    switch (difficulty) {
        case DIFFICUFT::easy:
            return m_DifficuftPopup.buEasy;
        case DIFFICUFT::normal:
            return m_DifficuftPopup.buNormal;
        case DIFFICUFT::nightmare:
            return m_DifficuftPopup.buNightmare;
    }
    return nullptr;
}

void MainCode_LevelSelection::MoveMarker(DIFFICUFT difficulty) {
    engine::Button* target = DifficultyButton(difficulty);
    if (m_DifficuftPopup.m_tranOfButtonChoose && target)
        m_DifficuftPopup.m_tranOfButtonChoose->SetPosition(target->transform().position());
}

void MainCode_LevelSelection::ShowInfo() {
    DifficuftPopup& d = m_DifficuftPopup;
    ThePlayerData* record = Services().Record();
    const int level = record ? record->iCurrentLevel : 0;
    SetText(d.txtLevel, "LEVEL " + std::to_string(level + 1));
    d.iCurrentStar = record ? record->GetStar(level) : -1;

    auto picture = [](engine::Button* b, const engine::Sprite* sprite) {
        if (!b) return;
        if (auto* image = b->gameObject().GetComponent<engine::Image>()) image->sprite = sprite;
    };
    const bool normalOpen = d.iCurrentStar >= 1, nightmareOpen = d.iCurrentStar >= 2;
    picture(d.buNormal, normalOpen ? d.sprButton_Normal : d.sprButton_Normal_lock);
    picture(d.buNightmare, nightmareOpen ? d.sprButton_Nightmare : d.sprButton_Nightmare_lock);

    const DIFFICUFT preselected = nightmareOpen ? DIFFICUFT::nightmare
                                  : normalOpen  ? DIFFICUFT::normal
                                                : DIFFICUFT::easy;
    if (record) record->CURRENT_DIFFICUFT = preselected;
    MoveMarker(preselected);

    if (d.imaStarOfLevel) {
        if (d.iCurrentStar <= 0 || d.LIST_STAR_SPRITE.empty()) {
            d.imaStarOfLevel->sprite = d.SPRITE_OF_ZERO_STAR;
        } else {
            const size_t i = std::min(static_cast<size_t>(d.iCurrentStar), d.LIST_STAR_SPRITE.size()) - 1;
            d.imaStarOfLevel->sprite = d.LIST_STAR_SPRITE[i];
        }
    }

    // The level's own battlefield, from its configuration; a level without one shows the default level's.
    const LevelData* config = engine::Resources::Load<LevelData>(LevelData::ResourcePath(level + 1));
    if (!config) config = engine::Resources::Load<LevelData>(LevelData::kDefaultPath);
    auto show = [](engine::Image* image, const std::string& path) {
        if (!image) return;
        image->sprite = path.empty() ? nullptr : engine::LoadSprite(path);
        // A picture that is not there draws nothing rather than a white box.
        image->color.a = image->sprite ? 1.0f : 0.0f;
    };
    show(d.sprBackgroundLevel, config ? config->sprBackground : std::string());
    show(d.sprFrameBackground, config ? config->sprBackgroundFrame : std::string());
    if (d.txtInfo) {
        std::string info;
        if (config) {
            info = std::to_string(config->iTotalWave) + (config->iTotalWave == 1 ? " WAVE" : " WAVES");
            if (!config->prefabBoss.empty()) info += "  +  BOSS";
        }
        d.txtInfo->text = info;
    }
}

void MainCode_LevelSelection::ChooseDifficulty(DIFFICUFT difficulty) {
    const DifficuftPopup& d = m_DifficuftPopup;
    const bool debug = Services().IsDebugMode();
    const bool allowed = difficulty == DIFFICUFT::easy ||
                         (difficulty == DIFFICUFT::normal && (d.iCurrentStar >= 1 || debug)) ||
                         (difficulty == DIFFICUFT::nightmare && (d.iCurrentStar >= 2 || debug));
    if (!allowed) {
        Services().PlaySound("ui_cannot");
        Services().ShowPopup(GameServices::POP_UP::note);
        Services().SetNote("no_enought_star");
        Log().debug("LOCKED");
        return;
    }
    Services().PlaySound("ui_click_next");
    if (ThePlayerData* record = Services().Record()) record->CURRENT_DIFFICUFT = difficulty;
    MoveMarker(difficulty);
}

// ---- account buttons and reminder marks -----------------------------------------------------------------------

namespace {
// The label among a button's children and the button's own picture.
engine::Text* LabelOf(engine::Button* b) {
    return b ? b->gameObject().GetComponentInChildren<engine::Text>(true) : nullptr;
}
engine::Image* PictureOf(engine::Button* b) {
    return b ? b->gameObject().GetComponent<engine::Image>() : nullptr;
}
engine::GameObject* ChildNamed(engine::Button* b, std::string_view name) {
    engine::Transform* t = b ? b->transform().Find(name) : nullptr;
    return t ? &t->gameObject() : nullptr;
}
void ShowMark(engine::Button* b, std::string_view name, bool show) {
    if (engine::GameObject* mark = ChildNamed(b, name)) mark->SetActive(show);
}
}  // namespace

void MainCode_LevelSelection::updateWalletIcon() {
    auto look = [](engine::Button* b, const std::string& text, engine::Color textColor, engine::Color tint) {
        if (engine::Text* label = LabelOf(b)) {
            label->text = text;
            label->color = textColor;
        }
        if (engine::Image* picture = PictureOf(b)) picture->color = tint;
    };
    _shownNetLive = Services().isNetLive();
    _shownNftLive = Services().isNFTLive();
    if (!_shownNetLive) {
        look(buWalletConnect, "Disconnected", kOfflineText, kGreyPicture);
        look(buShop, "Disconnected", kOfflineText, kGreyPicture);
        ShowMark(buWalletConnect, "NOTE2", false);
        // The service may come back (the account client asks again on its own): look again in a minute.
        CancelInvoke(&MainCode_LevelSelection::updateWalletIcon);
        Invoke(&MainCode_LevelSelection::updateWalletIcon, kWalletRecheck);
        return;
    }
    if (!_shownNftLive) {
        look(buWalletConnect, "Coming Soon", kComingSoonText, kGreyPicture);
        look(buShop, "Coming Soon", kComingSoonText, kGreyPicture);
        ShowMark(buWalletConnect, "NOTE2", false);
        return;
    }
    look(buWalletConnect, "Connect Wallet", engine::Color::white(), engine::Color::white());
    look(buShop, "Shop", engine::Color::white(), engine::Color::white());
    updateNoteIcon();
}

void MainCode_LevelSelection::updateNoteIcon() {
    Log().debug("Update icon!!!");
    ShowMark(buWalletConnect, "NOTE2", engine::Prefs::GetString("Wallet").empty());
}

void MainCode_LevelSelection::updateNoteIcon2() {
    Log().debug("Update icon222!!!");
    const TheUpgradeManager* upgrades = TheUpgradeManager::Instance();
    const int spent = upgrades ? upgrades->GetTotalStarEquied() : 0;
    ShowMark(buUpgrade, "NOTE", TotalStars() - spent > 5);
}

// ---- keyboard -------------------------------------------------------------------------------------------------
//
// The arrow keys walk a ring along the road (and on to the next or previous board past either end), Return or
// Space touches the level under it, Escape opens the settings. In the difficulty popup the arrows and 1-3 pick
// a difficulty, Return starts and Escape closes. Each key goes through the same handler a touch does, so it
// gets the same sounds and refusals; none acts while a tutorial step waits for its touch.

void MainCode_LevelSelection::HandleKeys() {
    if (Services().IsConducting()) return;
    if (Input::Raw().GetMouseButtonDown(0)) {
        // A pointer player does not need the ring.
        _keyFocus = -1;
        if (tranKeyFocus) tranKeyFocus->gameObject().SetActive(false);
    }
    const DifficuftPopup& d = m_DifficuftPopup;
    const bool confirm = Input::GetKeyDown(Key::Return) || Input::GetKeyDown(Key::Space);
    // The popups close with Escape themselves (the popup manager taps their back buttons), and a popup
    // closed by this very press leaves the key used up.
    if (Services().IsAnyPopupShowing() || Services().IsBackKeyTaken()) return;
    if (IsDifficuftPopupShowing()) {
        const ThePlayerData* record = Services().Record();
        const int chosen = record ? static_cast<int>(record->CURRENT_DIFFICUFT) : 0;
        if (Input::GetKeyDown(Key::Escape)) SetButton(d.buClose);
        if (confirm) SetButton(d.buStart);
        if (Input::GetKeyDown(Key::Left) && chosen > 0) SetButton(DifficultyButton(static_cast<DIFFICUFT>(chosen - 1)));
        if (Input::GetKeyDown(Key::Right) && chosen < 2)
            SetButton(DifficultyButton(static_cast<DIFFICUFT>(chosen + 1)));
        static constexpr Key kPick[] = {Key::Alpha1, Key::Alpha2, Key::Alpha3};
        for (int i = 0; i < 3; ++i)
            if (Input::GetKeyDown(kPick[i])) SetButton(DifficultyButton(static_cast<DIFFICUFT>(i)));
        return;
    }
    if (Input::GetKeyDown(Key::Escape)) SetButton(buSetting);
    if (Input::GetKeyDown(Key::Left) || Input::GetKeyDown(Key::Up)) MoveKeyFocus(-1);
    if (Input::GetKeyDown(Key::Right) || Input::GetKeyDown(Key::Down)) MoveKeyFocus(+1);
    if (confirm && _keyFocus >= 0)
        if (ButtonLevel* level = LevelButton(_keyFocus)) level->OnClick();
}

void MainCode_LevelSelection::MoveKeyFocus(int step) {
    if (iTotalLevelButton <= 0) return;
    if (_keyFocus < 0) {
        // The first key lands on the next level to win (where the ray is), else on the board's first level.
        _keyFocus = 0;
        for (int i = 0; i < iTotalLevelButton; ++i)
            if (ButtonLevel* level = LevelButton(i); level && level->Unlock && level->iStar <= 0) _keyFocus = i;
        PlaceKeyFocus();
        return;
    }
    // Slots past the last level of the game take no focus: the buttons may still show the old board.
    auto empty = [this](int slot) { return slot + iTotalLevelButton * iIndexOfMap + 1 > TotalLevels(); };
    const int next = _keyFocus + step;
    if (next < 0 || next >= iTotalLevelButton || empty(next)) {
        // Past either end of the board: on to the neighbouring board, as its arrow button does.
        SetButton(step > 0 ? buMapNext : buMapBack);
        _keyFocus = step > 0 ? 0 : iTotalLevelButton - 1;
        // The last board may end early: land on its last level.
        while (_keyFocus > 0 && empty(_keyFocus))
            --_keyFocus;
    } else {
        _keyFocus = next;
    }
    PlaceKeyFocus();
}

void MainCode_LevelSelection::PlaceKeyFocus() {
    ButtonLevel* level = LevelButton(_keyFocus);
    if (!tranKeyFocus || !level) return;
    tranKeyFocus->gameObject().SetActive(true);
    tranKeyFocus->SetPosition(level->transform().position());
}
