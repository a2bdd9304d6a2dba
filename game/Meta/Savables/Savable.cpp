/*
 * Gives saved records their shared plumbing: the save and load actions installed from outside are
 * run here, and loaded numbers are forced into range. ClampLoaded builds on ClampSavedValue and
 * adds the record's name and the dirty mark.
 */
#include "Meta/Savables/Savable.h"

#include "engine/Core/Log.h"

namespace Mirefold::Kavo2::Meta::Savables {

void Savable::Save(bool cached) {
    // Cleared before the action runs, so a SetDirty made during the write is kept for the next
    // save.
    _isDirty = false;
    const auto& action = cached ? _saveToCacheAction : _saveAction;
    if (action) action();
}

bool Savable::ClampSavedValue(int& value, int min, int max, std::string_view where) {
    if (value >= min && value <= max) return true;
    // With the range 0..10, -5 becomes 0 and 12 becomes 10.
    const int clamped = value < min ? min : max;
    Engine::Log::Error("Save: " + std::string(where) + " was " + std::to_string(value) + ", outside " +
                       std::to_string(min) + ".." + std::to_string(max) + "; it is read as " +
                       std::to_string(clamped));
    value = clamped;
    return false;
}

bool Savable::ClampLoaded(int& value, int min, int max, std::string_view field) {
    const std::string where =
        (_prefix.empty() ? std::string("a record") : _prefix) + "." + std::string(field);
    if (ClampSavedValue(value, min, max, where)) return true;
    // The corrected value replaces the bad one in the file at the next save.
    SetDirty();
    return false;
}

void Savable::CallLoadAction() {
    if (_loadAction) _loadAction();
}

}  // namespace Mirefold::Kavo2::Meta::Savables
