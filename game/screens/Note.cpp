/*
 * Shows a short message chosen by name and carries out what its confirm button means. SetNote
 * stores the name in the shared NOTE_CONTENT and fills in the text; SetButton later reads that
 * name to decide between resetting the game, opening the marketplace link or just closing. Taps
 * and the Return key both end in SetButton.
 */
#include "game/screens/Note.hpp"

#include <array>
#include <utility>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/Log.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/platform/Prefs.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/GameServices.hpp"
#include "game/data/TheDataManager.hpp"
#include "game/screens/LabelText.hpp"
#include "game/services/TheUiManager.hpp"

namespace {
// The names here must match the strings callers pass to SetNote.
constexpr std::array<std::pair<std::string_view, std::string_view>, 5> kMessages{{
    {"no_gem", "You don't have enough gems."},
    {"reset_game", "You will lost all data! \n Do you want continue?"},
    {"no_enought_star", "You don't have enough stars to unlock it!"},
    {"no_enought_star_to_upgrade", "You don't have enough stars to upgrade!"},
    {"buy_nft", "Go to online nft marketplace!"},
}};
}  // namespace

// The view points into the constant table, so it stays valid after the call.
std::optional<std::string_view> Note::Message(std::string_view _id) {
    for (const auto& [name, text] : kMessages)
        if (name == _id) return text;
    return std::nullopt;
}

void Note::Awake() {
    // An instance that fails to register gets no listeners.
    if (!RegisterInstance(this)) return;
    for (engine::Button* b : {buBack, buDone})
        if (b) b->onClick.AddListener([this, b] { SetButton(b); });
}

void Note::OnEnable() {
    _keys.Opened();
}

void Note::Update() {
    // Escape is the popup manager's back key, which taps BACK.
    if (_keys.Pressed(TheUiManager::POP_UP::note, engine::Key::Return) && NOTE_CONTENT != "reset_game")
        PopupKeys::Act(*this, [this] { SetButton(buDone); });
}

void Note::SetNote(const std::string& _id) {
    Note* self = Instance();
    if (self && self->buBack) self->buBack->gameObject().SetActive(true);
    // Stored even when the name has no message or no popup exists, so SetButton acts on the latest
    // name.
    NOTE_CONTENT = _id;
    const auto message = Message(_id);
    if (self && message) label_text::Set(self->txtContent, std::string(*message));
}

void Note::SetButton(engine::Button* button) {
    if (button == buBack) {
        Services().PlaySound("ui_click_back");
        Services().HidePopup(TheUiManager::POP_UP::note);
        return;
    }
    if (button != buDone) return;
    Services().PlaySound("ui_click_next");
    if (NOTE_CONTENT == "reset_game") {
        if (TheDataManager* data = TheDataManager::Instance()) data->ResetGame();
    } else if (NOTE_CONTENT == "buy_nft") {
        const std::string link = engine::Prefs::GetString("MarketplaceLink");
        engine::Log("UI").debug("MARKETPLACE link {}", link);
        // With no stored link the popup just closes.
        if (!link.empty()) Services().OpenLink(link);
    }
    Services().HidePopup(TheUiManager::POP_UP::note);
}
