#pragma once

// Stand-in until the save system lands: the record base with its hooks and dirty flag.

namespace Mirefold::Kavo2::Meta::Savables {

/// Base of every saved record (stand-in).
class Savable {
public:
    virtual ~Savable() = default;
    bool IsDirty() const { return _isDirty; }
    void SetDirty() { _isDirty = true; }
    /// Runs the load hooks as the save system does.
    void CallLoadAction(bool firstLoad) {
        if (firstLoad) OnFirstLoad();
        else OnNonFirstLoad();
        OnEveryLoad();
    }
    void Save() { _isDirty = false; }

    virtual void OnFirstLoad() {}
    virtual void OnNonFirstLoad() {}
    virtual void OnEveryLoad() { LoadRemoteData(); }
    virtual void LoadRemoteData() {}

protected:
    bool _isDirty = false;
};

}  // namespace Mirefold::Kavo2::Meta::Savables
