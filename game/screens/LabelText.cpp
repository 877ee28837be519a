#include "game/screens/LabelText.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/ui/Text.hpp"

namespace label_text {

engine::Text* ShadowOf(engine::Text* label) {
    if (!label) return nullptr;
    engine::Transform* parent = label->transform().parent();
    if (!parent) return nullptr;
    engine::Transform* shadow = parent->Find(label->gameObject().name() + "Shadow");
    return shadow ? shadow->gameObject().GetComponent<engine::Text>() : nullptr;
}

void Set(engine::Text* label, std::string text) {
    if (!label) return;
    if (engine::Text* shadow = ShadowOf(label)) shadow->text = text;
    label->text = std::move(text);
}

}  // namespace label_text
