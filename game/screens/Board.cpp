#include "game/screens/Board.hpp"

#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/ui/Text.hpp"
#include "game/data/TheDataManager.hpp"
#include "game/screens/LabelText.hpp"
#include "game/services/TheEventManager.hpp"

void Board::Awake() {
    if (!txtValue) txtValue = gameObject().GetComponentInChildren<engine::Text>(true);
    // A shadowed label: the front copy is the one after its shadow.
    if (txtValue && txtValue->gameObject().name().ends_with("Shadow")) {
        const std::string front = txtValue->gameObject().name().substr(0, txtValue->gameObject().name().size() - 6);
        engine::Transform* parent = txtValue->transform().parent();
        if (engine::Transform* t = parent ? parent->Find(front) : nullptr)
            txtValue = t->gameObject().GetComponent<engine::Text>();
    }
}

void Board::OnEnable() {
    UpdateBoard();
    TheEventManager::OnUpdatedBoard.Subscribe(this, &Board::UpdateBoard);
}

void Board::OnDisable() {
    TheEventManager::OnUpdatedBoard.Unsubscribe(this, &Board::UpdateBoard);
}

void Board::UpdateBoard() {
    const ThePlayerData* record = TheDataManager::Record();
    if (!record) return;
    if (eType == TYPE::gem) label_text::Set(txtValue, std::to_string(record->iGem));
}
