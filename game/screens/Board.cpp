/*
 * Copies the gem count from the player record into a text, at once on enabling and then on each
 * event until it is disabled.
 */
#include "game/screens/Board.hpp"

#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/TheEventManager.hpp"
#include "game/data/TheDataManager.hpp"
#include "game/screens/LabelText.hpp"

void Board::Awake() {
    if (!txtValue) txtValue = gameObject().GetComponentInChildren<engine::Text>(true);
}

void Board::OnEnable() {
    // Filled before subscribing, as changes made while it was disabled never reached it.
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
