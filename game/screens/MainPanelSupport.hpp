// The armory's explosives tab: the four supports (rows placed in the scene) with their stock, and the detail
// panel of the selected one with its name, icon, description, stock and the buy button, which buys one unit at
// a time up to the support's maximum. Owned by MainCode_Weapon. (Supports have no levels to upgrade here.)
#pragma once

#include <vector>

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

class TrackSupport;

class MainPanelSupport {
public:
    std::vector<TrackSupport*> LIST_TRACK;  // set in the scene
    TrackSupport* CURRENT_TRACK = nullptr;

    engine::Button* buBuy = nullptr;
    engine::Text* txtName = nullptr;
    engine::Text* txtValue = nullptr;
    engine::Text* txtContent = nullptr;
    engine::Text* txtPriceToBuy = nullptr;
    engine::Image* imaMainIcon = nullptr;
    engine::Text* txtMaxValue = nullptr;  // "/ 20" beside the stock
    engine::Text* txtStats = nullptr;     // what one unit does, upgrades included

    void Init();
    void ShowTrack(TrackSupport* row);
    void StateOfButtons(TrackSupport* row);
    void Buy();
};
