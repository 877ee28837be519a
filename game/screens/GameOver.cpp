#include "game/screens/GameOver.hpp"

#include "game/screens/VictoryHooks.hpp"

void Gameover::OnEnable() {
    VictoryHooks::PlaySound("ui_game_over");
    VictoryHooks::PlayMusic("gameOver");
}

void Gameover::SetButton(engine::GameObject* _bu) {
    if (!_bu) return;
    if (_bu == buReplay) {
        VictoryHooks::PlaySound("ui_click_next");
        VictoryHooks::LoadScene("Gameplay");  // the same level and difficulty: the record still holds them
    } else if (_bu == buLevelSelection) {
        VictoryHooks::PlaySound("ui_click_next");
        VictoryHooks::LoadScene("LevelSelection");
    } else if (_bu == buShop) {
        VictoryHooks::PlaySound("ui_click_next");
        VictoryHooks::ShowPopup(TheUiManager::POP_UP::note);
        if (VictoryHooks::setNote) VictoryHooks::setNote("buy_nft");
    }
}
