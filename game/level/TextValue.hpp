// The floating damage number over a hit zombie (a pooled object): "-" and the value.
#pragma once

#include <string>

#include "engine/core/Component.hpp"
#include "engine/render/TextMesh.hpp"

class TextValue : public engine::Component {
public:
    engine::TextMesh* m_TextMesh = nullptr;  // set in the template
    std::string text;                        // what it shows

    void SetValue(int _value) {
        text = "-" + std::to_string(_value);
        if (m_TextMesh) m_TextMesh->text = text;
    }
};
