// The note popup: a one-line message with a confirm button (a lack of gems or stars, the reset confirmation, the
// marketplace message). Callers show the `note` popup first, then put the note on show with SetNote.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.hpp"
#include "engine/core/Singleton.hpp"
#include "game/screens/PopupKeys.hpp"

namespace engine {
class Button;
class Text;
}  // namespace engine

class Note : public engine::Component, public engine::Singleton<Note> {
public:
    enum class NOTE { no_gem, reset_game, no_enought_star, no_enought_star_to_upgrade, buy_nft };

    static inline std::string NOTE_CONTENT;  // the name of the note on show

    engine::Button* buBack = nullptr;
    engine::Button* buDone = nullptr;
    engine::Text* txtContent = nullptr;

    // Takes the name of a NOTE value; a name not among them leaves the text as it was.
    static void SetNote(const std::string& _id);
    // The message of a note by name, or none.
    static std::optional<std::string_view> Message(std::string_view _id);

    void Awake() override;
    void OnEnable() override;
    // Return is OK, except on the reset question: wiping a save takes a deliberate tap.
    void Update() override;
    void SetButton(engine::Button* button);

private:
    PopupKeys _keys;
};
