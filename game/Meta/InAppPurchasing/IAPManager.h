#pragma once

#include "RemoteSettings/IapItemSettings.h"
#include "Structs/Enums/ShopCategory.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Mirefold::Kavo2::Meta {

/// The shop's pack catalogue and the granting of packs. A pack is the settings record
/// `IapItemSettings` of its name under "RemoteConfigSettings/Shop/InAppPurchasing"; taking it
/// gains its rewards through `EconomyData` (each with the reward popup) and saves at once.
/// A pack of the `Packs` category is a one-time bundle: owning it is a balance of 1 under the
/// pack's own name, and a bundle already owned is never granted again.
///
/// A plain object made once by the application's start-up; the catalogue is built when it is
/// made and never changes afterwards. Frame thread only.
class IAPManager {
public:
    static constexpr const char* CatalogueFolder = "RemoteConfigSettings/Shop/InAppPurchasing";

    using PackPtr = std::shared_ptr<const RemoteSettings::IapItemSettings>;
    using Callback = std::function<void()>;

    /// Builds the catalogue: every pack record in the folder, in the loader's order (by path),
    /// keyed by record name and listed under its category. A second pack of the same name is a
    /// content error: logged, and the first one stays.
    IAPManager();

    /// The packs of `category` in catalogue order; null when the category has none. Valid while
    /// this manager lives.
    const std::vector<PackPtr>* GetSettings(Enums::ShopCategory category) const;
    /// The pack named `name`; null when there is none.
    const RemoteSettings::IapItemSettings* FindPack(std::string_view name) const;
    /// Every pack name, sorted.
    std::vector<std::string> GetPackNames() const;

    /// Whether `name` is a one-time bundle (a pack of the `Packs` category).
    bool IsOneTimePack(std::string_view name) const;
    /// Whether `name` can be taken now: it exists and is not a one-time bundle already owned.
    bool CanPurchase(std::string_view name) const;

    /// Grants the pack `name`: keeps the request, gains the pack's rewards in order with the reward
    /// popup, runs `callback`, sends the design event "Shop:PackGranted:{name}" and writes the
    /// dirty records. Nothing happens (and `callback` does not run) for an unknown name or a
    /// one-time bundle already owned.
    void OnPurchaseClicked(std::string_view name, Callback callback = {});
    /// What the shop screen does on a press: a one-time bundle is granted with a callback that
    /// gains 1 under its name (no popup); any other pack plainly. Whether the pack was granted.
    bool TryPurchase(std::string_view name);

    /// The pack of the latest request (kept even when it was not granted).
    const std::string& GetCurrentId() const { return _currentId; }

private:
    std::map<std::string, PackPtr, std::less<>> _settingsDict;
    std::map<Enums::ShopCategory, std::vector<PackPtr>> _shopSettingsDict;
    std::string _currentId;
    Callback _callback;
};

}  // namespace Mirefold::Kavo2::Meta
