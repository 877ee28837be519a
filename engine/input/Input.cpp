/*
 * Keeps the input state of the current frame in globals shared by the queries: BeginFrame polls
 * the installed source into a snapshot, which the key, wheel and pointer queries read until the
 * next BeginFrame. Claimed pointers are skipped by filtered views and still seen by unfiltered
 * ones. EndFrame belongs after the frame's readers, since it drops the claims of released
 * pointers. The scripted source stores calls such as Press and KeyTap as state, and its Poll
 * derives down and up edges by comparing with the previous poll.
 */
#include "engine/input/Input.hpp"

#include <algorithm>

namespace engine {

namespace {
std::unique_ptr<InputSource> g_source;
InputFrame g_frame;
std::vector<int> g_claimed;
int g_screenW = 1920, g_screenH = 1080;

bool Contains(const std::vector<int>& v, int x) {
    return std::find(v.begin(), v.end(), x) != v.end();
}
}  // namespace

void Input::SetSource(std::unique_ptr<InputSource> source) {
    // Snapshot and claims go with the old source, so a pointer id the new one uses again does not
    // start out claimed.
    g_source = std::move(source);
    g_frame = {};
    g_claimed.clear();
}
InputSource* Input::source() {
    return g_source.get();
}

void Input::BeginFrame() {
    // The next snapshot is made in the buffers of the one before last, so a frame allocates nothing.
    static InputFrame next;
    next.pointers.clear();
    next.keysHeld.clear();
    next.keysDown.clear();
    next.keysUp.clear();
    next.wheel = 0;
    next.mousePosition = g_frame.mousePosition;
    if (g_source) g_source->Poll(next);
    std::swap(g_frame, next);
    // A claim lasts while its pointer is known to this frame.
    g_claimed.erase(std::remove_if(g_claimed.begin(), g_claimed.end(),
                                   [](int id) {
                                       return std::none_of(g_frame.pointers.begin(), g_frame.pointers.end(),
                                                           [&](const PointerSample& p) { return p.id == id; });
                                   }),
                    g_claimed.end());
}

void Input::EndFrame() {
    // The claim outlives the release itself, so filtered views do not see the up edge of a claimed
    // pointer in its last frame.
    for (const PointerSample& p : g_frame.pointers)
        if (p.up && !p.held) g_claimed.erase(std::remove(g_claimed.begin(), g_claimed.end(), p.id), g_claimed.end());
}

void Input::ClaimPointer(int id) {
    if (!Contains(g_claimed, id)) g_claimed.push_back(id);
}
bool Input::IsClaimed(int id) {
    return Contains(g_claimed, id);
}
const InputFrame& Input::frame() {
    return g_frame;
}

bool Input::GetKey(Key k) {
    return Contains(g_frame.keysHeld, static_cast<int>(k));
}
bool Input::GetKeyDown(Key k) {
    return Contains(g_frame.keysDown, static_cast<int>(k));
}
bool Input::GetKeyUp(Key k) {
    return Contains(g_frame.keysUp, static_cast<int>(k));
}
float Input::wheel() {
    return g_frame.wheel;
}

void Input::SetScreenSize(int w, int h) {
    g_screenW = w;
    g_screenH = h;
}
int Input::screenWidth() {
    return g_screenW;
}
int Input::screenHeight() {
    return g_screenH;
}

// ---------------------------------------------------------------------------
// views

const PointerSample* PointerView::primary() const {
    // The lowest order wins, so the pointer pressed first stays primary while later ones come and
    // go: of orders 3 and 5 it is 3, and 5 takes over once 3 leaves the frame or, in a filtered
    // view, is claimed. Null when none qualifies.
    const PointerSample* best = nullptr;
    for (const PointerSample& p : g_frame.pointers) {
        if (_filtered && Contains(g_claimed, p.id)) continue;
        if (!best || p.order < best->order) best = &p;
    }
    return best;
}

bool PointerView::GetMouseButton(int button) const {
    if (button != 0) return false;
    const PointerSample* p = primary();
    return p && p->held;
}
bool PointerView::GetMouseButtonDown(int button) const {
    if (button != 0) return false;
    const PointerSample* p = primary();
    return p && p->down;
}
bool PointerView::GetMouseButtonUp(int button) const {
    if (button != 0) return false;
    const PointerSample* p = primary();
    return p && p->up;
}
Vector2 PointerView::mousePosition() const {
    const PointerSample* p = primary();
    return p ? p->position : g_frame.mousePosition;
}
int PointerView::touchCount() const {
    int n = 0;
    for (const PointerSample& p : g_frame.pointers)
        if (p.held && !(_filtered && Contains(g_claimed, p.id))) ++n;
    return n;
}

// ---------------------------------------------------------------------------
// scripted source

ScriptedInput::P& ScriptedInput::Get(int id) {
    for (P& p : _pointers)
        if (p.id == id) return p;
    _pointers.push_back(P{id, _last});
    return _pointers.back();
}

void ScriptedInput::Press(Vector2 pos, int id) {
    P& p = Get(id);
    p.pos = pos;
    // Pressing a pointer that is already held moves it but keeps its rank for primary().
    if (!p.held) p.order = ++_order;
    p.held = true;
    _last = pos;
}
void ScriptedInput::Move(Vector2 pos, int id) {
    // For an id not yet known, a move alone yields no sample: the next Poll drops the entry again
    // and just the mouse position changes.
    Get(id).pos = pos;
    _last = pos;
}
void ScriptedInput::Release(int id) {
    Get(id).held = false;
}
void ScriptedInput::Release(Vector2 pos, int id) {
    Move(pos, id);
    Release(id);
}
void ScriptedInput::Tap(Vector2 pos, int id) {
    P& p = Get(id);
    p.pos = pos;
    // Press and Release between two polls would leave held and wasHeld both false, hence no edge;
    // the flag makes one poll report down and up together.
    p.tapped = true;
    p.order = ++_order;
    _last = pos;
}
void ScriptedInput::KeyDown(Key k) {
    if (!Contains(_held, static_cast<int>(k))) _held.push_back(static_cast<int>(k));
}
void ScriptedInput::KeyUp(Key k) {
    _held.erase(std::remove(_held.begin(), _held.end(), static_cast<int>(k)), _held.end());
}
void ScriptedInput::KeyTap(Key k) {
    KeyDown(k);
    _tapKeys.push_back(static_cast<int>(k));
}

void ScriptedInput::Poll(InputFrame& f) {
    for (P& p : _pointers) {
        PointerSample s{p.id, p.pos, p.held, false, false, p.order};
        if (p.tapped) {
            s.down = s.up = true;
            s.held = false;
            p.tapped = false;
        } else {
            s.down = p.held && !p.wasHeld;
            s.up = !p.held && p.wasHeld;
        }
        p.wasHeld = p.held;
        if (s.held || s.down || s.up) f.pointers.push_back(s);
    }
    // By now wasHeld equals held and tapped is cleared, so pointers not held go, after their up
    // edge was reported.
    _pointers.erase(std::remove_if(_pointers.begin(), _pointers.end(),
                                   [](const P& p) { return !p.held && !p.wasHeld && !p.tapped; }),
                    _pointers.end());
    f.mousePosition = _last;
    for (int k : _held) {
        f.keysHeld.push_back(k);
        if (!Contains(_prevHeld, k)) f.keysDown.push_back(k);
    }
    for (int k : _prevHeld)
        if (!Contains(_held, k)) f.keysUp.push_back(k);
    // Saved before the tapped keys are let go: a KeyTap reads held and down in this poll, then up
    // in the next, when the key is in _prevHeld but no longer in _held.
    _prevHeld = _held;
    for (int k : _tapKeys)
        KeyUp(static_cast<Key>(k));  // released in the next poll
    _tapKeys.clear();
    f.wheel = _wheel;
    _wheel = 0;
}

}  // namespace engine
