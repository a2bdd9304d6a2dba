#include "Meta/Savables/Savable.h"

namespace Mirefold::Kavo2::Meta::Savables {

void Savable::Save(bool cached) {
    _isDirty = false;
    const auto& action = cached ? _saveToCacheAction : _saveAction;
    if (action) action();
}

void Savable::CallLoadAction() {
    if (_loadAction) _loadAction();
}

}  // namespace Mirefold::Kavo2::Meta::Savables
