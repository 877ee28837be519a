/*
 * Plays the clips of an AnimationSet on an Animator's object and the parts below it. Bind records
 * the parts' rest pose, Play picks a clip, and StartClip returns tracked properties to rest before
 * posing. In each step UpdateAll goes through the shared registry of enabled animators, and
 * Advance tests transitions, moves the clock and calls ApplyPose, which combines sampled values
 * with the rest pose. Resolve turns a clip's part and sprite names into pointers when the clip
 * changes. A Play on an inactive animator, or one without a set, is kept until OnEnable or
 * SetAnimations can use it.
 */
#include "engine/render/Animator.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/core/Resources.hpp"
#include "engine/core/Transform.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/Log.hpp"
#include "engine/render/SpriteRenderer.hpp"

namespace engine {

namespace {
// Enabled animators in the order they were enabled. `holes` says that some entries are null and
// wait for UpdateAll to close the gaps.
struct Registry {
    std::vector<Animator*> list;
    bool holes = false;
};
Registry& registry() {
    static Registry r;
    return r;
}

void CollectByName(Transform& t, std::unordered_map<std::string, Transform*>& out) {
    for (Transform* c : t.children()) {
        out.emplace(c->gameObject().name(), c);  // the first (shallowest, earliest) of a name wins
        CollectByName(*c, out);
    }
}
}  // namespace

// ---------------------------------------------------------------------------
// set-up

bool Animator::Load(std::string_view path) {
    const AnimationSet* set = Resources::Load<AnimationSet>(path);
    // On failure SetAnimations is not reached, so the animator keeps the set it had.
    if (!set) {
        Log("Render").error("{}: no usable animations", path);
        return false;
    }
    SetAnimations(set);
    return true;
}

void Animator::SetAnimations(const AnimationSet* set) {
    _set = set;
    // The old clip belongs to the old set. With it cleared, Play can't take it for already playing
    // and Advance does nothing until a new one starts.
    _clip = nullptr;
    _state.clear();
    if (_bound) MarkTracked();
    if (!_set) return;
    if (isActiveAndEnabled()) {
        // A Play asked for earlier wins over the default state.
        if (_hasPending) {
            _hasPending = false;
            Play(_pendingState, -1, _pendingTime);
        } else {
            Play(_set->defaultState, -1, 0);
        }
    }
}

// The rest pose is whatever the transforms hold at this moment, so this must run before a clip has
// moved anything; StartClip sees to that. Binding again in mid-clip would record the animated pose
// as rest.
void Animator::Bind() {
    _bound = true;
    // The resolved track pointers lead into _parts, which is about to be cleared. Forgetting the
    // resolved clip makes ApplyPose look them up again.
    _resolvedClip = nullptr;
    _parts.clear();
    _renderers.clear();
    std::unordered_map<std::string, Transform*> byName;
    // The object itself goes in first, so a child with the same name can't take its entry, and a
    // track can animate the object by its own name.
    byName.emplace(gameObject().name(), &transform());
    CollectByName(transform(), byName);
    for (auto& [name, t] : byName) {
        Bound b;
        b.transform = t;
        // The id is kept beside the pointer so that IsAlive can be asked before the pointer is
        // used.
        b.id = t->gameObject().id();
        b.restPosition = t->localPosition();
        b.restRotation = t->localRotation();
        b.restScale = t->localScale();
        b.renderer = t->gameObject().GetComponent<SpriteRenderer>();
        b.restSprite = b.renderer ? b.renderer->sprite : nullptr;
        _parts.emplace(name, b);
    }
    std::vector<SpriteRenderer*> renderers;
    // Inactive children are included, so a part shown later still takes the colour of the parts
    // above it.
    gameObject().GetComponentsInChildren(renderers, /*includeInactive=*/true);
    for (SpriteRenderer* r : renderers)
        _renderers.push_back({r, r->gameObject().id()});
    MarkTracked();
}

// Flags what any clip of the set animates, not just the current one, so ResetPose can undo
// whichever clip played last. Properties without a track stay unflagged, and ResetPose leaves them
// to the game.
void Animator::MarkTracked() {
    for (auto& [name, b] : _parts)
        b.tracksPosition = b.tracksRotation = b.tracksScale = b.tracksSprite = false;
    if (!_set) return;
    for (const AnimClip& clip : _set->states)
        for (const AnimTrack& track : clip.tracks) {
            auto it = _parts.find(track.part);
            if (it == _parts.end()) continue;
            Bound& b = it->second;
            switch (track.property) {
                case TrackProperty::Position:
                    b.tracksPosition = true;
                    break;
                case TrackProperty::Rotation:
                    b.tracksRotation = true;
                    break;
                case TrackProperty::Scale:
                    b.tracksScale = true;
                    break;
                case TrackProperty::Sprite:
                    b.tracksSprite = true;
                    break;
                case TrackProperty::Color:
                    break;
            }
        }
    // Room for the largest clip of the set, so that starting any clip later allocates nothing: otherwise every
    // pooled zombie would grow these on its first death, hundreds of times into a level.
    // The sprites that sprite tracks swap in are looked up now for the same reason (a look-up only reads the
    // picture's size; its pixels are made when it is first drawn).
    size_t tracks = 0, keys = 0, colors = 0;
    for (const AnimClip& clip : _set->states) {
        tracks = std::max(tracks, clip.tracks.size());
        size_t clipColors = 0;
        for (const AnimTrack& track : clip.tracks) {
            if (track.property == TrackProperty::Sprite) {
                keys = std::max(keys, track.keys.size());
                for (const Keyframe& k : track.keys)
                    SpriteFor(k.sprite);
            }
            clipColors += track.property == TrackProperty::Color;
        }
        colors = std::max(colors, clipColors);
    }
    _trackParts.reserve(tracks);
    if (_trackSprites.size() < tracks) _trackSprites.resize(tracks);
    for (std::vector<const Sprite*>& sprites : _trackSprites)
        sprites.reserve(keys);
    _frameColors.reserve(colors);
}

// Builds lists that run parallel to the clip: _trackParts[i] belongs to tracks[i], and
// _trackSprites[i][k] to its key k. An unknown part gets a null entry instead of being skipped, so
// the indices stay in step.
void Animator::Resolve() {
    _resolvedClip = _clip;
    _trackParts.clear();
    if (_trackSprites.size() < _clip->tracks.size()) _trackSprites.resize(_clip->tracks.size());  // kept, never shrunk
    for (size_t i = 0; i < _clip->tracks.size(); ++i) {
        const AnimTrack& track = _clip->tracks[i];
        auto it = _parts.find(track.part);
        _trackParts.push_back(it == _parts.end() ? nullptr : &it->second);
        // Cleared for tracks of every kind, since the slot may still hold sprites from the
        // previous clip.
        _trackSprites[i].clear();
        if (track.property == TrackProperty::Sprite)
            for (const Keyframe& k : track.keys)
                _trackSprites[i].push_back(SpriteFor(k.sprite));
    }
}

const Sprite* Animator::SpriteFor(const std::string& path) {
    auto it = _sprites.find(path);
    if (it != _sprites.end()) return it->second;
    const Sprite* s = LoadSprite(path);
    // The result is stored even if it is null, so a path is looked up once per animator.
    _sprites.emplace(path, s);
    return s;
}

// ---------------------------------------------------------------------------
// playing

void Animator::Play(std::string_view state, int /*layer*/, float normalizedTime) {
    // A NaN time means that no start time was given. It lets a clip that is already playing go on
    // and starts a different one at 0, while an explicit 0 restarts even the same clip. Times are
    // fractions of the clip's length. An unknown state logs a warning and leaves the current clip
    // running.
    if (!isActiveAndEnabled() || !_set) {
        // Kept for when the animator becomes active (a pooled object is set up before it is shown).
        _hasPending = true;
        // One request is remembered, so a later Play replaces an earlier one.
        _pendingState = std::string(state);
        _pendingTime = std::isnan(normalizedTime) ? 0 : normalizedTime;
        return;
    }
    const AnimClip* clip = _set->Find(state);
    if (!clip) {
        Log("Render").warn("{}: no animation state '{}'", gameObject().name(), state);
        return;
    }
    if (clip == _clip && std::isnan(normalizedTime)) return;  // already playing: go on
    StartClip(clip, std::isnan(normalizedTime) ? 0 : normalizedTime);
}

void Animator::StartClip(const AnimClip* clip, float normalizedTime) {
    if (!_bound) Bind();
    // Must come before the new pose: a part that the old clip moved and the new one does not track
    // would otherwise stay where it was.
    ResetPose();
    _clip = clip;
    _state = clip->name;
    // A start of 0.5 in a clip of 2 seconds sets the clock to 1 second.
    _time = normalizedTime * clip->length;
    ApplyPose();
}

int Animator::GetInteger(std::string_view name) const {
    // A parameter that was never set reads as 0, so a condition "equals 0" on it holds. Flags live
    // in a separate table and read as false.
    auto it = _ints.find(std::string(name));
    return it == _ints.end() ? 0 : it->second;
}

bool Animator::GetBool(std::string_view name) const {
    auto it = _bools.find(std::string(name));
    return it != _bools.end() && it->second;
}

float Animator::normalizedTime() const {
    // The clock is not wrapped for loops, so this can pass 1: 5 seconds into a looping clip of
    // length 2 gives 2.5.
    return _clip && _clip->length > 0 ? _time / _clip->length : 0;
}

bool Animator::finished() const {
    // A looping clip never finishes, so a transition with exitAtEnd does not leave it.
    return _clip && !_clip->loop && _time >= _clip->length;
}

bool Animator::ConditionsHold(const AnimTransition& t) const {
    // All conditions must hold, and an empty list holds at once.
    for (const AnimCondition& c : t.conditions) {
        int v = GetInteger(c.parameter);
        bool ok = true;
        switch (c.op) {
            case AnimCondition::Op::Equals:
                ok = v == c.value;
                break;
            case AnimCondition::Op::NotEquals:
                ok = v != c.value;
                break;
            case AnimCondition::Op::Greater:
                ok = v > c.value;
                break;
            case AnimCondition::Op::Less:
                ok = v < c.value;
                break;
            case AnimCondition::Op::IsTrue:
                ok = GetBool(c.parameter);
                break;
            case AnimCondition::Op::IsFalse:
                ok = !GetBool(c.parameter);
                break;
        }
        if (!ok) return false;
    }
    return true;
}

void Animator::Advance(float dt) {
    if (!_set || !_clip) return;
    // Transitions first, so a parameter set in this frame's Update shows in this frame's pose.
    auto check = [&](const std::vector<AnimTransition>& list) {
        // The first transition that applies wins, the set's own list before _transitions, and at
        // most one is taken per step. "*" leaves out the target state, which would otherwise
        // restart in each step while the conditions hold.
        for (const AnimTransition& t : list) {
            bool from = t.from == _state || (t.from == "*" && t.to != _state);
            if (!from || (t.exitAtEnd && !finished()) || !ConditionsHold(t)) continue;
            if (const AnimClip* next = _set->Find(t.to)) {
                StartClip(next, 0);
                return true;
            }
        }
        return false;
    };
    bool moved = check(_set->transitions) || check(_transitions);
    // The clock moves after the check, so a one-shot shows its end pose before it leaves: at 0.98
    // of 1 second, a step of 0.05 gives 1.03, posed as 1, and the next step sees it finished. A
    // clip that has just started shows time 0 and does not use dt.
    if (!moved) _time += dt * speed;
    ApplyPose();
}

void Animator::ResetPose() {
    World& world = gameObject().world();
    for (auto& [name, b] : _parts) {
        if (!world.IsAlive(b.id)) continue;
        if (b.tracksPosition) b.transform->SetLocalPosition(b.restPosition);
        if (b.tracksRotation) b.transform->SetLocalRotation(b.restRotation);
        if (b.tracksScale) b.transform->SetLocalScale(b.restScale);
        if (b.tracksSprite && b.renderer && b.restSprite) b.renderer->sprite = b.restSprite;
    }
    // Colours are reset only if a colour track has run, so tints set by the game survive on
    // characters without one.
    if (_colorsTouched)
        for (const Tinted& t : _renderers)
            if (world.IsAlive(t.id)) t.renderer->color = Color::white();
    _colorsTouched = false;
}

void Animator::ApplyPose() {
    if (!_clip) return;
    float t = _clip->ClipTime(_time);
    bool colors = false;
    _frameColors.clear();
    if (_resolvedClip != _clip) Resolve();
    World& world = gameObject().world();
    for (size_t i = 0; i < _clip->tracks.size(); ++i) {
        const AnimTrack& track = _clip->tracks[i];
        Bound* b = _trackParts[i];
        if (!b || !world.IsAlive(b->id)) continue;  // a part the game destroyed is never touched
        if (track.property == TrackProperty::Sprite) {
            if (b->renderer) b->renderer->sprite = _trackSprites[i][track.KeyAt(t)];
            continue;
        }
        float v[4];
        track.Sample(t, v);
        Transform& tr = *b->transform;
        switch (track.property) {
            case TrackProperty::Position:
                // Values are added to the rest pose, not to the current one, so nothing builds up
                // from step to step. Scale multiplies instead: a rest scale of 1.5 and a value of
                // 2 give 3. The rest z is kept in both.
                tr.SetLocalPosition({b->restPosition.x + v[0], b->restPosition.y + v[1], b->restPosition.z});
                break;
            case TrackProperty::Rotation:
                tr.SetLocalRotation(b->restRotation + v[0]);
                break;
            case TrackProperty::Scale:
                tr.SetLocalScale({b->restScale.x * v[0], b->restScale.y * v[1], b->restScale.z});
                break;
            case TrackProperty::Color: {
                const Color c{v[0], v[1], v[2], v[3]};
                // Colours are gathered per part first, because a child's tint needs its parents'
                // too. If two tracks colour one part, the later one counts.
                auto it = std::find_if(_frameColors.begin(), _frameColors.end(),
                                       [&](const auto& e) { return e.first == b->transform; });
                if (it != _frameColors.end())
                    it->second = c;
                else
                    _frameColors.emplace_back(b->transform, c);
                colors = true;
                break;
            }
            case TrackProperty::Sprite:
                break;
        }
    }
    // Nothing needs undoing here, as ResetPose has already turned the colours back to white when
    // the clip changed.
    if (!colors) return;
    // A part's colour is its own track's times its parents', up to this object.
    _colorsTouched = true;
    const Transform* top = &transform();
    for (const Tinted& t : _renderers) {
        if (!world.IsAlive(t.id)) continue;
        SpriteRenderer* r = t.renderer;
        Color c = Color::white();
        // Stops after this object, so tints further up play no part. A torso with alpha 0.5 and an
        // arm below it with 0.5 give the arm 0.25.
        for (const Transform* p = &r->transform(); p; p = p == top ? nullptr : p->parent()) {
            auto it =
                std::find_if(_frameColors.begin(), _frameColors.end(), [&](const auto& e) { return e.first == p; });
            if (it != _frameColors.end()) {
                c.r *= it->second.r;
                c.g *= it->second.g;
                c.b *= it->second.b;
                c.a *= it->second.a;
            }
        }
        // The colour is replaced, not multiplied into, so while a colour clip plays, a part with
        // no tint on it or above it becomes white.
        r->color = c;
    }
}

// ---------------------------------------------------------------------------
// the animate step

void Animator::OnEnable() {
    auto& reg = registry();
    // The position in the list is remembered so that OnDisable can find the entry without a
    // search.
    _slot = static_cast<int>(reg.list.size());
    reg.list.push_back(this);
    if (!_set) return;
    if (_hasPending) {
        _hasPending = false;
        Play(_pendingState, -1, _pendingTime);
    } else {
        Play(_set->defaultState, -1, 0);  // from the start, even if it was playing before
    }
}

void Animator::OnDisable() {
    auto& reg = registry();
    if (_slot >= 0 && static_cast<size_t>(_slot) < reg.list.size() && reg.list[static_cast<size_t>(_slot)] == this) {
        // The entry is nulled, not erased, so the other animators' slots stay right and a loop
        // running in UpdateAll is not disturbed.
        reg.list[static_cast<size_t>(_slot)] = nullptr;
        reg.holes = true;
    }
    _slot = -1;
}

void Animator::UpdateAll(float dt) {
    auto& reg = registry();
    // Gaps are closed before the loop starts, keeping the order: [A, null, B] becomes [A, B], and
    // B's slot goes from 2 to 1.
    if (reg.holes) {
        size_t w = 0;
        for (Animator* a : reg.list)
            if (a) {
                a->_slot = static_cast<int>(w);
                reg.list[w++] = a;
            }
        reg.list.resize(w);
        reg.holes = false;
    }
    // The count is taken first, so an animator enabled during the loop waits for the next step.
    // Indexing is needed because an addition may move the list's storage.
    size_t n = reg.list.size();
    for (size_t i = 0; i < n; ++i)
        if (Animator* a = reg.list[i]) a->Advance(dt);
}

}  // namespace engine
