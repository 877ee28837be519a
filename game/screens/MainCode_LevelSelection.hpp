// The level map's controller (the LevelSelection scene). It shows the levels one board of fifteen at a time,
// with the stars won on each, the total stars, the gem counter and the buttons to the settings, the upgrade
// screen, the online account and its marketplace. Touching an open level opens the difficulty popup, which
// offers the difficulties the player has earned and goes on to the armory. When the map opens it asks once,
// half a second later, whether a daily check-in is due, and opens the check-in popup if so.
//
// Sections: the difficulty popup record · scene fields · working fields · lifecycle · buttons · board ·
// difficulty popup · account buttons and reminder marks · keyboard.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/Singleton.hpp"
#include "game/core/TheEnumManager.hpp"

namespace engine {
class Animator;
class Button;
class GameObject;
class Image;
class Text;
class Transform;
struct Sprite;
}  // namespace engine

class ButtonLevel;

class MainCode_LevelSelection : public engine::Component, public engine::Singleton<MainCode_LevelSelection> {
public:
    // The difficulty popup, set in the scene: a panel of the map's own canvas, not one of the shared popups.
    struct DifficuftPopup {
        engine::Button* buClose = nullptr;
        engine::Button* buEasy = nullptr;
        engine::Button* buNormal = nullptr;
        engine::Button* buNightmare = nullptr;
        engine::Button* buStart = nullptr;
        engine::Transform* m_tranOfButtonChoose = nullptr;  // the marker on the chosen difficulty
        engine::Image* imaStarOfLevel = nullptr;
        engine::Image* sprBackgroundLevel = nullptr;  // the level's background and its frame
        engine::Image* sprFrameBackground = nullptr;
        const engine::Sprite* sprButton_Normal = nullptr;
        const engine::Sprite* sprButton_Normal_lock = nullptr;
        const engine::Sprite* sprButton_Nightmare = nullptr;
        const engine::Sprite* sprButton_Nightmare_lock = nullptr;
        engine::Text* txtLevel = nullptr;
        const engine::Sprite* SPRITE_OF_ZERO_STAR = nullptr;
        std::vector<const engine::Sprite*> LIST_STAR_SPRITE;  // 1, 2, 3 stars
        int iCurrentStar = -1;                                // the chosen level's stars
        // What the level holds: its number of waves, and whether a boss waits at the end.
        engine::Text* txtInfo = nullptr;
    };

    // ---- set in the scene ---------------------------------------------------------------------------------
    engine::GameObject* POPUP_DIFFICUFT = nullptr;
    DifficuftPopup m_DifficuftPopup;
    engine::Animator* m_animatorOfLevelBoard = nullptr;
    engine::Button* buMapNext = nullptr;
    engine::Button* buMapBack = nullptr;
    engine::Button* buShop = nullptr;
    engine::Button* buSetting = nullptr;
    engine::Button* buUpgrade = nullptr;
    engine::Button* buWalletConnect = nullptr;
    engine::Text* txtCountMap = nullptr;
    engine::Text* txtTotalStar = nullptr;
    engine::Transform* GROUP_LEVEL_BUTTONS = nullptr;  // the level buttons, in board order
    const engine::Sprite* sprCurrentLevelSprite = nullptr;
    const engine::Sprite* sprLockedLevelSprite = nullptr;
    std::vector<const engine::Sprite*> SPRITE_OF_LEVEL;  // a won level with 1, 2, 3 stars
    engine::Transform* tranRay = nullptr;
    engine::Vector3 vEuler;
    // The board's own picture and name, one per battlefield; a board past the last picture repeats them.
    engine::Image* imaBoard = nullptr;
    std::vector<const engine::Sprite*> LIST_SPRITE_OF_BOARD;
    engine::Text* txtBoardName = nullptr;
    std::vector<std::string> LIST_NAME_OF_BOARD;
    // The ring that shows which level the arrow keys are on; hidden until a key moves it.
    engine::Transform* tranKeyFocus = nullptr;

    // ---- working fields ---------------------------------------------------------------------------------
    int iIndexOfMap = 0;        // the board shown, from 0
    int iTotalLevelButton = 0;  // level buttons on a board
    int iTotalMap = 3;

    static constexpr int kLevelsPerBoard = 15;
    static constexpr float kRayTurn = 0.2f;       // degrees a frame
    static constexpr float kCheckInDelay = 0.5f;  // seconds of real time after the start
    static constexpr float kBoardDelay = 0.02f;   // seconds of real time before a board is filled
    static constexpr float kWalletRecheck = 60;   // seconds before an offline account is asked again
    static constexpr engine::Vector3 kRayAway{1000, 1000, 1000};
    static constexpr engine::Color kOfflineText{0.6588235f, 0.0470588f, 0.0627451f, 1};
    static constexpr engine::Color kComingSoonText{0.8313726f, 0.8313726f, 0, 1};
    static constexpr engine::Color kGreyPicture{0.5f, 0.5f, 0.5f, 1};

    // ---- lifecycle ----------------------------------------------------------------------------------------
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // ---- buttons ------------------------------------------------------------------------------------------
    // The handler of every button of the scene and of the difficulty popup.
    void SetButton(engine::Button* button);

    // ---- board --------------------------------------------------------------------------------------------
    // Fills the board of this index (after a short real-time wait) and restarts the board animation.
    void InitMap(int _index);
    ButtonLevel* LevelButton(int slot) const;
    // Levels in the game (the data manager's count; 45 without one).
    static int TotalLevels();

    // ---- difficulty popup ---------------------------------------------------------------------------------
    void SetActiveDifficuftPopup(bool _active);
    void ShowInfo();
    bool IsDifficuftPopupShowing() const;

    // ---- account buttons and reminder marks ---------------------------------------------------------------
    void updateWalletIcon();
    void updateNoteIcon();
    void updateNoteIcon2();

private:
    engine::Routine IeInitMap(int _index);
    engine::Routine IeAskCheckIn();
    void ChooseDifficulty(TheEnumManager::DIFFICUFT difficulty);
    void MoveMarker(TheEnumManager::DIFFICUFT difficulty);
    engine::Button* DifficultyButton(TheEnumManager::DIFFICUFT difficulty) const;
    void ShowBoard(int index);
    void HandleKeys();
    void MoveKeyFocus(int step);
    void PlaceKeyFocus();

    engine::RoutineHandle _boardRoutine{};
    int _keyFocus = -1;  // the slot the arrow keys are on; −1 before the first key
    // The account client's flags as the account buttons last showed them.
    bool _shownNetLive = false;
    bool _shownNftLive = false;
};
