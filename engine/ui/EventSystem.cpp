#include "engine/ui/EventSystem.hpp"

#include "engine/render/Graphics.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <mutex>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/text/TextRasterizer.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/InputField.hpp"
#include "engine/ui/PointerHandler.hpp"
#include "engine/ui/RectMask.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/ScrollRect.hpp"

namespace engine {

struct EventSystem::Press {
    int id = 0;
    Ref<PointerHandler> press;
    Ref<PointerHandler> drag;
    Vector2 start, last;
    Canvas* canvas = nullptr;
    bool dragging = false;
    bool cancelled = false;
};

namespace {
using Press = EventSystem::Press;

struct State {
    std::vector<Press> presses;
    Ref<PointerHandler> hovered;
    Ref<PointerHandler> selected;
    std::vector<std::string> typed;
    bool lastPointerWasMouse = true;
};

int WatchText(void*, SDL_Event* e);

State& S() {
    static auto* s = new State();
    return *s;
}

// Depth-first from the last sibling back; children lie on top of their parent.
Graphic* HitNode(Transform& t, const Affine2& parentToCanvas, const CanvasRect& parentRect, Vector2 p, bool isRoot) {
    GameObject& go = t.gameObject();
    if (!go.activeSelf() || go.destroyed()) return nullptr;
    auto* rt = go.GetComponent<RectTransform>();
    CanvasRect rect = rt ? rt->RectIn(parentRect) : CanvasRect{};
    Affine2 m = parentToCanvas;
    if (!isRoot) {
        Vector3 lp = t.localPosition(), ls = t.localScale();
        m = parentToCanvas * Affine2::TRS({lp.x, lp.y}, t.localRotation(), {ls.x, ls.y});
    }
    // An element scaled to nothing (a button popping in from zero) covers no point, and neither does anything
    // under it; its inverse map would send every point to its pivot, inside its rect.
    if (std::fabs(m.a * m.d - m.b * m.c) < 1e-12f) return nullptr;
    Vector2 local = m.Inverse().Map(p);
    bool inside = rect.Contains(local);
    auto* mask = go.GetComponent<RectMask>();
    if (!(mask && mask->enabled() && !inside)) {
        const auto& kids = t.children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it)
            if (Graphic* g = HitNode(**it, m, rect, p, false)) return g;
    }
    if (!inside) return nullptr;
    for (const auto& c : go.components())
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->BlocksAt(rect, local)) return g;
    return nullptr;
}

template <class Pred>
PointerHandler* FirstHandlerUp(Graphic* hit, Pred&& wants) {
    if (!hit) return nullptr;
    for (Transform* t = &hit->transform(); t; t = t->parent()) {
        for (const auto& c : t->gameObject().components())
            if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && h->isActiveAndEnabled() && wants(*h)) return h;
        if (t->gameObject().GetComponent<Canvas>()) break;
    }
    return nullptr;
}

// Whether the hit graphic belongs to an interactive element, switched on or not.
bool HasAnyHandlerUp(Graphic* hit) {
    if (!hit) return false;
    for (Transform* t = &hit->transform(); t; t = t->parent()) {
        for (const auto& c : t->gameObject().components())
            if (dynamic_cast<PointerHandler*>(c.get())) return true;
        if (t->gameObject().GetComponent<Canvas>()) break;
    }
    return false;
}

PointerEvent EventFor(const Press& p, Vector2 pos, Vector2 delta) {
    PointerEvent e;
    e.pointerId = p.id;
    e.position = pos;
    e.delta = delta;
    e.pressPosition = p.start;
    e.canvas = p.canvas;
    return e;
}

}  // namespace

void EventSystem::Install(World& world) {
    static const bool watching = [] {
        SDL_AddEventWatch(WatchText, nullptr);
        return true;
    }();
    (void)watching;
    Reset();
    world.hooks().uiDispatch = [] { Dispatch(); };
}

void EventSystem::EnsureInstalled(World& world) {
    if (!world.hooks().uiDispatch) Install(world);
}

Graphic* EventSystem::Raycast(Vector2 windowPixels, Canvas** hitCanvas) {
    for (Canvas* c : Canvas::TopDown()) {
        if (!c->viewport().Contains(windowPixels)) continue;
        Vector2 p = c->ScreenToCanvas(windowPixels);
        if (Graphic* g = HitNode(c->transform(), Affine2{}, c->rootRect(), p, true)) {
            if (hitCanvas) *hitCanvas = c;
            return g;
        }
    }
    if (hitCanvas) *hitCanvas = nullptr;
    return nullptr;
}

PointerHandler* EventSystem::PressTargetOf(Graphic* hit) {
    return FirstHandlerUp(hit, [](PointerHandler& h) { return h.WantsPress(); });
}
PointerHandler* EventSystem::DragTargetOf(Graphic* hit) {
    return FirstHandlerUp(hit, [](PointerHandler& h) { return h.WantsDrag(); });
}

PointerHandler* EventSystem::selected() {
    return S().selected.get();
}

void EventSystem::SetSelected(PointerHandler* handler) {
    State& s = S();
    PointerHandler* old = s.selected.get();
    if (old == handler) return;
    s.selected = handler;
    if (old) old->OnDeselect();
    if (handler) handler->OnSelect();
}

namespace {
// Text events are queued by SDL's event pump; a platform may pump from another thread, so the queue of
// typed text is guarded and drained once per frame on the game's thread.
std::mutex g_typedMutex;

int WatchText(void*, SDL_Event* e) {
    if (e->type == SDL_TEXTINPUT) EventSystem::PushText(e->text.text);
    return 1;
}
}  // namespace

void EventSystem::PushText(const std::string& utf8) {
    std::lock_guard lock(g_typedMutex);
    S().typed.push_back(utf8);
}

void EventSystem::Reset() {
    State& s = S();
    s.presses.clear();
    s.hovered.reset();
    s.selected.reset();
    {
        std::lock_guard lock(g_typedMutex);
        s.typed.clear();
    }
    s.lastPointerWasMouse = true;
}

int EventSystem::activePresses() {
    return static_cast<int>(S().presses.size());
}

void EventSystem::Finish(Press& p, Vector2 pos, bool allowClick) {
    if (PointerHandler* d = p.drag.get(); d && p.dragging) d->OnEndDrag(EventFor(p, pos, pos - p.last));
    PointerHandler* h = p.press.get();
    if (!h) return;
    if (h->_pressedBy > 0) --h->_pressedBy;
    const bool cancelled = p.cancelled;
    if (h->_pressedBy == 0) h->_pressCancelled = false;
    if (!h->IsInteractable()) return;
    PointerEvent e = EventFor(p, pos, pos - p.last);
    h->OnPointerUp(e);
    if (!allowClick || cancelled) return;
    // The release must land on the element that took the press.
    if (EventSystem::PressTargetOf(EventSystem::Raycast(pos)) == h && h->IsInteractable()) h->OnPointerClick(e);
}

void EventSystem::Begin(const PointerSample& s) {
    State& st = S();
    Canvas* canvas = nullptr;
    Graphic* hit = EventSystem::Raycast(s.position, &canvas);
    PointerHandler* press = EventSystem::PressTargetOf(hit);
    PointerHandler* drag = EventSystem::DragTargetOf(hit);
    if (PointerHandler* sel = st.selected.get(); sel && sel != press) EventSystem::SetSelected(nullptr);
    if (!press && !drag) {
        // A button switched off is still a button to the player: its tap must not fire the gun. Empty space
        // and plain pictures leave the press to gameplay.
        if (HasAnyHandlerUp(hit)) Input::ClaimPointer(s.id);
        return;
    }
    Input::ClaimPointer(s.id);
    Press p;
    p.id = s.id;
    p.press = press;
    p.drag = drag;
    p.start = p.last = s.position;
    p.canvas = canvas;
    st.presses.push_back(p);
    if (press) {
        if (press->_pressedBy++ == 0) press->_pressCancelled = false;
        if (press->IsInteractable()) press->OnPointerDown(EventFor(p, s.position, {}));
    }
}

void EventSystem::Move(Press& p, Vector2 pos) {
    Vector2 delta = pos - p.last;
    PointerHandler* d = p.drag.get();
    if (d && !p.dragging) {
        bool moved = delta.x != 0 || delta.y != 0;
        bool start = d->UsesDragThreshold() ? Vector2::Distance(pos, p.start) >= EventSystem::kDragThreshold : moved;
        if (start) {
            p.dragging = true;
            PointerHandler* h = p.press.get();
            if (h && h != d) {
                // A scroll took the press over: the button under the finger will not click.
                p.cancelled = true;
                h->_pressCancelled = true;
            }
            if (d->IsInteractable()) {
                d->OnBeginDrag(EventFor(p, pos, {}));
                if (!d->UsesDragThreshold()) d->OnDrag(EventFor(p, pos, delta));
            }
        }
    } else if (d && p.dragging && (delta.x != 0 || delta.y != 0)) {
        if (d->IsInteractable()) d->OnDrag(EventFor(p, pos, delta));
    }
    p.last = pos;
}

namespace {

Press* FindPress(int id) {
    for (Press& p : S().presses)
        if (p.id == id) return &p;
    return nullptr;
}

void RemovePress(int id) {
    auto& v = S().presses;
    v.erase(std::remove_if(v.begin(), v.end(), [id](const Press& p) { return p.id == id; }), v.end());
}

}  // namespace

void EventSystem::UpdateHover(const InputFrame& f) {
    // The hover only changes how a button looks: a frame that is not drawn leaves it to the next one that is
    // (a headless run would otherwise hit-test the whole UI every frame for nothing).
    if (Graphics* g = Graphics::Current(); g && !g->drawing()) return;
    State& st = S();
    PointerHandler* next = nullptr;
    bool anyHeld = std::any_of(f.pointers.begin(), f.pointers.end(), [](const PointerSample& p) { return p.held; });
    if (!anyHeld && st.lastPointerWasMouse) next = EventSystem::PressTargetOf(EventSystem::Raycast(f.mousePosition));
    PointerHandler* old = st.hovered.get();
    if (old == next) return;
    if (old) old->_hovered = false;
    if (next) next->_hovered = true;
    st.hovered = next;
}

namespace {

void RouteTyping() {
    State& st = S();
    std::vector<std::string> typed;
    {
        std::lock_guard lock(g_typedMutex);
        typed.swap(st.typed);
    }
    auto* field = dynamic_cast<InputField*>(st.selected.get());
    if (!field) return;
    for (const std::string& t : typed)
        field->Insert(t);
    if (Input::GetKeyDown(Key::Backspace)) field->Backspace();
    if (Input::GetKeyDown(Key::Return) || Input::GetKeyDown(Key::Escape)) field->EndEdit();
}

}  // namespace

void EventSystem::Dispatch() {
    TextRasterizer::NextFrame();
    for (Canvas* c : Canvas::TopDown())
        c->UpdatePlacement();
    State& st = S();
    const InputFrame& f = Input::frame();

    // Handlers may start and end presses: the loops walk copies, kept for their capacity.
    static std::vector<Press> presses;
    static std::vector<PointerSample> samples;
    presses.assign(st.presses.begin(), st.presses.end());
    samples.assign(f.pointers.begin(), f.pointers.end());

    // A press whose pointer vanished (the source was replaced) ends without a click.
    for (Press& p : presses) {
        bool known = std::any_of(f.pointers.begin(), f.pointers.end(),
                                 [&](const PointerSample& s) { return s.id == p.id && (s.held || s.up); });
        if (!known) {
            Finish(p, p.last, false);
            RemovePress(p.id);
        }
    }

    for (const PointerSample& s : samples) {
        st.lastPointerWasMouse = s.id < 0;
        if (s.down) {
            if (Press* old = FindPress(s.id)) {
                Finish(*old, old->last, false);
                RemovePress(s.id);
            }
            Begin(s);
        }
        Press* p = FindPress(s.id);
        if (!p) continue;
        Move(*p, s.position);
        if (s.up && !s.held) {
            Press copy = *FindPress(s.id);
            RemovePress(s.id);
            Finish(copy, s.position, true);
        }
    }

    if (f.wheel != 0) {
        Graphic* hit = Raycast(f.mousePosition);
        if (PointerHandler* h = FirstHandlerUp(hit, [](PointerHandler& x) { return dynamic_cast<ScrollRect*>(&x); }))
            h->OnScroll(f.wheel);
    }

    UpdateHover(f);
    RouteTyping();
}

}  // namespace engine
