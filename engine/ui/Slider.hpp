// A value between minValue and maxValue set by pressing or dragging along the slider, left to right. The
// fill rect's right anchor and the handle's anchors follow the value. The pointer is measured against the
// fill rect's parent (the fill area) when there is one, else against the slider's own rect.
#pragma once

#include "engine/ui/PointerHandler.hpp"
#include "engine/ui/UiEvent.hpp"

namespace engine {

class RectTransform;

class Slider : public PointerHandler {
public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    RectTransform* fillRect = nullptr;
    RectTransform* handleRect = nullptr;
    UiEvent<float> onValueChanged;

    float value() const { return _value; }
    void SetValue(float v);  // clamped (and rounded with wholeNumbers); listeners run when it changes
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * t); }

    bool WantsPress() const override { return true; }
    bool WantsDrag() const override { return true; }
    bool UsesDragThreshold() const override { return false; }
    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void Awake() override { UpdateVisuals(); }

    // The normalised value under a window-pixel position.
    float NormalizedAt(const PointerEvent& e) const;

private:
    float Sanitize(float v) const;
    void UpdateVisuals();
    float _value = 0;
};

}  // namespace engine
