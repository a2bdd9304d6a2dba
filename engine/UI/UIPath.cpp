/*
 * Finds interface elements by slash-separated paths and clicks them the way a pointer would.
 * FindElement matches the first part against root canvases and each further part against child
 * names. CheckClickable then looks for whatever would stop a tap and picks the screen point to
 * tap. ClickByPath chains these after one refresh and injects the tap. Failures come back as
 * readable text, and an empty string means success.
 */
#include "engine/UI/UIPath.h"

#include "engine/Core/Engine.h"
#include "engine/Core/SceneObject.h"
#include "engine/Scene/InputSystem.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/OpacityGroup.h"
#include "engine/UI/PointerEvents.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/UISystem.h"

#include <vector>

namespace Mirefold::Engine::UI {
namespace {

// Empty parts are kept: A//B gives A, an empty part and B, and an empty path gives one empty part,
// so parts[0] always exists. The parts are views into the path and must not outlive it.
std::vector<std::string_view> Split(std::string_view path) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    // Using <= lets a trailing slash produce a last empty part instead of being ignored.
    while (start <= path.size()) {
        const std::size_t end = path.find('/', start);
        const std::string_view part =
            path.substr(start, end == std::string_view::npos ? path.npos : end - start);
        parts.push_back(part);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return parts;
}

std::string Quote(std::string_view s) {
    std::string quoted;
    quoted.reserve(s.size() + 2);
    quoted.push_back('\'');
    quoted.append(s);
    quoted.push_back('\'');
    return quoted;
}

// Names at most twelve entries, so an error about a crowded parent stays readable.
std::string List(const std::vector<std::string>& names) {
    if (names.empty()) return "none";
    std::string out;
    for (std::size_t i = 0; i < names.size() && i < 12; ++i) out += (i ? ", " : "") + names[i];
    if (names.size() > 12) out += ", ...";
    return out;
}

// Starts at the element itself and climbs, taking the first enabled handler in component order.
// The two outputs are written only on success, so callers set them to null beforehand.
IPointerHandler* HandlerAbove(RectTransform* element, Component** component, RectTransform** owner) {
    for (RectTransform* node = element; node; node = node->GetParentRect()) {
        const SceneObject* object = node->GetSceneObject();
        for (std::size_t i = 0; i < object->GetComponentCount(); ++i) {
            Component* candidate = object->GetComponentAt(i);
            if (!candidate->IsEnabled() || candidate->IsMarkedForDestroy()) continue;
            if (auto* handler = dynamic_cast<IPointerHandler*>(candidate)) {
                *component = candidate;
                *owner = node;
                return handler;
            }
        }
    }
    return nullptr;
}

}  // namespace

ElementLookup FindElement(UISystem& system, std::string_view path) {
    const std::vector<std::string_view> parts = Split(path);
    if (path.empty()) return {nullptr, "an empty element path"};
    std::vector<Canvas*> roots;
    std::vector<std::string> canvasNames;
    for (Canvas* canvas : system.GetAllCanvases()) {
        // Only root canvases can begin a path; nested ones are reached as elements below them.
        if (!canvas->IsRoot() || canvas->IsMarkedForDestroy()) continue;
        canvasNames.push_back(canvas->GetName());
        if (canvas->GetName() == parts[0]) roots.push_back(canvas);
    }
    if (roots.empty())
        return {nullptr, "no canvas is named " + Quote(parts[0]) + " (canvases: " + List(canvasNames) + ")"};
    // An ambiguous name is an error, so a click never lands on an arbitrary one of several
    // matches.
    if (roots.size() > 1)
        return {nullptr, std::to_string(roots.size()) + " canvases are named " + Quote(parts[0])};

    RectTransform* node = &roots[0]->GetRect();
    // The path matched so far, kept for the error messages.
    std::string walked(parts[0]);
    for (std::size_t i = 1; i < parts.size(); ++i) {
        const SceneObject* object = node->GetSceneObject();
        RectTransform* found = nullptr;
        int matches = 0;
        std::vector<std::string> names;
        // The loop runs on after a match so that duplicates are counted, and gathers the names to
        // list if nothing matches.
        for (std::size_t c = 0; c < object->GetChildCount(); ++c) {
            const SceneObject* child = object->GetChild(c);
            RectTransform* rect = RectTransform::Of(child);
            // Children without a RectTransform are not interface elements, so they are neither
            // matched nor listed.
            if (!rect || child->IsMarkedForDestroy()) continue;
            names.push_back(child->GetName());
            if (child->GetName() == parts[i]) {
                found = rect;
                ++matches;
            }
        }
        if (matches == 0)
            return {nullptr, Quote(walked) + " has no element " + Quote(parts[i]) +
                                 " (its elements: " + List(names) + ")"};
        if (matches > 1)
            return {nullptr,
                    Quote(walked) + " has " + std::to_string(matches) + " elements named " + Quote(parts[i])};
        node = found;
        walked.push_back('/');
        walked.append(parts[i]);
    }
    return {node, {}};
}

// Returns why a tap would fail, or an empty string. The order matters: later checks rely on the
// element being active, composed and of some size. The point is meaningful only when the result is
// empty, since early returns leave it untouched. Reads the last refreshed state, so the caller
// must refresh first.
std::string CheckClickable(UISystem& system, RectTransform& element, Vector2& point) {
    const std::string path = Quote(element.GetPath());
    const SceneObject* object = element.GetSceneObject();
    if (!object->IsActiveInHierarchy()) {
        const SceneObject* off = object;
        // Climbs to the root and keeps the last inactive object met, the outermost one. Turning on
        // only an inner one would still leave the element hidden.
        for (const SceneObject* up = object; up; up = up->GetParent())
            if (!up->IsActiveSelf()) off = up;
        const RectTransform* offRect = RectTransform::Of(off);
        return path + " is hidden (" + Quote(offRect ? offRect->GetPath() : off->GetName()) + " is inactive)";
    }
    if (!element.IsComposed()) return path + " is hidden (its canvas is not shown)";
    if (element.GetGroupAlpha() <= 0.01f) return path + " is hidden (faded out to opacity 0)";
    if (element.GetLocalRect().IsEmpty()) return path + " has no size";

    Component* component = nullptr;
    RectTransform* owner = nullptr;
    // The handler may sit on an ancestor, as when the path names a label inside a button.
    IPointerHandler* handler = HandlerAbove(&element, &component, &owner);
    if (!handler) return path + " is not interactable: nothing on it answers presses";
    if (!owner->IsGroupInteractable()) {
        std::string by;
        // The check above has already decided; this walk only finds the nearest group that is
        // switched off, to name it in the message.
        for (RectTransform* up = owner; up; up = up->GetParentRect())
            if (const OpacityGroup* group = up->GetGroup(); group && !group->IsInteractable()) {
                by = up->GetPath();
                break;
            }
        return path + " is not interactable (the opacity group of " + Quote(by) + " turns it off)";
    }
    // Handlers that ignore the block stay clickable while other input is held back.
    if (system.IsInputBlocked() && !handler->IgnoresInputBlock())
        return path + " is not interactable: the interface's input is blocked";

    Rect area = element.GetScreenRect();
    const Canvas* canvas = element.GetCanvas();
    // The screen is tested before the masks, so the message can tell an element off the screen
    // from one scrolled away.
    area = Rect::Intersect(area, {0, 0, canvas->GetScreenSize().x, canvas->GetScreenSize().y});
    if (area.IsEmpty()) return path + " is outside the screen";
    if (element.IsClipped()) {
        area = Rect::Intersect(area, element.GetClipRect());
        if (area.IsEmpty()) return path + " is scrolled out of view";
    }
    // Aims at the centre of the part that shows. An element spanning 0 to 100 but clipped to 60 to
    // 100 is tapped at 80, not at its hidden middle.
    point = area.Center();
    // The area is a bounding box, so for a rotated and clipped element its centre can miss the
    // shape. The element's own centre, mapped to the screen, is then used instead.
    if (!element.ContainsScreenPoint(point))
        point = element.GetScreenMatrix().Apply(element.GetLocalRect().Center());
    // Asks which element would really receive the pointer there, which the checks so far cannot
    // tell.
    RectTransform* hit = system.RaycastNoRefresh(point);
    if (!hit) return path + " does not catch the pointer at its centre (no graphic there takes presses)";
    Component* hitComponent = nullptr;
    RectTransform* hitOwner = nullptr;
    HandlerAbove(hit, &hitComponent, &hitOwner);
    // A hit on a descendant or an ancestor is still part of the same control; any other element
    // lies on top of it.
    if (!hit->IsInside(element) && !element.IsInside(*hit))
        return path + " is covered by " + Quote(hit->GetPath());
    // A related hit can still lead to another handler, for instance a smaller button inside this
    // element, so the handling components are compared as well.
    if (hitComponent != component)
        return path + ": a tap at its centre reaches " +
               Quote(hitOwner ? hitOwner->GetPath() : hit->GetPath()) + " instead";
    return {};
}

std::string ClickByPath(std::string_view path) {
    UISystem* system = UISystem::Find();
    if (!system) return "cannot click " + Quote(path) + ": no interface is shown";
    // One refresh serves the lookup and the check, so they see the same state.
    system->Refresh();
    const ElementLookup lookup = FindElement(*system, path);
    if (!lookup.element) return "cannot click " + Quote(path) + ": " + lookup.error;
    Vector2 point;
    if (std::string why = CheckClickable(*system, *lookup.element, point); !why.empty())
        return "cannot click " + Quote(path) + ": " + why;
    // The check succeeded, so the point is set. The tap goes through the input system rather than
    // straight to the handler, and an empty return means it was injected.
    InputSystem::Get().InjectTap(point);
    return {};
}

}  // namespace Mirefold::Engine::UI
