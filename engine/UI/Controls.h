#pragma once

#include "engine/Core/Handle.h"
#include "engine/Tween/Tween.h"
#include "engine/UI/PointerEvents.h"
#include "engine/UI/RectTransform.h"

#include <functional>
#include <vector>

namespace Mirefold::Engine::UI {

class ToggleGroup;

/// A plain push button: shrinks a little while pressed (on unscaled time) and runs its callbacks
/// when clicked by the pointer, by Enter / A while focused, or by `Click`.
class Button : public UIComponent, public IPointerHandler {
public:
    /// Runs `callback` on every click, after the ones added before.
    void AddOnClick(std::function<void()> callback) { _onClick.push_back(std::move(callback)); }
    void ClearOnClick() { _onClick.clear(); }
    bool IsInteractable() const { return _interactable; }
    /// A button that is not interactable takes no presses and no focus.
    void SetInteractable(bool interactable);
    void SetIgnoreInputBlock(bool ignore) { _ignoreInputBlock = ignore; }
    /// Scale while pressed, relative to the resting scale (1 = no press animation).
    void SetPressScale(float scale) { _pressScale = scale; }
    bool IsPressed() const { return _pressed; }
    /// Runs the callbacks as a click would.
    void Click();

    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnPointerClick(const PointerEvent& event) override;
    bool IgnoresInputBlock() const override { return _ignoreInputBlock; }
    bool IsFocusable() const override { return _interactable; }
    void OnDisable() override;

private:
    void ScaleTo(float factor);

    std::vector<std::function<void()>> _onClick;
    bool _interactable = true;
    bool _ignoreInputBlock = false;
    float _pressScale = 0.95f;
    bool _pressed = false;
    Vector3 _restScale{0, 0, 0};
    Tween _scaleTween;
};

/// An on/off switch: a click flips it (in a group that allows no empty choice, a click on the one
/// that is on does nothing). Its check element, when set, is shown only while on.
class Toggle : public UIComponent, public IPointerHandler {
public:
    bool IsOn() const { return _on; }
    /// Sets the state; `notify` runs `onValueChanged` when it changes.
    void SetIsOn(bool on, bool notify = true);
    void SetCheck(SceneObject* check);
    void SetGroup(ToggleGroup* group);
    ToggleGroup* GetGroup() const { return _group.Get(); }
    bool IsInteractable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }
    std::function<void(bool on)> onValueChanged;

    void OnPointerClick(const PointerEvent& event) override;
    bool IsFocusable() const override { return _interactable; }
    void OnDestroy() override;

private:
    void ShowCheck() const;

    bool _on = false;
    bool _interactable = true;
    Handle<SceneObject> _check;
    Handle<ToggleGroup> _group;
};

/// Keeps at most one of its toggles on (exactly one unless `allowSwitchOff`).
class ToggleGroup final : public UIComponent {
public:
    void SetAllowSwitchOff(bool allow) { _allowSwitchOff = allow; }
    bool IsAllowingSwitchOff() const { return _allowSwitchOff; }
    /// The toggle that is on, or null.
    Toggle* GetActiveToggle() const;

private:
    friend class Toggle;
    void Add(Toggle& toggle);
    void Remove(Toggle& toggle);
    /// Turns every other toggle off.
    void OnToggleOn(Toggle& toggle);

    bool _allowSwitchOff = false;
    std::vector<Handle<Toggle>> _toggles;
};

/// Tabs: one toggle per tab in a group of their own, each showing its page (and hiding the
/// others) when it turns on. `onTabChanged` hears the new index.
class TabView final : public UIComponent {
public:
    /// Adds a tab; returns its index. The first tab added is selected.
    int AddTab(Toggle& tab, SceneObject* page);
    void Select(int index, bool notify = true);
    int GetSelected() const { return _selected; }
    int GetTabCount() const { return static_cast<int>(_tabs.size()); }
    std::function<void(int index)> onTabChanged;

private:
    void OnTabToggled(int index, bool on);
    ToggleGroup& Group();

    struct Tab {
        Handle<Toggle> toggle;
        Handle<SceneObject> page;
    };
    std::vector<Tab> _tabs;
    int _selected = -1;
    Handle<ToggleGroup> _group;
};

}  // namespace Mirefold::Engine::UI
