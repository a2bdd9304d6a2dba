/*
 * Ties each settings record type to the name that stored records carry, so that the resource cache
 * can build the right C++ type from data. One template does the work for a single type, and the
 * public function calls it once per type. The calls do not depend on each other, so their order is
 * free.
 */
#include "App/SettingsCatalogue.h"

#include "Meta/Generation/Editor/StageSettings.h"
#include "Meta/ResourceManager.h"
#include "RemoteSettings/CameraSettings.h"
#include "RemoteSettings/CapeSettings.h"
#include "RemoteSettings/CommunitySettings.h"
#include "RemoteSettings/DailyLoginSettings.h"
#include "RemoteSettings/EnemySettings.h"
#include "RemoteSettings/EnemySpawnPresetSettings.h"
#include "RemoteSettings/EnergySettings.h"
#include "RemoteSettings/FeatureUnlockSettings.h"
#include "RemoteSettings/IapItemSettings.h"
#include "RemoteSettings/InterstitialSettings.h"
#include "RemoteSettings/ItemSettings.h"
#include "RemoteSettings/JourneySettings.h"
#include "RemoteSettings/RecordJson.h"
#include "RemoteSettings/ReviveSettings.h"
#include "RemoteSettings/RuneSettings.h"
#include "RemoteSettings/SkillSettings.h"
#include "RemoteSettings/StageDifficultySettings.h"
#include "RemoteSettings/StageVisualSettings.h"
#include "RemoteSettings/StatSettings.h"
#include "RemoteSettings/SubStageSettings.h"
#include "RemoteSettings/TalentSettings.h"
#include "RemoteSettings/TimedAttemptSettings.h"
#include "RemoteSettings/WeaponCategorySettings.h"
#include "SFX/SfxSetting.h"

namespace Mirefold::Kavo2::App {

using namespace RemoteSettings;

namespace {
// The check goes by name and not by `T`: the first type registered under a name keeps it, and a
// second type given the same name would be skipped without a message.
template <class T>
void Register(const char* name) {
    if (Meta::ResourceManager::IsRecordTypeRegistered(name)) return;
    Meta::ResourceManager::RegisterRecordType(Engine::Serialization::MakeRecordType<T>(name));
}
}  // namespace

// The names are written out because they have to match the stored text, not the C++ spelling;
// renaming a class must leave its string as it is, or existing records would no longer find their
// type.
void RegisterSettingsRecordTypes() {
    Register<StageSettings>("StageSettings");
    // The leading `::` picks the type from the global namespace, while the stored name carries no
    // namespace at all.
    Register<::SubStageSettings>("SubStageSettings");
    Register<::Simulation::Mirefold::RemoteSettings::StageDifficultySettings>("StageDifficultySettings");
    Register<EnemySettings>("EnemySettings");
    Register<EnemySpawnPresetSettings>("EnemySpawnPresetSettings");
    Register<RuneSettings>("RuneSettings");
    Register<ReviveSettings>("ReviveSettings");
    Register<SkillSettings>("SkillSettings");
    Register<CameraSettings>("CameraSettings");
    Register<StageVisualSettings>("StageVisualSettings");
    Register<ItemSettings>("ItemSettings");
    Register<CapeSettings>("CapeSettings");
    Register<WeaponCategorySettings>("WeaponCategorySettings");
    Register<TalentSettings>("TalentSettings");
    Register<StatSettings>("StatSettings");
    Register<EnergySettings>("EnergySettings");
    Register<TimedAttemptSettings>("TimedAttemptSettings");
    Register<InterstitialSettings>("InterstitialSettings");
    Register<DailyLoginSettings>("DailyLoginSettings");
    Register<JourneySettings>("JourneySettings");
    Register<FeatureUnlockSettings>("FeatureUnlockSettings");
    Register<IapItemSettings>("IapItemSettings");
    Register<SFX::SfxSetting>("SfxSetting");
    Register<CommunitySettings>("CommunitySettings");
}

}  // namespace Mirefold::Kavo2::App
