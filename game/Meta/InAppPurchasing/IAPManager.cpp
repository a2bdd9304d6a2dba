/*
 * Builds the shop's catalogue once, then turns a press into rewards, a design event and a save.
 * TryPurchase is a layer over OnPurchaseClicked: it passes the callback that records ownership of
 * a one-time bundle, and CanPurchase reads that balance to refuse the next request.
 */
#include "Meta/InAppPurchasing/IAPManager.h"

#include "Meta/AnalyticEvent/AnalyticEventManager.h"
#include "Meta/ResourceManager.h"
#include "Meta/Savables/EconomyData.h"
#include "Meta/SaveLoadManager.h"
#include "engine/Core/Log.h"

#include <utility>

namespace Mirefold::Kavo2::Meta {

IAPManager::IAPManager() {
    for (auto& pack : ResourceManager::LoadAll<RemoteSettings::IapItemSettings>(CatalogueFolder)) {
        const std::string path = ResourceManager::GetPathOf(pack.get());
        std::string name = ResourceManager::GetAssetName(path);
        if (_settingsDict.contains(name)) {
            Engine::Log::Error("Shop: a second pack named " + name + " (" + path + ") is ignored");
            continue;
        }
        // Both maps share the same record, and a duplicate name has been skipped by now, so the
        // category lists hold exactly the packs that can be found by name.
        _settingsDict.emplace(std::move(name), pack);
        _shopSettingsDict[pack->shopCategory].push_back(pack);
    }
}

const std::vector<IAPManager::PackPtr>* IAPManager::GetSettings(Enums::ShopCategory category) const {
    const auto found = _shopSettingsDict.find(category);
    return found == _shopSettingsDict.end() ? nullptr : &found->second;
}

const RemoteSettings::IapItemSettings* IAPManager::FindPack(std::string_view name) const {
    const auto found = _settingsDict.find(name);
    return found == _settingsDict.end() ? nullptr : found->second.get();
}

std::vector<std::string> IAPManager::GetPackNames() const {
    std::vector<std::string> names;
    for (const auto& [name, pack] : _settingsDict) names.push_back(name);
    return names;
}

bool IAPManager::IsOneTimePack(std::string_view name) const {
    const auto* pack = FindPack(name);
    return pack && pack->shopCategory == Enums::ShopCategory::Packs;
}

bool IAPManager::CanPurchase(std::string_view name) const {
    if (!FindPack(name)) return false;
    if (!IsOneTimePack(name)) return true;
    const auto* economy = SaveLoadManager::GetSavable<Savables::EconomyData>();
    // Without a loaded economy record no bundle counts as owned; OnPurchaseClicked makes its own
    // check for the record before granting.
    return !economy || economy->GetBalance(name) <= 0.0;
}

void IAPManager::OnPurchaseClicked(std::string_view name, Callback callback) {
    _currentId = std::string(name);
    _callback = std::move(callback);
    const auto* pack = FindPack(name);
    if (!pack) return;
    // A second press before the shop refreshes must not hand out a one-time bundle twice.
    if (!CanPurchase(name)) return;
    auto* economy = SaveLoadManager::GetSavable<Savables::EconomyData>();
    if (!economy) {
        Engine::Log::Error("Shop: the pack " + _currentId + " cannot be granted before the save is loaded");
        return;
    }
    economy->Gain(pack->rewards);
    // The member is emptied before the call, so a callback runs at most once. It runs ahead of the
    // save below, so the ownership it records is written together with the rewards.
    if (Callback requested = std::exchange(_callback, {})) requested();
    AnalyticEventManager::SendDesignEvent("Shop:PackGranted:" + _currentId);
    SaveLoadManager::SaveAllDirty();
}

bool IAPManager::TryPurchase(std::string_view name) {
    if (!CanPurchase(name)) return false;
    if (!IsOneTimePack(name)) {
        OnPurchaseClicked(name);
        return true;
    }
    // The callback keeps its own copy of the name, as a view does not own its text.
    const std::string id(name);
    // The gain takes the bundle's balance from 0 to 1, after which CanPurchase answers false for
    // it.
    OnPurchaseClicked(name, [id] {
        if (auto* economy = SaveLoadManager::GetSavable<Savables::EconomyData>())
            economy->Gain(id, 1.0, false);
    });
    return true;
}

}  // namespace Mirefold::Kavo2::Meta
