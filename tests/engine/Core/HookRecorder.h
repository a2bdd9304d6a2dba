/*
 * Turns the hooks a component receives into text entries, so that a test can compare their order
 * with an expected list. Several recorders may share one journal, where the label tells them
 * apart.
 */
#pragma once

#include "engine/Core/Component.h"

#include <string>
#include <vector>

namespace Mirefold::Engine::Testing {

/// A component that writes "<label>.<Hook>" to a shared journal for every hook it receives.
class HookRecorder : public Component {
public:
    // The journal is held by reference and must outlive the component, including the OnDestroy
    // that runs when the engine is torn down.
    HookRecorder(std::vector<std::string>& journal, std::string label)
        : _journal(journal), _label(std::move(label)) {}

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause(true)" : "Pause(false)"); }
    void OnApplicationFocus(bool focused) override { Note(focused ? "Focus(true)" : "Focus(false)"); }
    void OnApplicationQuit() override { Note("Quit"); }

private:
    void Note(const char* hook) { _journal.push_back(_label + "." + hook); }

    std::vector<std::string>& _journal;
    std::string _label;
};

}  // namespace Mirefold::Engine::Testing
