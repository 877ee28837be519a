// The tutorial system's template: the manager, its canvas above the popups, and the five tutorials of a new
// player as content, each step with its target, text and delay. RegisterTutorialContent registers the template
// the data manager creates for a player without stars.
//
// The tutorials, in the order of LIST_TUTORIAL (the last one's completion ends the system):
//   check_in         the daily check-in: today's card, then the reward popup's take button
//   level_selection  the level map after that reward: level 1, the easy button, start
//   weapon           the armory on a new player's first visit: a gun of the list, then start
//   gameplay         the first level: shoot the barrel, reload, the supports
//   equip_fn90       the FN P90 just unlocked: the reward popup's take button, then its equip button
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "game/core/SceneKinds.hpp"
#include "game/core/TutorialKinds.hpp"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace content {

inline constexpr const char* kTutorialTemplate = "TutorialSystem";

// One step as content.
struct TutorialStep {
    tutorial_kinds::TUTORIAL tutorial;
    float delay;                                              // seconds of game time before it shows
    const char* text;                                         // the bubble
    std::function<engine::GameObject*()> target;              // found afresh every frame
    std::optional<scene_kinds::POP_UP> popup = std::nullopt;  // shows only over this popup
    bool doneWhenTargetGoes = false;  // its target going away (the barrel shot) counts as the touch
    float dim = 0.78f;                // how dark the frame gets (lighter where the field must stay readable)
};

// The steps of the game's tutorials, in order within each tutorial.
const std::vector<TutorialStep>& TutorialSteps();
// The order of LIST_TUTORIAL.
const std::vector<tutorial_kinds::TUTORIAL>& TutorialOrder();

// Builds a tutorial system from these steps under a new root (inactive parts made inactive, nothing woken
// beyond what the caller's build wakes); returns the root.
engine::GameObject* BuildTutorialSystem(engine::World& world, const std::vector<TutorialStep>& steps,
                                        const std::vector<tutorial_kinds::TUTORIAL>& order);

void RegisterTutorialContent();

// The first object of this name that is active in the running scenes (screens share names like "buBack" with
// the hidden popups), or none.
engine::GameObject* FindActive(const char* name);

}  // namespace content
