/*
 * Graphics reach their geometry through RectOf, which adds a missing RectTransform.
 */
#include "engine/ui/Graphic.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine {

RectTransform& Graphic::rectTransform() const {
    return RectOf(gameObject());
}

}  // namespace engine
