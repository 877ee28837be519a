/*
 * Small widget changes that write straight to the object they are given and keep no state of their
 * own. The button helpers reach their target by two routes: LabelOf finds the text in a child, and
 * ImageOf takes the picture on the button's own object. ShowNote alone works on no widget and goes
 * to the game services.
 */
#include "game/screens/ArmoryLook.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/Texture.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/GameServices.hpp"

namespace armory_look {

void SetColor(engine::Image* image, engine::Color color) {
    if (image) image->color = color;
}

void SetSprite(engine::Image* image, std::string_view path) {
    if (!image) return;
    image->sprite = path.empty() ? nullptr : engine::LoadSprite(path);
}

void SetActive(engine::GameObject* obj, bool active) {
    if (obj) obj->SetActive(active);
}

void SetActive(engine::Button* button, bool active) {
    if (button) button->gameObject().SetActive(active);
}

namespace {
// Searches on each call, and null covers three cases: no button, no child of that name, or a child
// without a Text.
engine::Text* LabelOf(engine::Button* button) {
    if (!button) return nullptr;
    engine::Transform* t = button->transform().Find("Label");
    return t ? t->gameObject().GetComponent<engine::Text>() : nullptr;
}
}  // namespace

void SetLabel(engine::Button* button, std::string text) {
    if (engine::Text* label = LabelOf(button)) label->text = std::move(text);
}

std::string LabelText(engine::Button* button) {
    engine::Text* label = LabelOf(button);
    return label ? label->text : std::string();
}

engine::Image* ImageOf(engine::Button* button) {
    return button ? button->gameObject().GetComponent<engine::Image>() : nullptr;
}

void SetTint(engine::Button* button, engine::Color color) {
    SetColor(ImageOf(button), color);
}

bool IsShown(const engine::Button* button) {
    return button && button->gameObject().activeSelf();
}

void ShowPrice(engine::Text* price, bool show) {
    // The text's parent is the group to hide and the group's parent is taken for the button, so
    // the price must sit exactly two levels below it for the label to be found.
    engine::Transform* group = price ? price->transform().parent() : nullptr;
    if (!group) return;
    group->gameObject().SetActive(show);
    // The label sits above the price, or in the middle of the button when there is none.
    engine::Transform* button = group->parent();
    engine::Transform* label = button ? button->Find("Label") : nullptr;
    if (!label) return;
    engine::RectTransform& rt = engine::RectOf(label->gameObject());
    rt.SetAnchoredPosition({rt.anchoredPosition().x, show ? kLabelOverPrice : kLabelAlone});
}

void Rebind(engine::Button* button, std::function<void()> action) {
    if (!button) return;
    // Without this, a second call would stack its action on the first and one click would run
    // both.
    button->RemoveAllListeners();
    button->onClick.AddListener(std::move(action));
}

void ShowNote(std::string_view note) {
    Services().ShowPopup(GameServices::POP_UP::note);
    Services().SetNote(note);
}

}  // namespace armory_look
