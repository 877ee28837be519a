// The pause popup of a level: resume, play the level again, or go back to the level map. Showing it pauses the
// music; the gameplay controller freezes the level when any popup shows.
#pragma once

#include "engine/core/Component.hpp"

namespace engine {
class Button;
}

class Pause : public engine::Component {
public:
    engine::Button* buBack = nullptr;
    engine::Button* buReplay = nullptr;
    engine::Button* buLevelSelection = nullptr;

    void Awake() override;
    void OnEnable() override;
    void SetButton(engine::Button* button);
};
