#include "Meta/Savables/EnergyData.h"

#include "Meta/Economy/EconomyID.h"
#include "Meta/ResourceManager.h"
#include "Meta/Savables/EconomyData.h"
#include "Meta/SaveLoadManager.h"
#include "Meta/ServerTime.h"
#include "engine/Core/Log.h"

#include <algorithm>
#include <cmath>

namespace Mirefold::Kavo2::Meta::Savables {

namespace {

const RemoteSettings::EnergySettings& EmptySettings() {
    static const RemoteSettings::EnergySettings empty;
    return empty;
}

double SecondsBetween(Utilities::DateTime from, Utilities::DateTime to) {
    return std::chrono::duration<double>(to - from).count();
}

// Whole steps of `stepSeconds` in `elapsed`, kept within int however odd the clock is.
int WholeSteps(double elapsed, double stepSeconds, int limit) {
    if (!(stepSeconds > 0.0) || !(elapsed > 0.0)) return 0;
    const double steps = std::trunc(elapsed / stepSeconds);
    return steps >= static_cast<double>(limit) ? limit : static_cast<int>(steps);
}

}  // namespace

const RemoteSettings::EnergySettings& EnergyData::GetSettings() const {
    return _settings ? *_settings : EmptySettings();
}

void EnergyData::LoadRemoteData() {
    _settings = ResourceManager::Load<RemoteSettings::EnergySettings>(SettingsPath);
    if (!_settings) Engine::Log::Error(std::string("Energy: no settings at ") + SettingsPath);
}

double EnergyData::GetBalance() const {
    const auto* economy = SaveLoadManager::GetSavable<EconomyData>();
    return economy ? economy->GetBalance(EconomyID::Currency::Energy) : 0.0;
}

bool EnergyData::HasEnergyToPlay() const {
    return GetBalance() >= GetSettings().energyPerPlay;
}
int EnergyData::GetEnergyPerPlay() const {
    return GetSettings().energyPerPlay;
}
int EnergyData::GetEnergyCap() const {
    return GetSettings().energyCap;
}
int EnergyData::GetAdEnergyAmount() const {
    return GetSettings().adEnergyAmount;
}
double EnergyData::GetEnergyGemCost() const {
    return GetSettings().energyGemPrice;
}

void EnergyData::CheckEnergyTimer() {
    const auto& settings = GetSettings();
    const double balance = GetBalance();
    if (balance >= settings.energyCap) return;
    const Utilities::DateTime now = ServerTime::GetDateTime();
    if (!ServerTime::IsOnline()) return;

    if (_lastEnergyGainTime > now) {
        // The clock was set back: no time has passed yet. The gain time stays where it was, so
        // setting the clock forward again gives back exactly the time that really passed, and
        // nothing twice.
        if (!_clockWarningShown) {
            Engine::Log::Warning("Energy: the clock is behind the last energy gain; energy waits for it");
            _clockWarningShown = true;
        }
        return;
    }

    const double missing = static_cast<double>(settings.energyCap) - std::trunc(balance);
    const int room = missing >= 2147483647.0 ? 2147483647 : static_cast<int>(missing);
    const int steps = WholeSteps(SecondsBetween(_lastEnergyGainTime, now), settings.secondsPerEnergy, room);
    if (steps <= 0) return;
    const int add = std::min(steps, room);

    auto* economy = SaveLoadManager::GetSavable<EconomyData>();
    if (economy == nullptr) return;
    economy->Gain(EconomyID::Currency::Energy, add, false);

    if (GetBalance() >= settings.energyCap) {
        _lastEnergyGainTime = now;
    } else {
        _lastEnergyGainTime += std::chrono::duration_cast<Utilities::DateTime::duration>(
            std::chrono::seconds{static_cast<long long>(add) * settings.secondsPerEnergy});
    }
    SetDirty();
}

double EnergyData::NextEnergyGainTime() const {
    return GetSettings().secondsPerEnergy - SecondsBetween(_lastEnergyGainTime, ServerTime::GetDateTime());
}

double EnergyData::NextEnergyToPlayTime() const {
    const auto& settings = GetSettings();
    return NextEnergyGainTime() + (settings.energyPerPlay - GetBalance() - 1) * settings.secondsPerEnergy;
}

double EnergyData::NextEnergyCapTime() const {
    const auto& settings = GetSettings();
    return NextEnergyGainTime() + (settings.energyCap - GetBalance() - 1) * settings.secondsPerEnergy;
}

void EnergyData::OnFirstLoad() {
    LoadRemoteData();
    const auto& settings = GetSettings();
    // Up to the grant, not on top of it: a save whose economy survived while this record is new
    // (lost, unreadable, or older than the record) keeps its energy and is not pushed past the cap.
    // A new game has none, so it is granted the whole amount.
    if (auto* economy = SaveLoadManager::GetSavable<EconomyData>()) {
        const double grant = static_cast<double>(std::max(settings.initialEnergy, settings.energyCap));
        const double missing = grant - economy->GetBalance(EconomyID::Currency::Energy);
        if (missing > 0) economy->Gain(EconomyID::Currency::Energy, missing, false);
    }
    _lastEnergyGainTime = ServerTime::GetDateTime();
    SetDirty();
}

void EnergyData::OnNonFirstLoad() {
    LoadRemoteData();
    CheckEnergyTimer();
}

}  // namespace Mirefold::Kavo2::Meta::Savables
