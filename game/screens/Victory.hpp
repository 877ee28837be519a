// The victory popup: when it shows it counts up the stars of the level just won in real time (the game is
// frozen behind it), records them, then opens the reward popup with the victory's gems. Continue is dead
// (tinted grey) until the count-up has finished.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Math.hpp"
#include "game/screens/PopupKeys.hpp"

namespace engine {
class Image;
class Text;
}  // namespace engine

class Victory : public engine::Component {
public:
    engine::GameObject* buContinue = nullptr;
    engine::GameObject* buRate = nullptr;
    std::string txtLevel;
    std::vector<engine::GameObject*> LIST_STAR;  // the three star images, in order
    engine::Transform* m_tranOfRay = nullptr;
    engine::Vector3 vEuler;

    engine::Color colorOfContinue{1, 1, 1, 1};  // the continue button image's tint
    // The widgets that show the fields above, when the popup has a look (set by its builder).
    engine::Image* imaContinue = nullptr;
    engine::Text* labelLevel = nullptr;
    static constexpr engine::Color kGrey{0.5f, 0.5f, 0.5f, 1};
    static constexpr float kPause = 0.5f;  // seconds of real time between the steps of the count-up

    // The click handler of both buttons.
    void SetButton(engine::GameObject* _bu);
    void Continue();
    void Rate();
    bool counting() const { return _counting; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;  // Return or Space is CONTINUE

private:
    engine::Routine IeCountStars();
    bool _counting = false;
    PopupKeys _keys;
};
