// The rating request: first "Enjoying this game?", and on a yes, the question of a rating in the store.
#pragma once

#include "engine/core/Component.hpp"

namespace engine {
class Button;
class Text;
}  // namespace engine

class Rate : public engine::Component {
public:
    enum class TYLE { EnjoyingThisGame = 0, HowAboutARating = 2 };

    TYLE eTyle = TYLE::EnjoyingThisGame;
    engine::Button* buYes = nullptr;
    engine::Button* buNot = nullptr;
    engine::Text* txtContent = nullptr;
    engine::Text* txtYes = nullptr;  // the buttons' labels
    engine::Text* txtNot = nullptr;

    void Awake() override;
    void OnEnable() override;
    void SetButton(engine::Button* button);

private:
    void SetTexts();
};
