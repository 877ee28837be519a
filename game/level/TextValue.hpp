// The floating damage number over a hit zombie (a pooled object): "-" and the value. How many float at once is
// capped: under a hail of hits (every impact shows a number for every zombie in its radius) the oldest number
// starts over instead of the pool growing without end.
#pragma once

#include <string>

#include "engine/core/Component.hpp"
#include "engine/render/TextMesh.hpp"

class TextValue : public engine::Component {
public:
    engine::TextMesh* m_TextMesh = nullptr;  // set in the template
    std::string text;                        // what it shows

    // At most this many numbers float at once; the scene's pool never grows past it.
    static constexpr int kMostAlive = 120;

    void SetValue(int _value) {
        text = "-" + std::to_string(_value);
        if (m_TextMesh) m_TextMesh->text = text;
    }
};
