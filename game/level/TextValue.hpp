// The floating damage number over a hit zombie (a pooled object): "-" and the value. Hits on one zombie that
// follow each other within kAddUpSeconds add into the number already rising over it (a stream of hits reads as
// one growing total, not a column of equal numbers). How many float at once is capped: under a hail of hits
// the oldest number starts over instead of the pool growing without end.
#pragma once

#include <cstdio>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/render/TextMesh.hpp"

class TextValue : public engine::Component {
public:
    engine::TextMesh* m_TextMesh = nullptr;  // set in the template
    std::string text;                        // what it shows

    // At most this many numbers float at once; the scene's pool never grows past it.
    static constexpr int kMostAlive = 120;
    // A hit this soon after the last one on the same zombie adds into its number.
    static constexpr float kAddUpSeconds = 0.4f;

    int iValue = 0;               // the total shown
    const void* owner = nullptr;  // whose hits it adds up (the zombie's HP record); none once it starts over

    void SetValue(int _value) {
        iValue = _value;
        // Short enough for the string's own buffer: a number shown never allocates.
        char buf[16];
        std::snprintf(buf, sizeof buf, "-%d", _value);
        text = buf;
        if (m_TextMesh) m_TextMesh->text = text;
    }
    void AddValue(int _value) { SetValue(iValue + _value); }
};
