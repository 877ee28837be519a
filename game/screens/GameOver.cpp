#include "game/screens/GameOver.hpp"

#include "game/core/GameServices.hpp"

void Gameover::OnEnable() {
    _keys.Opened();
    Services().PlaySound("ui_game_over");
    Services().PlayMusic("gameOver");
}

void Gameover::Update() {
    // Escape stays unanswered here, as on every popup that waits for its own choice.
    if (_keys.Pressed(GameServices::POP_UP::gameover, engine::Key::Return))
        PopupKeys::Act(*this, [this] { SetButton(buReplay); });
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
