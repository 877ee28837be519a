// The about popup: the game's logo, its address and contact mail, the reset button (behind the reset note) and
// the link to more games.
#pragma once

#include "engine/core/Component.hpp"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

class AboutUs : public engine::Component {
public:
    engine::Button* buBack = nullptr;
    engine::Button* buResetGame = nullptr;
    engine::Button* buMoregame = nullptr;
    engine::Text* txtContent = nullptr;
    engine::Image* imaLogo = nullptr;

    void Awake() override;
    void Start() override;
    void SetButton(engine::Button* button);
};
