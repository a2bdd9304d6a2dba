/*
 * Runs SfxManager in a real engine whose audio goes to a RecordingAudioBackend, and checks what is
 * played and how loud. Tests send notifications through ObserverService, advance frames so that
 * fades can progress, then read the source volumes or the recorded plays. The volumes depend on
 * the current state: the menu mix applies from the first frame, and the gameplay notification
 * fades to the run's mix. The last two tests cover the content, checking that the listed ids have
 * settings with loadable clips and that clips are prepared ahead of use.
 */
#include "App/Boot.h"
#include "Meta/ResourceManager.h"
#include "ObserverSystem/ObserverEvent.h"
#include "ObserverSystem/ObserverService.h"
#include "RemoteSettings/SkillSettings.h"
#include "SFX/SfxManager.h"
#include "SFX/SfxSetting.h"
#include "engine/Audio/RecordingAudioBackend.h"
#include "engine/Core/Engine.h"
#include "engine/Core/Log.h"
#include "engine/Core/SceneObject.h"
#include "engine/Core/Time.h"
#include "engine/Scene/AudioContext.h"
#include "engine/Scene/AudioSourceComponent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace Mirefold::Kavo2::SFX {
namespace {

using namespace Mirefold::Engine;
using Meta::ResourceManager;
using ObserverSystem::ObserverEvent;
using ObserverSystem::ObserverService;

/// The service over the shipped sound settings and recipes, playing into the recorder.
class SfxManagerTest : public ::testing::Test {
protected:
    // The order matters. Resources are prepared and the recorder attached before the manager
    // exists, and the three volumes are set before the first frame, which applies them as the menu
    // mix. The recorder's raw pointer is taken before the move, since the audio context owns it
    // afterwards.
    SfxManagerTest() {
        App::Boot::PrepareResources(KAVO2_SOURCE_CONTENT_DIR);
        auto recorder = std::make_unique<RecordingAudioBackend>();
        backend = recorder.get();
        engine.GetSystem<AudioContext>().AttachBackend(std::move(recorder));
        SceneObject& services = SceneObject::Create("Services");
        services.AddComponent<ObserverService>();
        sfx = &services.AddComponent<SfxManager>();
        sfx->musicVolume = 0.6f;
        sfx->gameplaySoundVolume = 0.8f;
        sfx->menuSoundVolume = 0.7f;
        engine.RunFrames(1);
    }

    static void Notify(std::string_view id) { ObserverService::instance->Notify(id); }
    template <class T>
    static void Notify(std::string_view id, T value) {
        // T is deduced from the argument, which is why callers wrap literals in std::string; a
        // bare literal would arrive as a character pointer.
        ObserverService::instance->Notify(id, value);
    }
    std::vector<std::string> PlayedClips() const {
        std::vector<std::string> clips;
        for (const auto& play : backend->GetPlays()) {
            // The background tracks are dropped by the loop flag and also by id, so the tests
            // compare just the sounds they triggered.
            if (!play.loop && play.clipId != "MenuMusic" && play.clipId != "GameplayMusic")
                clips.push_back(play.clipId);
        }
        return clips;
    }
    float Volume(const Handle<AudioSourceComponent>& source) const { return source->GetVolume(); }
    // Counts 60 frames to a second and adds two so that a fade has finished when it is checked: 1
    // second becomes 62 frames.
    void Seconds(float seconds) { engine.RunFrames(static_cast<int>(seconds * 60.0f) + 2); }

    Mirefold::Engine::Engine engine{EngineSettings{.rethrowExceptions = true}};
    RecordingAudioBackend* backend = nullptr;
    SfxManager* sfx = nullptr;
};

TEST_F(SfxManagerTest, TheFirstFrameSetsTheMenuMixAndBothTracksRunFromThen) {
    EXPECT_FLOAT_EQ(Volume(sfx->soundSource), 0.7f);
    EXPECT_FLOAT_EQ(Volume(sfx->gameplaySoundSource), SfxManager::BackgroundGameplaySoundVolume);
    EXPECT_FLOAT_EQ(Volume(sfx->gameplayMusicSource), 0.0f) << "the run's music must not play over the menu";
    EXPECT_TRUE(sfx->musicSource->IsPlaying());
    EXPECT_TRUE(sfx->gameplayMusicSource->IsPlaying());
    // One frame into a 5 second fade towards 0.6, the volume is still close to zero.
    EXPECT_LT(Volume(sfx->musicSource), 0.1f);
    Seconds(5.0f);
    EXPECT_FLOAT_EQ(Volume(sfx->musicSource), 0.6f) << "the menu music fades in over 5 s";

    sfx->gameplayMusicSource->Stop();
    engine.RunFrames(1);
    EXPECT_TRUE(sfx->gameplayMusicSource->IsPlaying()) << "a stopped track starts again";
}

TEST_F(SfxManagerTest, MutingSoundsLeavesTheMusicAndKeepsEveryVolume) {
    Notify(ObserverEvent::Sound::OnToggleSound, true);
    EXPECT_TRUE(sfx->soundSource->IsMuted());
    EXPECT_TRUE(sfx->gameplaySoundSource->IsMuted());
    EXPECT_FALSE(sfx->musicSource->IsMuted());
    EXPECT_FALSE(sfx->gameplayMusicSource->IsMuted());
    // Muting is a separate flag on the source, so the volume set by the mix is still there when
    // the sound is unmuted.
    EXPECT_FLOAT_EQ(Volume(sfx->soundSource), 0.7f);

    Notify(ObserverEvent::Sound::OnToggleMusic, true);
    EXPECT_TRUE(sfx->musicSource->IsMuted());
    EXPECT_TRUE(sfx->gameplayMusicSource->IsMuted());
    // Music is still muted at this point, which shows that the two switches do not undo each
    // other.
    Notify(ObserverEvent::Sound::OnToggleSound, false);
    EXPECT_FALSE(sfx->soundSource->IsMuted());
    EXPECT_FALSE(sfx->gameplaySoundSource->IsMuted());
    EXPECT_TRUE(sfx->musicSource->IsMuted());
}

TEST_F(SfxManagerTest, ASingleClipPlaysEveryTimeAndSeveralPlayOncePerCycle) {
    for (int i = 0; i < 3; ++i) Notify(ObserverEvent::Sound::OnPlaySound, std::string("ButtonPress"));
    EXPECT_EQ(PlayedClips(), (std::vector<std::string>{"ButtonPress", "ButtonPress", "ButtonPress"}));

    backend->ClearPlays();
    for (int i = 0; i < 9; ++i) Notify(ObserverEvent::Sound::OnPlayGameplaySound, std::string("WeaponHit"));
    const std::vector<std::string> clips = PlayedClips();
    // Stops the test on a wrong count, because the ranges below would otherwise run past the end
    // of the vector.
    ASSERT_EQ(clips.size(), 9u);
    const std::set<std::string> all{"WeaponHit", "WeaponHit2", "WeaponHit3"};
    for (std::size_t cycle = 0; cycle < 3; ++cycle) {
        // Three plays form a set equal to all three clips just when none repeats. Cycle 1, for
        // example, covers plays 3 to 5. The order inside a cycle is left open.
        const std::set<std::string> seen(clips.begin() + 3 * cycle, clips.begin() + 3 * cycle + 3);
        EXPECT_EQ(seen, all) << "cycle " << cycle;
    }
}

TEST_F(SfxManagerTest, SoundsPlayAtTheirChannelVolumeTimesTheirScale) {
    Notify(ObserverEvent::Sound::OnPlayGameplaySound, std::string("EnemyDeath"));
    Notify(ObserverEvent::Sound::OnPlaySound, std::string("ButtonPress"));
    Notify(ObserverEvent::Sound::OnPlaySound, std::string("NoSuchSound"));  // no settings: silence
    const auto& plays = backend->GetPlays();
    ASSERT_GE(plays.size(), 2u);
    // The unknown id records no play, so the last two entries are the death and the button press.
    // Counting from the back skips the music started earlier.
    const auto& death = plays[plays.size() - 2];
    const auto& press = plays.back();
    const float deathScale =
        ResourceManager::Load<SfxSetting>(SfxSetting::GetPath("EnemyDeath"))->volumeScale;
    const float pressScale =
        ResourceManager::Load<SfxSetting>(SfxSetting::GetPath("ButtonPress"))->volumeScale;
    EXPECT_FLOAT_EQ(death.volume, SfxManager::BackgroundGameplaySoundVolume * deathScale)
        << "the demonstration behind the menu is heard at 0.05";
    EXPECT_FLOAT_EQ(press.volume, 0.7f * pressScale);
}

TEST_F(SfxManagerTest, TheEndOfARunsWinAndLoseJinglesPlayOnTheGameplayChannelByTheirIds) {
    Notify(ObserverEvent::OnMetaStateBegin::Gameplay);
    // One second lets the gameplay sound channel rise from its menu level to 0.8, the value
    // expected below. Clearing the plays afterwards leaves the jingles to be examined.
    Seconds(1.0f);
    backend->ClearPlays();
    Notify(ObserverEvent::Sound::OnPlayGameplaySound, std::string("GameplayWin"));
    Notify(ObserverEvent::Sound::OnPlayGameplaySound, std::string("GameplayLose"));
    EXPECT_EQ(PlayedClips(), (std::vector<std::string>{"GameplayWin", "GameplayLose"}));
    auto& audio = engine.GetSystem<AudioContext>().GetAudio();
    for (const auto& play : backend->GetPlays()) {
        const float scale = ResourceManager::Load<SfxSetting>(SfxSetting::GetPath(play.clipId))->volumeScale;
        EXPECT_FLOAT_EQ(play.volume, 0.8f * scale) << play.clipId << " at the run's sound volume";
        EXPECT_GT(audio.LoadClip(play.clipId)->GetDuration(), 0.5f)
            << play.clipId << " is a jingle, not a blip";
    }
}

TEST_F(SfxManagerTest, TheMixesCrossFadeAndARepeatedStateChangesNothing) {
    // Lets the menu music finish its opening fade, so the cross-fade starts from the full menu
    // mix.
    Seconds(5.0f);
    Notify(ObserverEvent::OnMetaStateBegin::Gameplay);
    EXPECT_TRUE(sfx->IsGameplay());
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(Volume(sfx->gameplaySoundSource), 0.8f);
    EXPECT_FLOAT_EQ(Volume(sfx->musicSource), 0.0f);
    // After one second the sound channel and the menu music have arrived, while the run's music is
    // still inside its longer fade and lies strictly between 0 and 0.6.
    const float rising = Volume(sfx->gameplayMusicSource);
    EXPECT_GT(rising, 0.0f);
    EXPECT_LT(rising, 0.6f);
    Notify(ObserverEvent::OnMetaStateBegin::Gameplay);  // must not restart the 3 s fade
    // One second plus two completes the original 3 second fade. Had the repeated notification
    // restarted it, the volume would still be short of 0.6 here.
    Seconds(2.0f);
    EXPECT_FLOAT_EQ(Volume(sfx->gameplayMusicSource), 0.6f);

    Notify(ObserverEvent::Sound::OnStopGameplayMusic);
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(Volume(sfx->gameplayMusicSource), SfxManager::StoppedGameplayMusicVolume);

    Notify(ObserverEvent::OnMetaStateBegin::MainMenu);
    EXPECT_FALSE(sfx->IsGameplay());
    Seconds(3.0f);
    EXPECT_FLOAT_EQ(Volume(sfx->gameplaySoundSource), SfxManager::BackgroundGameplaySoundVolume);
    EXPECT_FLOAT_EQ(Volume(sfx->gameplayMusicSource), 0.0f);
    EXPECT_FLOAT_EQ(Volume(sfx->musicSource), 0.6f);

    Notify(ObserverEvent::Sound::OnStopGameplayMusic);  // a demonstration's game over in the menu
    // The run's music is already at 0 in the menu, and the notification has to leave it there.
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(Volume(sfx->gameplayMusicSource), 0.0f) << "the stop only lowers the run's music";
}

TEST_F(SfxManagerTest, FadesRunOnRealTime) {
    // With a time scale of zero, a fade driven by scaled time would advance by nothing and stay at
    // its starting volume.
    Time::SetTimeScale(0.0f);
    Notify(ObserverEvent::OnMetaStateBegin::Gameplay);
    Seconds(3.0f);
    EXPECT_FLOAT_EQ(Volume(sfx->gameplayMusicSource), 0.6f);
}

// Uses its own engine without the fixture, since it inspects settings and clips and needs no
// SfxManager.
TEST(SfxContent, EverySoundIdOfTheGameHasSettingsWhoseClipsSynthesise) {
    Mirefold::Engine::Engine engine;
    App::Boot::PrepareResources(KAVO2_SOURCE_CONTENT_DIR);
    std::vector<std::string> ids{
        "GameStarted",  "UnarmedSwish",    "GunFire",           "WeaponSwish",      "UnarmedHit",
        "GunHit",       "WeaponHit",       "PlayerHit",         "PlayerDeath",      "EnemyDeath",
        "BossLand",     "PortalStaggered", "RuneHitProjectile", "RuneHitExplosion", "GameplayWin",
        "GameplayLose", "Revive",          "ButtonPress",       "PopupOpen",        "RewardPopup",
        "RewardAppear", "TalentHighlight", "TalentSelect",      "GameplayMusic",    "MenuMusic"};
    for (const auto& skill :
         ResourceManager::LoadAll<RemoteSettings::SkillSettings>("RemoteConfigSettings/Skills")) {
        // Each skill contributes two ids, its own and one with the Explosion suffix, and both need
        // settings.
        ids.push_back(skill->id);
        ids.push_back(skill->id + "Explosion");
    }
    // The fixed list holds 25 ids, so a larger count proves that at least one skill was found.
    ASSERT_GT(ids.size(), 25u);
    AudioSystem& audio = engine.GetSystem<AudioContext>().GetAudio();
    // Capturing starts before the settings and clips are loaded, so an error logged on the way
    // fails the test even if a clip comes back.
    LogCapture log;
    for (const std::string& id : ids) {
        const auto setting = ResourceManager::Load<SfxSetting>(SfxSetting::GetPath(id));
        ASSERT_NE(setting, nullptr) << id;
        EXPECT_FALSE(setting->clips.empty()) << id;
        EXPECT_GT(setting->volumeScale, 0.0f) << id;
        for (const std::string& clip : setting->clips) {
            EXPECT_TRUE(clip.starts_with("SFX/")) << id << ": " << clip;
            // A setting stores its clips as paths under SFX/, while the audio system is asked by
            // recipe id, so GetRecipeId has to convert between them.
            EXPECT_NE(audio.LoadClip(SfxSetting::GetRecipeId(clip)), nullptr) << id << ": " << clip;
        }
    }
    EXPECT_TRUE(log.GetErrors().empty());
}

TEST_F(SfxManagerTest, EverySoundIsMadeAheadOfItsFirstPlayOneClipAFrame) {
    auto& audio = engine.GetSystem<AudioContext>().GetAudio();
    std::vector<std::string> clips;
    for (const auto& setting : ResourceManager::LoadAll<SfxSetting>(std::string(SfxSetting::FolderPath))) {
        for (const auto& clip : setting->clips) clips.push_back(SfxSetting::GetRecipeId(clip));
    }
    ASSERT_GT(clips.size(), 20u);
    // Recounts on each call. A clip shared by two settings is listed twice and counted twice, so
    // the comparison with clips.size() still holds.
    const auto loaded = [&] {
        return static_cast<std::size_t>(std::count_if(
            clips.begin(), clips.end(), [&](const auto& id) { return audio.IsClipLoaded(id); }));
    };
    // The fixture's constructor has already run one frame, and that must not have been enough to
    // make the whole list.
    EXPECT_LT(loaded(), clips.size()) << "not all in the first frame";
    // At one clip a frame, as many frames as there are list entries is enough, even when some
    // entries repeat.
    engine.RunFrames(static_cast<int>(clips.size()));
    EXPECT_EQ(loaded(), clips.size());
    EXPECT_TRUE(PlayedClips().empty()) << "made, not played";
}

}  // namespace
}  // namespace Mirefold::Kavo2::SFX
