// The floating damage number over a hit zombie (a pooled object): "-" and the value.
#pragma once

#include <string>

#include "engine/core/Component.hpp"

class TextValue : public engine::Component {
public:
    std::string text;  // what the world-space text shows

    void SetValue(int _value) { text = "-" + std::to_string(_value); }
};
