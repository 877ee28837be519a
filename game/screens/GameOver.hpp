// The game-over popup: replay the same level, go to the level map, or read the marketplace note.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "game/screens/PopupKeys.hpp"

class Gameover : public engine::Component {
public:
    engine::GameObject* buReplay = nullptr;
    engine::GameObject* buLevelSelection = nullptr;
    engine::GameObject* buShop = nullptr;

    void SetButton(engine::GameObject* _bu);
    void OnEnable() override;
    void Update() override;  // Return is REPLAY

private:
    PopupKeys _keys;
};
