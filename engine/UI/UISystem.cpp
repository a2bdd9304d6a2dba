/*
 * Turns a frame's pointer, key and gamepad state into calls on the components of interface
 * elements. The input stage refreshes the canvases, which rebuilds the sorted canvas list that hit
 * tests and the focus search walk, then routes the pointer first and the keys after it. A press is
 * remembered from down to up, so moves and the release go to the components chosen at the press,
 * not to whatever lies under the pointer later. Components and elements are kept as handles and
 * resolved again after callbacks, because a handler may destroy or disable them. The end of the
 * frame empties the sorted list, so a hit test without a refresh finds nothing until the next one.
 */
#include "engine/UI/UISystem.h"

#include "engine/Core/Engine.h"
#include "engine/Core/Log.h"
#include "engine/Core/SceneObject.h"
#include "engine/Scene/InputSystem.h"
#include "engine/Scene/RenderSystem.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/ScrollView.h"

#include <algorithm>
#include <cmath>

namespace Mirefold::Engine::UI {
namespace {

/// The nearest component implementing `I`, from `element` upwards; its element in `owner`.
template <class I>
I* FindUp(RectTransform* element, Component** component, RectTransform** owner) {
    // Within one element the first match in component order wins, and a disabled or dying
    // component does not stop the climb. Both out parameters are left untouched when null is
    // returned, so callers read them only after a match.
    for (RectTransform* node = element; node; node = node->GetParentRect()) {
        const SceneObject* object = node->GetSceneObject();
        for (std::size_t i = 0; i < object->GetComponentCount(); ++i) {
            Component* candidate = object->GetComponentAt(i);
            if (!candidate->IsEnabled() || candidate->IsMarkedForDestroy()) continue;
            if (I* match = dynamic_cast<I*>(candidate)) {
                *component = candidate;
                *owner = node;
                return match;
            }
        }
    }
    return nullptr;
}

// Resolves a stored handle just before use: null when the component is gone, inactive or disabled,
// or does not implement `I`. Call it again after each callback instead of keeping the earlier
// pointer.
template <class I>
I* As(const Handle<Component>& handle) {
    Component* component = handle.Get();
    return component && component->IsActiveAndEnabled() ? dynamic_cast<I*>(component) : nullptr;
}

}  // namespace

UISystem::UISystem(Engine& engine) : _engine(engine) {
    // The input must begin before the interface reads it: its stage callback comes first.
    engine.GetSystem<InputSystem>();
    engine.AddStageCallback(FrameStage::Input, [this] { ProcessInput(InputSystem::Get().GetState()); });
    // Objects destroyed this frame are gone now: no placement of theirs may be used before the
    // next refresh.
    engine.AddStageCallback(FrameStage::EndOfFrame, [this] {
        for (Canvas* canvas : _registered) canvas->ForgetComposition();
        _canvases.clear();
    });
}

UISystem::~UISystem() = default;

UISystem& UISystem::Get() {
    return Engine::Current().GetSystem<UISystem>();
}

UISystem* UISystem::Find() {
    Engine* engine = Engine::TryCurrent();
    return engine ? engine->FindSystem<UISystem>() : nullptr;
}

bool UISystem::IsRethrowing() const {
    return _engine.IsRethrowingExceptions();
}

// Names the element by its full path when the component sits on one, and falls back to the
// component's own name otherwise.
void UISystem::ReportFailure(Component& component, const char* what, const std::string& message) {
    const RectTransform* rect = RectTransform::Of(component.GetSceneObject());
    Log::Error("Exception in " + component.GetTypeName() + "::" + what + " on '" +
               (rect ? rect->GetPath() : component.GetName()) + "': " + message);
}

// Registering the same canvas twice keeps its first place, which also decides its order among
// canvases of equal sorting order.
void UISystem::Register(Canvas& canvas) {
    if (std::find(_registered.begin(), _registered.end(), &canvas) == _registered.end())
        _registered.push_back(&canvas);
}

// Taken out of the sorted list too, since that one may still hold the pointer from the last
// refresh.
void UISystem::Unregister(Canvas& canvas) {
    std::erase(_registered, &canvas);
    std::erase(_canvases, &canvas);
}

// The returned reference is to the shared member list, which the next call or refresh rebuilds, so
// don't hold it across either. Sorting orders 5, 0, 5 come out as 0, 5, 5 with the two fives in
// registration order, because only a strictly greater neighbour is swapped.
const std::vector<Canvas*>& UISystem::GetCanvases() {
    _canvases.clear();
    for (Canvas* canvas : _registered)
        if (canvas->IsActiveAndEnabled() && canvas->IsRoot()) _canvases.push_back(canvas);
    // Few canvases: an insertion sort keeps registration order among equals and allocates nothing.
    for (std::size_t i = 1; i < _canvases.size(); ++i)
        for (std::size_t j = i;
             j > 0 && _canvases[j - 1]->GetSortingOrder() > _canvases[j]->GetSortingOrder(); --j)
            std::swap(_canvases[j - 1], _canvases[j]);
    return _canvases;
}

void UISystem::Refresh() {
    for (Canvas* canvas : GetCanvases()) canvas->Refresh();
}

// Walks the back-to-front list in reverse, so the front-most canvas with a hit wins and those
// behind it are not asked.
RectTransform* UISystem::RaycastNoRefresh(Vector2 screenPoint) const {
    for (auto it = _canvases.rbegin(); it != _canvases.rend(); ++it)
        if (RectTransform* hit = (*it)->Raycast(screenPoint)) return hit;
    return nullptr;
}

RectTransform* UISystem::Raycast(Vector2 screenPoint) {
    Refresh();
    return RaycastNoRefresh(screenPoint);
}

// Holders nest: after two raises and one lowering the input is still blocked. A lowering at zero
// is ignored, so it cannot cancel a later raise.
void UISystem::ToggleInputBlock(bool block) {
    if (block)
        ++_inputBlockCount;
    else if (_inputBlockCount > 0)
        --_inputBlockCount;
}

float UISystem::GetDragThreshold() const {
    // Zero or a negative setting selects the default. On a 1920 by 1080 screen that is 1080 *
    // 0.015 = 16.2 pixels; on one 480 pixels high it would be 7.2, so the minimum of 8 applies.
    if (_dragThreshold > 0) return _dragThreshold;
    const RenderSystem& render = RenderSystem::Get();
    const float shorter = static_cast<float>(std::min(render.GetScreenWidth(), render.GetScreenHeight()));
    return std::max(8.0f, shorter * 0.015f);
}

// Reads the current press, so it must run before `_press` is cleared or its position moves on;
// otherwise the delta, press position and drag flag are lost. With no press active the delta is
// zero and the press position equals the position.
PointerEvent UISystem::MakeEvent(Vector2 position, RectTransform* target, RectTransform* hit) const {
    PointerEvent event;
    event.position = position;
    event.pressPosition = _press.active ? _press.pressPosition : position;
    event.delta = _press.active ? position - _press.position : Vector2{0, 0};
    event.dragging = _press.active && _press.dragging;
    event.target = target;
    event.hit = hit;
    return event;
}

// ---- Pointer --------------------------------------------------------------------------------

void UISystem::ProcessInput(const InputState& input) {
    // Needed before any routing: the steps below hit-test without refreshing, and the list was
    // emptied at the end of the previous frame.
    Refresh();
    _pressedThisFrame = false;
    _pressTargetThisFrame = nullptr;

    // Marks presses begun below as coming from the device, which `PointerDown` copies into the
    // press.
    _routingInput = true;
    const Vector2 p = input.GetPointerPosition();
    const bool down = input.WasPrimaryPressedThisFrame();
    const bool up = input.WasPrimaryReleasedThisFrame();
    const bool held = input.IsPrimaryHeld();
    // Not held at the end means a quick tap, pressed then released. Still held means an older
    // press ended and a new one began, so the order is reversed.
    if (down && up) {
        // Both edges in one frame: still held means the release came first.
        if (held) {
            PointerUp(p);
            PointerDown(p);
        } else {
            PointerDown(p);
            PointerUp(p);
        }
    } else if (down) {
        PointerDown(p);
    } else if (up) {
        PointerUp(p);
    } else if (_press.active && _press.fromInput) {
        // Only a press begun by this routing gets here. One started by calling `PointerDown`
        // directly is left alone, although the device reports no button held.
        if (held)
            PointerMove(p);
        else
            PointerUp(_press.position);  // the platform lost the release
    }
    _routingInput = false;

    // Keys follow the pointer, so a focus key in the same frame as a press turns the focus ring
    // back on after the press hid it.
    if (_keyboardNavigation) {
        const bool shift = input.GetKey(Key::LeftShift) || input.GetKey(Key::RightShift);
        if (input.GetKeyDown(Key::Up) || input.GetGamepadButtonDown(GamepadButton::DPadUp)) MoveFocus({0, 1});
        if (input.GetKeyDown(Key::Down) || input.GetGamepadButtonDown(GamepadButton::DPadDown))
            MoveFocus({0, -1});
        if (input.GetKeyDown(Key::Left) || input.GetGamepadButtonDown(GamepadButton::DPadLeft))
            MoveFocus({-1, 0});
        if (input.GetKeyDown(Key::Right) || input.GetGamepadButtonDown(GamepadButton::DPadRight))
            MoveFocus({1, 0});
        if (input.GetKeyDown(Key::Tab)) CycleFocus(!shift);
        // Down is handled before up, so a key pressed and released within one frame still gives a
        // complete click.
        if (input.GetKeyDown(Key::Enter) || input.GetGamepadButtonDown(GamepadButton::A)) SubmitDown();
        if (input.GetKeyUp(Key::Enter) || input.GetGamepadButtonUp(GamepadButton::A)) SubmitUp();
    }
    if (input.GetKeyDown(Key::Escape) || input.GetGamepadButtonDown(GamepadButton::B)) Back();
}

void UISystem::PointerDown(Vector2 position) {
    // A second press first ends the earlier one at its last known position, so that its handlers
    // get their release.
    if (_press.active) PointerUp(_press.position);
    _focusVisible = false;
    _pressedThisFrame = true;
    RectTransform* hit = RaycastNoRefresh(position);
    // The press becomes active even over nothing, so the moves and release that follow belong to
    // it and find no handler to call.
    _press = {};
    _press.active = true;
    _press.fromInput = _routingInput;
    _press.pressPosition = _press.position = position;
    if (!hit) return;

    Component* component = nullptr;
    RectTransform* owner = nullptr;
    // The press and the drag are looked up separately from the same hit, so a button inside a
    // scroll view can take the press while the view takes the drag. Each search stops at the
    // nearest handler: if that one is not interactable or is blocked, no ancestor is tried in its
    // place.
    if (IPointerHandler* handler = FindUp<IPointerHandler>(hit, &component, &owner)) {
        if (owner->IsGroupInteractable() && (!IsInputBlocked() || handler->IgnoresInputBlock())) {
            // Recorded before the callback, so a handler that asks for this frame's press target
            // already sees its own element.
            _press.handler = component->GetHandle();
            _press.element = owner->GetHandle().As<RectTransform>();
            _pressTargetThisFrame = _press.element;
            const PointerEvent event = MakeEvent(position, owner, hit);
            Guard(*component, "OnPointerDown", [&] { handler->OnPointerDown(event); });
        }
    }
    if (IDragHandler* drag = FindUp<IDragHandler>(hit, &component, &owner)) {
        if (owner->IsGroupInteractable() && (!IsInputBlocked() || drag->IgnoresInputBlock())) {
            _press.drag = component->GetHandle();
            _press.dragElement = owner->GetHandle().As<RectTransform>();
            const PointerEvent event = MakeEvent(position, owner, hit);
            Guard(*component, "OnPotentialDrag", [&] { drag->OnPotentialDrag(event); });
        }
    }
}

void UISystem::PointerMove(Vector2 position) {
    // A pointer that has not moved sends no drag events.
    if (!_press.active || position == _press.position) return;
    IDragHandler* drag = As<IDragHandler>(_press.drag);
    // Without a live drag handler the press never becomes a drag, so however far the pointer
    // wanders, a release back on the element still clicks.
    if (!_press.dragging && drag) {
        const Vector2 moved = position - _press.pressPosition;
        // Measured from where the press began, not from the last move: with a threshold of 16.2,
        // moves of 10 and then 7 pixels the same way add up to 17 and start the drag.
        if (moved.Length() >= GetDragThreshold()) {
            _press.dragging = true;
            const PointerEvent event = MakeEvent(position, _press.dragElement.Get(), nullptr);
            Guard(*_press.drag.Get(), "OnBeginDrag", [&] { drag->OnBeginDrag(event); });
        }
    }
    // Resolved again because `OnBeginDrag` may have disabled or destroyed the component. If it
    // survives, it gets `OnDrag` in the same step, with the same position and delta.
    drag = As<IDragHandler>(_press.drag);
    if (_press.dragging && drag) {
        const PointerEvent event = MakeEvent(position, _press.dragElement.Get(), nullptr);
        Guard(*_press.drag.Get(), "OnDrag", [&] { drag->OnDrag(event); });
    }
    // Updated last, since the events above take their delta from the previous position.
    _press.position = position;
}

void UISystem::PointerUp(Vector2 position) {
    if (!_press.active) return;
    // Delivers the last stretch of movement first, so a release that lands beyond the threshold
    // counts as a drag and not as a click. It also leaves the release event with a zero delta.
    PointerMove(position);
    RectTransform* hit = RaycastNoRefresh(position);
    // The press is copied and cleared before any callback, so handlers see no press active and may
    // start a new one without it being wiped afterwards. The base event is built in between
    // because it still needs the old press.
    const Press press = _press;
    const PointerEvent base = MakeEvent(position, nullptr, hit);
    _press = {};

    // The release goes to the pressed component wherever the pointer ends up; only the click
    // depends on what lies under it.
    if (IPointerHandler* handler = As<IPointerHandler>(press.handler)) {
        RectTransform* element = press.element.Get();
        if (element && (!IsInputBlocked() || handler->IgnoresInputBlock())) {
            PointerEvent event = base;
            event.target = element;
            Guard(*press.handler.Get(), "OnPointerUp", [&] { handler->OnPointerUp(event); });
            // The release may have destroyed or disabled what it released.
            handler = As<IPointerHandler>(press.handler);
            element = press.element.Get();
            // A click needs a press that never became a drag and a release within the pressed
            // element. Letting go over a label inside a pressed button still clicks, because the
            // hit only has to be inside that button.
            if (handler && element && !press.dragging && hit && hit->IsInside(*element) &&
                element->IsGroupInteractable())
                Guard(*press.handler.Get(), "OnPointerClick", [&] { handler->OnPointerClick(event); });
        }
    }
    // Sent only when the drag really began, and after the pointer-up callback.
    if (IDragHandler* drag = As<IDragHandler>(press.drag); drag && press.dragging) {
        PointerEvent event = base;
        event.target = press.dragElement.Get();
        Guard(*press.drag.Get(), "OnEndDrag", [&] { drag->OnEndDrag(event); });
    }
}

// ---- Focus ----------------------------------------------------------------------------------

IPointerHandler* UISystem::FindFocusHandler(RectTransform& element, Component** owner) const {
    // Looks at this element alone, unlike `FindUp`, so a child does not gain focus through its
    // parent's handler. It returns the first enabled handler without asking whether it is
    // focusable; the candidate search checks that.
    const SceneObject* object = element.GetSceneObject();
    for (std::size_t i = 0; i < object->GetComponentCount(); ++i) {
        Component* component = object->GetComponentAt(i);
        if (!component->IsEnabled() || component->IsMarkedForDestroy()) continue;
        if (auto* handler = dynamic_cast<IPointerHandler*>(component)) {
            *owner = component;
            return handler;
        }
    }
    return nullptr;
}

bool UISystem::IsReachable(RectTransform& element) const {
    // Inside a scroll view the element may be scrolled away: the view itself must be reachable.
    RectTransform* probe = &element;
    // The climb starts at the parent, so a scroll view's own element is tested directly unless it
    // lies in another view. The nearest enclosing view stands in for its contents.
    for (RectTransform* up = element.GetParentRect(); up; up = up->GetParentRect())
        if (up->GetScrollView()) {
            probe = up;
            break;
        }
    Rect area = probe->GetScreenRect();
    if (probe->IsClipped()) area = Rect::Intersect(area, probe->GetClipRect());
    if (const Canvas* canvas = probe->GetCanvas())
        area = Rect::Intersect(area, {0, 0, canvas->GetScreenSize().x, canvas->GetScreenSize().y});
    if (area.IsEmpty()) return false;
    // The element's own centre goes through its matrix, so it follows rotation; a scroll view uses
    // the middle of its visible part.
    const Vector2 center =
        probe == &element ? element.GetScreenMatrix().Apply(element.GetLocalRect().Center()) : area.Center();
    // An element whose centre is cut off is not reachable: spanning x from -60 to 40, its centre
    // at -10 lies off the screen although 40 pixels show.
    if (probe == &element && !area.Contains(center)) return false;
    const RectTransform* hit = RaycastNoRefresh(area.Contains(center) ? center : area.Center());
    return hit && hit->IsInside(*probe);
}

void UISystem::CollectFocusCandidates() {
    // Candidates follow drawing order across the canvases from back to front, which is the order
    // `CycleFocus` steps through. They hold raw pointers, so the list is rebuilt for every move
    // and not kept for a later one.
    _candidates.clear();
    for (Canvas* canvas : _canvases)
        for (RectTransform* element : canvas->GetDrawOrder()) {
            if (element->GetGroupAlpha() <= 0.01f || !element->IsGroupInteractable() ||
                !element->IsBlockingPointer() || element->GetLocalRect().IsEmpty())
                continue;
            Component* owner = nullptr;
            const IPointerHandler* handler = FindFocusHandler(*element, &owner);
            if (!handler || !handler->IsFocusable()) continue;
            if (IsInputBlocked() && !handler->IgnoresInputBlock()) continue;
            // Left for last because it casts a ray through the canvases, while the checks above
            // only read the element and its handler.
            if (!IsReachable(*element)) continue;
            _candidates.push_back(
                {element, element->GetScreenMatrix().Apply(element->GetLocalRect().Center())});
        }
}

void UISystem::SetFocus(RectTransform* element) {
    _focused = element ? element->GetHandle().As<RectTransform>() : Handle<RectTransform>();
    if (!element) return;
    // Scrolling needs current placements. Only the nearest enclosing scroll view is moved; views
    // further out stay where they are.
    Refresh();
    for (RectTransform* up = element->GetParentRect(); up; up = up->GetParentRect())
        if (ScrollView* scroll = up->GetScrollView()) {
            scroll->ScrollIntoView(*element);
            break;
        }
}

bool UISystem::MoveFocus(Vector2 direction) {
    _focusVisible = true;
    Refresh();
    CollectFocusCandidates();
    RectTransform* current = _focused.Get();
    const Candidate* from = nullptr;
    for (const Candidate& c : _candidates)
        if (c.element == current) from = &c;
    const Candidate* best = nullptr;
    // Reached when nothing is focused or the focused element is no longer a candidate. Centres
    // within one pixel of height count as one row, where the smaller x wins: after (300, 500), the
    // centre (100, 499.5) is preferred.
    if (!from) {
        // The top-left-most one.
        for (const Candidate& c : _candidates)
            if (!best || c.center.y > best->center.y + 1 ||
                (std::abs(c.center.y - best->center.y) <= 1 && c.center.x < best->center.x))
                best = &c;
    } else {
        const float length = direction.Length();
        // A zero direction is treated as up, which avoids dividing by zero.
        const Vector2 d = length > 0 ? direction / length : Vector2{0, 1};
        float bestScore = 0;
        for (const Candidate& c : _candidates) {
            if (&c == from) continue;
            const Vector2 v = c.center - from->center;
            const float distance = v.Length();
            // Elements centred on the same spot have no direction between them, and the score
            // would divide by almost zero.
            if (distance < 1e-3f) continue;
            const float along = Vector2::Dot(v, d);
            // Within about 75° of the direction; nearer and straighter wins.
            if (along <= 0.25f * distance) continue;
            // Equals the cosine of the angle divided by the distance. Moving right, an offset of
            // (100, 0) scores 0.01, (60, 80) scores 0.006 and (40, 30) scores 40 / 2500 = 0.016,
            // so the near one wins although it is off the axis.
            const float score = along / (distance * distance);
            if (!best || score > bestScore) {
                best = &c;
                bestScore = score;
            }
        }
        // Nothing lies that way: the focus stays where it is, which still counts as having focus.
        if (!best) return true;
    }
    if (best) SetFocus(best->element);
    return best != nullptr;
}

bool UISystem::CycleFocus(bool forward) {
    _focusVisible = true;
    Refresh();
    CollectFocusCandidates();
    if (_candidates.empty()) return false;
    const RectTransform* current = _focused.Get();
    // Used when the current focus is not among the candidates: forward starts at the first,
    // backward at the last.
    std::size_t index = forward ? 0 : _candidates.size() - 1;
    for (std::size_t i = 0; i < _candidates.size(); ++i)
        if (_candidates[i].element == current) {
            // The size is added before subtracting because the index is unsigned. With three
            // candidates, going back from 0 gives (0 + 3 - 1) % 3 = 2.
            index =
                forward ? (i + 1) % _candidates.size() : (i + _candidates.size() - 1) % _candidates.size();
            break;
        }
    SetFocus(_candidates[index].element);
    return true;
}

void UISystem::SubmitDown() {
    RectTransform* element = _focused.Get();
    // The focus outlives the state it was given in, so an element that has since been hidden or
    // made non-interactable ignores the key.
    if (!element || !element->IsComposed() || !element->IsGroupInteractable()) return;
    Component* owner = nullptr;
    IPointerHandler* handler = FindFocusHandler(*element, &owner);
    if (!handler || (IsInputBlocked() && !handler->IgnoresInputBlock())) return;
    _focusVisible = true;
    // Remembers the component, not the focus, so the release reaches the one that was pressed even
    // if the focus moves in between.
    _submitting = owner->GetHandle();
    PointerEvent event;
    event.position = event.pressPosition = element->GetScreenMatrix().Apply(element->GetLocalRect().Center());
    event.fromKeyboard = true;
    event.target = event.hit = element;
    Guard(*owner, "OnPointerDown", [&] { handler->OnPointerDown(event); });
}

void UISystem::SubmitUp() {
    const Handle<Component> submitting = _submitting;
    // Cleared before any callback, so one press gives at most one release and a key-up without a
    // press does nothing.
    _submitting = nullptr;
    IPointerHandler* handler = As<IPointerHandler>(submitting);
    RectTransform* element = handler ? RectTransform::Of(submitting->GetSceneObject()) : nullptr;
    if (!handler || !element || (IsInputBlocked() && !handler->IgnoresInputBlock())) return;
    PointerEvent event;
    event.position = event.pressPosition = element->GetScreenMatrix().Apply(element->GetLocalRect().Center());
    event.fromKeyboard = true;
    event.target = event.hit = element;
    Guard(*submitting.Get(), "OnPointerUp", [&] { handler->OnPointerUp(event); });
    // The release callback may have disabled or removed the handler or hidden its element, so the
    // click is checked afresh.
    handler = As<IPointerHandler>(submitting);
    if (handler && element->IsComposed() && element->IsGroupInteractable())
        Guard(*submitting.Get(), "OnPointerClick", [&] { handler->OnPointerClick(event); });
}

// ---- Back -----------------------------------------------------------------------------------

int UISystem::AddBackHandler(std::function<bool()> handler) {
    // Ids count up from 1 and are not handed out again after a removal, so an old id does not
    // remove a newer hook.
    const int id = _nextBackHandler++;
    _backHandlers.emplace_back(id, std::move(handler));
    return id;
}

void UISystem::RemoveBackHandler(int id) {
    std::erase_if(_backHandlers, [id](const auto& entry) { return entry.first == id; });
}

bool UISystem::Back() {
    // As the loop below runs over a copy, a hook removed during the pass is still asked in it, and
    // one added waits for the next back.
    if (IsInputBlocked()) return false;
    // A copy: a hook may add or remove hooks.
    const auto handlers = _backHandlers;
    for (auto it = handlers.rbegin(); it != handlers.rend(); ++it) {
        bool handled = false;
        try {
            // An empty function counts as not handling the back. So does one that throws, unless
            // the engine rethrows: it is logged and the next older hook is asked.
            handled = it->second && it->second();
        } catch (const std::exception& failure) {
            if (IsRethrowing()) throw;
            Log::Error(std::string("Exception in a back hook: ") + failure.what());
        }
        if (handled) return true;
    }
    return false;
}

}  // namespace Mirefold::Engine::UI
