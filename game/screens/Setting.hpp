// The settings popup: music and sound switches (kept across runs by their managers), the community and rating
// links, the bug-report mail, the about popup, quitting, and back.
#pragma once

#include "engine/core/Component.hpp"

namespace engine {
class Button;
class Graphic;
class Image;
class Text;
}  // namespace engine

class Setting : public engine::Component {
public:
    engine::Button* buMusic = nullptr;
    engine::Button* buSound = nullptr;
    engine::Button* buFacebook = nullptr;
    engine::Button* buLikeUs = nullptr;
    engine::Button* buReport = nullptr;
    engine::Button* buAbout = nullptr;
    engine::Button* buMoregame = nullptr;
    engine::Button* buBack = nullptr;
    // What shows the switches' state: the button's picture (tinted grey when off) and its label.
    engine::Graphic* imaMusic = nullptr;
    engine::Graphic* imaSound = nullptr;
    engine::Text* txtMusic = nullptr;
    engine::Text* txtSound = nullptr;
    // The switches' glyphs: a note and a speaker, crossed out when off, so the state reads without colour.
    engine::Image* imaMusicIcon = nullptr;
    engine::Image* imaSoundIcon = nullptr;

    void Awake() override;
    void OnEnable() override;
    void SetButton(engine::Button* button);
    // Shows the music and sound switches as their managers are now.
    void UpdateState();
};
