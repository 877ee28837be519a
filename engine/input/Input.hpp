// Pointer and key input for one frame. A source (SDL events, or a script in tests) is
// polled once at the top of the frame; game code then reads the snapshot.
//
// Pointer ownership: a press that begins on interactive UI is claimed by the UI and
// belongs to it until released. The gameplay view (Input::GetMouseButton… and
// Input::mousePosition) never sees a claimed pointer: not held, not pressed, not
// released. Its primary pointer is the oldest press the UI does not own. Input::Raw()
// is the unfiltered view (the tutorial reads its taps there).
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Math.hpp"

namespace engine {

// Key codes are SDL scancodes, named here for the keys the game uses.
enum class Key : int {
    A = 4,
    B = 5,
    R = 21,
    U = 24,
    Alpha1 = 30,
    Alpha2 = 31,
    Alpha3 = 32,
    Alpha4 = 33,
    Alpha5 = 34,
    Return = 40,
    Escape = 41,
    Backspace = 42,
    Tab = 43,
    Space = 44,
    F11 = 68,
    Delete = 76,
    Right = 79,
    Left = 80,
    Down = 81,
    Up = 82,
    LeftAlt = 226,
    RightAlt = 230,
    AcBack = 270,  // the Android back key, reported as Escape as well
};

struct PointerSample {
    int id = 0;          // -1 the mouse; touches count from 0
    Vector2 position;    // window pixels, origin top left
    bool held = false;   // down at the end of this frame
    bool down = false;   // went down during this frame
    bool up = false;     // went up during this frame
    uint64_t order = 0;  // press order: smaller is older
};

struct InputFrame {
    std::vector<PointerSample> pointers;  // every pointer held, pressed or released this frame
    std::vector<int> keysHeld, keysDown, keysUp;
    Vector2 mousePosition;  // last known pointer position
    float wheel = 0;        // wheel steps this frame, up positive
};

class InputSource {
public:
    virtual ~InputSource() = default;
    // Produce the snapshot of this frame.
    virtual void Poll(InputFrame& frame) = 0;
};

// A view of the pointer: either raw or filtered by UI ownership.
class PointerView {
public:
    explicit PointerView(bool filtered) : _filtered(filtered) {}
    bool GetMouseButton(int button = 0) const;
    bool GetMouseButtonDown(int button = 0) const;
    bool GetMouseButtonUp(int button = 0) const;
    Vector2 mousePosition() const;
    int touchCount() const;
    const PointerSample* primary() const;

private:
    bool _filtered;
};

class Input {
public:
    static void SetSource(std::unique_ptr<InputSource> source);
    static InputSource* source();
    static void BeginFrame();  // polls the source; the World calls it first in a frame
    static void EndFrame();    // releases ownership of pointers that went up

    // Gameplay view (filtered by UI ownership).
    static bool GetMouseButton(int button = 0) { return s_filtered.GetMouseButton(button); }
    static bool GetMouseButtonDown(int button = 0) { return s_filtered.GetMouseButtonDown(button); }
    static bool GetMouseButtonUp(int button = 0) { return s_filtered.GetMouseButtonUp(button); }
    static Vector2 mousePosition() { return s_filtered.mousePosition(); }
    static int touchCount() { return s_filtered.touchCount(); }
    static const PointerView& Raw() { return s_raw; }

    static bool GetKey(Key k);
    static bool GetKeyDown(Key k);
    static bool GetKeyUp(Key k);
    static float wheel();

    // UI side of ownership.
    static void ClaimPointer(int id);
    static bool IsClaimed(int id);
    static const InputFrame& frame();

    // Screen size in pixels, for touch coordinates and for cameras.
    static void SetScreenSize(int w, int h);
    static int screenWidth();
    static int screenHeight();

private:
    static inline PointerView s_filtered{true};
    static inline PointerView s_raw{false};
};

// A source that tests drive frame by frame.
class ScriptedInput : public InputSource {
public:
    // Pointer state for the next polled frame: pressing a pointer that was up makes it
    // "down" in that frame; releasing makes it "up".
    void Press(Vector2 pos, int id = -1);
    void Move(Vector2 pos, int id = -1);
    void Release(int id = -1);
    void Release(Vector2 pos, int id = -1);
    void Tap(Vector2 pos, int id = -1);  // down and up in the same frame
    void KeyDown(Key k);
    void KeyUp(Key k);
    void KeyTap(Key k);  // down this frame, up the next
    void Wheel(float steps) { _wheel += steps; }
    void Poll(InputFrame& frame) override;

private:
    struct P {
        int id = 0;
        Vector2 pos;
        bool held = false, wasHeld = false, tapped = false;
        uint64_t order = 0;
    };
    P& Get(int id);
    std::vector<P> _pointers;
    std::vector<int> _held, _prevHeld, _tapKeys;
    float _wheel = 0;
    uint64_t _order = 0;
    Vector2 _last;
};

}  // namespace engine
