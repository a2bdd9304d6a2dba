/*
 * Turns pointer events into button clicks, toggle changes and tab switches. `Toggle::SetIsOn` is
 * the centre of the toggle logic: it updates the check mark, has the group switch the others off,
 * then notifies. `TabView` builds on that by putting its toggles in one group and showing the page
 * of whichever turns on. Controls refer to each other through handles resolved at each use, so a
 * destroyed partner is skipped.
 */
#include "engine/UI/Controls.h"

#include "engine/Core/SceneObject.h"
#include "engine/Scene/TweenTransform.h"

namespace Mirefold::Engine::UI {

// ---- Button ---------------------------------------------------------------------------------

void Button::SetInteractable(bool interactable) {
    _interactable = interactable;
    // A press in progress is ended here, because `OnPointerUp` ignores a button that is no longer
    // pressed and would leave it scaled.
    if (!interactable && _pressed) {
        _pressed = false;
        ScaleTo(1);
    }
}

void Button::Click() {
    // A copy: a callback may change the list.
    const auto callbacks = _onClick;
    for (const auto& callback : callbacks)
        if (callback) callback();
}

void Button::ScaleTo(float factor) {
    if (_pressScale == 1 || !GetSceneObject()) return;
    Transform& transform = GetTransform();
    // The rest scale is captured once, with zero meaning not yet captured. Reading it on each
    // press could pick up a scale halfway through a tween and make the button drift. A rest scale
    // of 2 and a factor of 0.9 give 1.8.
    if (_restScale == Vector3{0, 0, 0}) _restScale = transform.GetLocalScale();
    _scaleTween.Kill();
    _scaleTween = TweenTransform::ScaleTo(transform, _restScale * factor, 0.1f).SetUpdate(true);
}

void Button::OnPointerDown(const PointerEvent&) {
    if (!_interactable) return;
    _pressed = true;
    ScaleTo(_pressScale);
}

void Button::OnPointerUp(const PointerEvent&) {
    if (!_pressed) return;
    _pressed = false;
    ScaleTo(1);
}

void Button::OnPointerClick(const PointerEvent&) {
    if (_interactable) Click();
}

void Button::OnDisable() {
    // Killing the tween would freeze the button partway, so the rest scale is put back at once.
    _scaleTween.Kill();
    _pressed = false;
    if (_restScale != Vector3{0, 0, 0} && GetSceneObject()) GetTransform().SetLocalScale(_restScale);
}

// ---- Toggle ---------------------------------------------------------------------------------

void Toggle::SetIsOn(bool on, bool notify) {
    // Also ends re-entrant calls from groups and tab views, which set states that may already
    // hold.
    if (on == _on) return;
    _on = on;
    ShowCheck();
    // The other toggles go off before this one's callback runs, so the callback sees the group
    // already settled.
    if (on)
        if (ToggleGroup* group = _group.Get()) group->OnToggleOn(*this);
    if (notify && onValueChanged) onValueChanged(on);
}

void Toggle::SetCheck(SceneObject* check) {
    _check = check ? check->GetHandle() : Handle<SceneObject>();
    ShowCheck();
}

void Toggle::ShowCheck() const {
    if (SceneObject* check = _check.Get()) check->SetActive(_on);
}

void Toggle::SetGroup(ToggleGroup* group) {
    // Leaves the old group first, so the toggle is never listed in two. Joining while on switches
    // the new group's other members off.
    if (ToggleGroup* old = _group.Get()) old->Remove(*this);
    _group = group ? Handle<ToggleGroup>(group) : Handle<ToggleGroup>();
    if (group) {
        group->Add(*this);
        if (_on) group->OnToggleOn(*this);
    }
}

void Toggle::OnPointerClick(const PointerEvent&) {
    if (!_interactable) return;
    const ToggleGroup* group = _group.Get();
    // In a group that must keep a choice, clicking the active toggle does nothing; only turning on
    // another one replaces it.
    if (_on && group && !group->IsAllowingSwitchOff()) return;
    SetIsOn(!_on);
}

void Toggle::OnDestroy() {
    if (ToggleGroup* group = _group.Get()) group->Remove(*this);
}

Toggle* ToggleGroup::GetActiveToggle() const {
    for (const Handle<Toggle>& handle : _toggles)
        if (Toggle* toggle = handle.Get(); toggle && toggle->IsOn()) return toggle;
    return nullptr;
}

void ToggleGroup::Add(Toggle& toggle) {
    for (const Handle<Toggle>& handle : _toggles)
        if (handle.Get() == &toggle) return;
    _toggles.emplace_back(&toggle);
}

void ToggleGroup::Remove(Toggle& toggle) {
    // Handles of destroyed toggles are swept out along the way.
    std::erase_if(_toggles,
                  [&](const Handle<Toggle>& handle) { return !handle.Get() || handle.Get() == &toggle; });
}

void ToggleGroup::OnToggleOn(Toggle& toggle) {
    // A copy, since a callback run by `SetIsOn` may add or remove members.
    const auto toggles = _toggles;
    for (const Handle<Toggle>& handle : toggles)
        if (Toggle* other = handle.Get(); other && other != &toggle) other->SetIsOn(false);
}

// ---- TabView --------------------------------------------------------------------------------

ToggleGroup& TabView::Group() {
    // Created on first use on this object, then shared by every tab.
    if (ToggleGroup* group = _group.Get()) return *group;
    ToggleGroup& group = GetSceneObject()->AddComponent<ToggleGroup>();
    _group = Handle<ToggleGroup>(&group);
    return group;
}

int TabView::AddTab(Toggle& tab, SceneObject* page) {
    const int index = static_cast<int>(_tabs.size());
    _tabs.push_back({Handle<Toggle>(&tab), page ? page->GetHandle() : Handle<SceneObject>()});
    tab.SetGroup(&Group());
    // Captures a handle rather than `this`, because the toggle may outlive the view.
    tab.onValueChanged = [self = Handle<TabView>(this), index](bool on) {
        if (TabView* view = self.Get()) view->OnTabToggled(index, on);
    };
    if (index == 0)
        Select(0, false);
    else {
        tab.SetIsOn(false, false);
        if (page) page->SetActive(false);
    }
    return index;
}

void TabView::Select(int index, bool notify) {
    if (index < 0 || index >= static_cast<int>(_tabs.size())) return;
    // Set before the pages change, so a toggle message arriving meanwhile finds this index already
    // selected and does not select again. The toggles are set silently for the same reason, and
    // only `onTabChanged` reports the switch.
    _selected = index;
    for (int i = 0; i < static_cast<int>(_tabs.size()); ++i) {
        if (Toggle* toggle = _tabs[static_cast<std::size_t>(i)].toggle.Get())
            toggle->SetIsOn(i == index, false);
        if (SceneObject* page = _tabs[static_cast<std::size_t>(i)].page.Get()) page->SetActive(i == index);
    }
    if (notify && onTabChanged) onTabChanged(index);
}

void TabView::OnTabToggled(int index, bool on) {
    // Off messages are ignored. Clicking tab 2 while 0 is selected turns 0 off without effect,
    // then the on message selects 2 and swaps the pages.
    if (on && index != _selected) Select(index, true);
}

}  // namespace Mirefold::Engine::UI
