// Keeps the armory's detail panels alive: the picked item floats gently over its turning light and pops in
// again (through its PopIn) whenever the pick changes. Decoration only, in real time.
#pragma once

#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace engine {
class Image;
struct Sprite;
}  // namespace engine

class PopIn;

class ArmoryShowcase : public engine::Component {
public:
    struct Piece {
        engine::Image* icon = nullptr;  // the picked item's picture
        PopIn* pop = nullptr;           // on the same object
    };
    std::vector<Piece> LIST_SHOWCASE;

    void Start() override;
    void Update() override;

private:
    struct State {
        engine::Vector3 home;
        const engine::Sprite* shown = nullptr;
    };
    std::vector<State> _state;
    float _time = 0;
};
