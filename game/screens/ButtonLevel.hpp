// One numbered level button of the level map. A board shows fifteen of them; the map gives each the level index
// of its slot (Init) whenever a board is shown, and the button then shows that level's state: its stars, the
// gold picture of the next level to win, a lock, or nothing at all for a slot past the last level.
#pragma once

#include "engine/core/Component.hpp"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

class ButtonLevel : public engine::Component {
public:
    engine::Button* buButtonLevel = nullptr;
    engine::Text* txtLevel = nullptr;
    bool Unlock = false;  // may be chosen
    int iLevel = 0;       // zero-based level index
    int iStar = -1;       // the level's stars, −1 for none
    // The button's picture (set by the scene).
    engine::Image* imaButton = nullptr;

    static constexpr float kLockedText = 0.75f;  // the number of a locked level, dimmed and see-through

    void Awake() override;
    // Shows the level of this index; the map calls it for every slot of the board it shows.
    void Init(int _level);
    // The touch handler.
    void OnClick();
    // A slot past the last level of the game: no level, no touch.
    bool IsEmptySlot() const;
};
