#include "game/screens/GameOver.hpp"

#include "game/core/GameServices.hpp"

void Gameover::OnEnable() {
    Services().PlaySound("ui_game_over");
    Services().PlayMusic("gameOver");
}

void Gameover::SetButton(engine::GameObject* _bu) {
    if (!_bu) return;
    if (_bu == buReplay) {
        Services().PlaySound("ui_click_next");
        Services().LoadScene(
            GameServices::SCENE::Gameplay);  // the same level and difficulty: the record still holds them
    } else if (_bu == buLevelSelection) {
        Services().PlaySound("ui_click_next");
        Services().LoadScene(GameServices::SCENE::LevelSelection);
    } else if (_bu == buShop) {
        Services().PlaySound("ui_click_next");
        Services().ShowPopup(GameServices::POP_UP::note);
        Services().SetNote("buy_nft");
    }
}
