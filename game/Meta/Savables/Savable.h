#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace Mirefold::Kavo2::Meta {
class SaveLoadManager;
}

namespace Mirefold::Kavo2::Meta::Savables {

/// Base of every saved record. A record is owned by `SaveLoadManager`, stored whole under its save
/// key, and never writes itself: it changes its fields and marks itself dirty, and the manager
/// writes the dirty records at the save moments.
///
/// A record declares the fields that reach the file once, by name, as every record of the game
/// does (engine/Serialization/Fields.h); nothing else of it is written:
///
///     static constexpr auto Fields() {
///         using Engine::Serialization::Field;
///         return std::tuple{Field{"_balanceDictionary", &EconomyData::_balanceDictionary}};
///     }
///
/// declares its save key, which names it in the file and never changes with the code,
///
///     static constexpr std::string_view SaveKey = "v1_Mirefold.Kavo2.Meta.Savables.EconomyData";
///
/// is listed once in `SavedRecords` (the loading order), and overrides the load hooks it needs. The manager
/// runs them once after loading: `OnFirstLoad` (the record was not in the file) or `OnNonFirstLoad` (it was
/// read from the file), then `OnEveryLoad`. A hook may read the records loaded before it and mark its own
/// record dirty.
class Savable {
public:
    Savable() = default;
    virtual ~Savable() = default;
    /// A copy is a plain value: it has no key and no actions until the manager gives it its own.
    Savable(const Savable& other) : _isDirty(other._isDirty) {}
    Savable& operator=(const Savable& other) {
        _isDirty = other._isDirty;
        return *this;
    }

    /// Runs right before the record is written.
    virtual void OnPreSave() {}
    /// False forces a first load even when the record is in the file. No record overrides it.
    virtual bool PreLoadCheck() { return true; }
    /// The record was not in the file (a new game, or a record added by a later version).
    virtual void OnFirstLoad() {}
    /// The record was read from the file.
    virtual void OnNonFirstLoad() {}
    /// After either of the two above. The base calls `LoadRemoteData`; an override calls the base.
    virtual void OnEveryLoad() { LoadRemoteData(); }
    /// Picks up the record's settings.
    virtual void LoadRemoteData() {}
    /// Runs right after the record is written.
    virtual void OnSave() {}

    /// Whether the record changed since it was last written.
    bool IsDirty() const { return _isDirty; }
    /// Marks the record to be written at the next save moment.
    void SetDirty() { _isDirty = true; }
    /// Clears the dirty flag and writes the record under its key: into the save layer's in-memory
    /// copy when `cached` (the manager writes the copy to the file afterwards), else straight to
    /// the file. Does nothing beyond clearing the flag for a record the manager does not hold.
    void Save(bool cached);
    /// Runs the load hooks the manager arranged (first or later load, then every load).
    void CallLoadAction();
    /// The save key, "v1_" + the dotted full class name; empty until the manager loads the record.
    const std::string& GetPrefix() const { return _prefix; }

    /// The largest count a record keeps (attempts, summons, draws, weeks, steps): far beyond any
    /// real play, and far enough below the 32-bit limit that the arithmetic on a count never
    /// overflows.
    static constexpr int MaxSavedCount = 1'000'000'000;
    /// Cuts a value read from the file into [min, max], with an error naming `where` (the record
    /// and field); true when it was in range. For the values nested in records.
    static bool ClampSavedValue(int& value, int min, int max, std::string_view where);

protected:
    /// Cuts a value read from the file into [min, max] (a hand-edited or damaged save), with an
    /// error naming the record's field, and marks the record dirty; true when it was in range.
    bool ClampLoaded(int& value, int min, int max, std::string_view field);

    /// Records may also set it directly.
    bool _isDirty = false;

private:
    friend class ::Mirefold::Kavo2::Meta::SaveLoadManager;

    std::string _prefix;
    std::function<void()> _saveAction;
    std::function<void()> _saveToCacheAction;
    std::function<void()> _loadAction;
};

}  // namespace Mirefold::Kavo2::Meta::Savables
