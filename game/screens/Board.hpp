// A counter placed on screens (the gems): shows the record's value while visible and follows OnUpdatedBoard, so
// it changes the moment gems are spent or won, without the screen opening again.
#pragma once

#include "engine/core/Component.hpp"

namespace engine {
class Text;
}

class Board : public engine::Component {
public:
    enum class TYPE { gem };

    TYPE eType = TYPE::gem;
    engine::Text* txtValue = nullptr;  // found among its children when it wakes

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void UpdateBoard();
};
