// Plays a character's named states. Each state is a clip of keyframed tracks on the object's descendants, found
// by name (the rig's parts): position, rotation and scale as offsets from the rest pose the parts had when the
// animator first bound to them (starting a clip puts back only what some clip of the set animates, so the
// animator's own object, or any part no track names, can be moved by the game freely), colour (inherited down the
// parts, so a track on "root" fades the whole character, item slots included) and sprite swaps.
//
// Integer and bool parameters drive transitions, checked every frame before the clip advances ("AnimationState"
// picks the soldier's state, "isShooting" the gun's). Every animator advances in the frame's animate step on
// scaled time, times its own `speed`. Play on an inactive animator is kept and takes effect when it becomes
// active; an animator that becomes active without one restarts its default state, as a pooled zombie should.
// Parameters survive deactivation.
#pragma once

#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/render/Animation.hpp"

namespace engine {

class SpriteRenderer;
class Transform;
struct Sprite;

class Animator : public Component {
public:
    static constexpr float kKeepTime = std::numeric_limits<float>::quiet_NaN();

    float speed = 1;

    // The states to play ("sprites/zombies/zombie_1/anims"); false (logged) when they cannot be loaded.
    bool Load(std::string_view animsResourcePath);
    void SetAnimations(const AnimationSet* set);
    const AnimationSet* animations() const { return _set; }

    // Starts `state` at normalizedTime x its length. With the default (kKeepTime) a state already playing goes
    // on where it is and another starts at its beginning. `layer` is accepted for the game's calls; there is
    // one layer. Unknown states are logged and ignored.
    void Play(std::string_view state, int layer = -1, float normalizedTime = kKeepTime);

    void SetInteger(std::string_view name, int value) { _ints[std::string(name)] = value; }
    int GetInteger(std::string_view name) const;
    void SetBool(std::string_view name, bool value) { _bools[std::string(name)] = value; }
    bool GetBool(std::string_view name) const;
    // Transitions added here are checked after the ones in the file, in the order added.
    void AddTransition(AnimTransition t) { _transitions.push_back(std::move(t)); }

    const std::string& currentState() const { return _state; }
    bool IsInState(std::string_view state) const { return _state == state; }
    // Seconds into the current state / its length; grows past 1 as a looping clip repeats.
    float normalizedTime() const;
    // A one-shot clip has reached its end.
    bool finished() const;

    // One step: transitions, then the clip advances by dt x speed and the pose is applied.
    void Advance(float dt);
    // Advances every active animator (the frame's animate step).
    static void UpdateAll(float dt);

    void OnEnable() override;
    void OnDisable() override;

private:
    struct Bound {
        Transform* transform = nullptr;
        ObjectId id;  // a part the game destroyed is skipped, never touched
        Vector3 restPosition;
        float restRotation = 0;
        Vector3 restScale{1, 1, 1};
        SpriteRenderer* renderer = nullptr;
        const Sprite* restSprite = nullptr;
        // What some clip of the set animates, the only properties a new clip puts back to rest.
        bool tracksPosition = false, tracksRotation = false, tracksScale = false, tracksSprite = false;
    };
    void Bind();
    void MarkTracked();
    void StartClip(const AnimClip* clip, float normalizedTime);
    void ResetPose();
    void ApplyPose();
    bool ConditionsHold(const AnimTransition& t) const;
    const Sprite* SpriteFor(const std::string& path);

    const AnimationSet* _set = nullptr;
    const AnimClip* _clip = nullptr;
    std::string _state;
    float _time = 0;
    bool _bound = false;
    bool _hasPending = false;
    std::string _pendingState;
    float _pendingTime = 0;
    bool _colorsTouched = false;
    std::unordered_map<std::string, int> _ints;
    std::unordered_map<std::string, bool> _bools;
    std::vector<AnimTransition> _transitions;
    std::unordered_map<std::string, Bound> _parts;
    struct Tinted {
        SpriteRenderer* renderer = nullptr;
        ObjectId id;
    };
    std::vector<Tinted> _renderers;  // every renderer below, for inherited colour
    std::unordered_map<std::string, const Sprite*> _sprites;
    // The playing clip's tracks resolved once: the part each animates (null: none of that name) and, for a
    // sprite track, the sprite of each key. A frame then looks nothing up by name.
    const AnimClip* _resolvedClip = nullptr;
    std::vector<Bound*> _trackParts;
    std::vector<std::vector<const Sprite*>> _trackSprites;
    void Resolve();
    // This frame's colour tracks by part; a handful, searched in place.
    std::vector<std::pair<const Transform*, Color>> _frameColors;
    int _slot = -1;
};

}  // namespace engine
