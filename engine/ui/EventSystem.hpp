// Routes pointers, the wheel and typed text to the UI, once per frame from the World's uiDispatch hook
// (after the fixed steps, before Update, so a click handler sees the scene as the player saw it).
//
// Hit testing: canvases from the highest sorting order down; inside a canvas from the last sibling back,
// children before their parent; the first active, enabled raycast-target graphic under the pointer stops
// the search (RectMasks cut off what lies outside them). From that graphic up, the first element that wants
// presses takes the press and the first that wants drags takes the drag.
//
// Ownership: a press that reaches an interactive element is claimed with Input::ClaimPointer and belongs to
// the UI until it is released, so gameplay never sees it down, held or up (a button switched off or not
// interactable keeps its press too, and does nothing with it). A press on empty space, or on a graphic that
// belongs to no interactive element, stays gameplay's. A click fires on release over the pressed element
// unless a drag of another element (a scroll view) started. Every finger is routed on its own.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"

namespace engine {

class Canvas;
class Graphic;
class PointerHandler;
class World;
struct PointerSample;
struct InputFrame;

class EventSystem {
public:
    // Window pixels of movement before a press becomes a drag (about a finger's wobble).
    static constexpr float kDragThreshold = 10;

    // Fills the World's uiDispatch hook (EnsureInstalled only when it is empty).
    static void Install(World& world);
    static void EnsureInstalled(World& world);

    // One frame of routing: pointers, wheel, hover, keys and text for the focused field.
    static void Dispatch();

    // The topmost blocking graphic under a window-pixel position, or null.
    static Graphic* Raycast(Vector2 windowPixels, Canvas** canvas = nullptr);
    static bool IsPointerOverUI(Vector2 windowPixels) { return Raycast(windowPixels) != nullptr; }
    // From a hit graphic up: the element that takes a press (or a drag), or null.
    static PointerHandler* PressTargetOf(Graphic* hit);
    static PointerHandler* DragTargetOf(Graphic* hit);

    // The focused element (an input field), or null.
    static PointerHandler* selected();
    static void SetSelected(PointerHandler* handler);

    // Typed text for the focused field. Install watches SDL's event queue for SDL_TEXTINPUT itself (an
    // event watch sees every event whoever polls the queue), so the app's event loop needs no UI code.
    static void PushText(const std::string& utf8);

    // Forgets presses, hover and focus (tests, a new World).
    static void Reset();
    // The number of presses the UI is tracking (one per pointer it owns or that it tracks for a drag).
    static int activePresses();

    struct Press;  // one pointer's press, while it is held

private:
    static void Begin(const PointerSample& s);
    static void Move(Press& p, Vector2 pos);
    static void Finish(Press& p, Vector2 pos, bool allowClick);
    static void UpdateHover(const InputFrame& f);
};

}  // namespace engine
