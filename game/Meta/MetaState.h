#pragma once

#include "Utility/EnumEntry.h"

#include <array>
#include <cstdint>

namespace Mirefold::Kavo2::Meta {

/// The application's state; each change is announced as "OnMetaStateBegin_" + name.
/// Its numbers are stored in saved and settings records and never change.
enum class MetaState : std::int32_t {
    InitializingServices = 0,
    Preload = 1,
    LoadingMainScene = 2,
    FadingOutFromLoadingScene = 3,
    UnloadingLoadingScene = 4,
    FadingInToMainMenu = 5,
    MainMenu = 6,
    Gameplay = 7,
    GameOverMenu = 8,
};

/// Names exactly as written in keys, ids and paths, in declaration order.
constexpr auto EnumEntries(MetaState) {
    using E = MetaState;
    using Entry = ::Mirefold::Utilities::EnumEntry<E>;
    return std::array{
        Entry{E::InitializingServices, "InitializingServices"},
        Entry{E::Preload, "Preload"},
        Entry{E::LoadingMainScene, "LoadingMainScene"},
        Entry{E::FadingOutFromLoadingScene, "FadingOutFromLoadingScene"},
        Entry{E::UnloadingLoadingScene, "UnloadingLoadingScene"},
        Entry{E::FadingInToMainMenu, "FadingInToMainMenu"},
        Entry{E::MainMenu, "MainMenu"},
        Entry{E::Gameplay, "Gameplay"},
        Entry{E::GameOverMenu, "GameOverMenu"},
    };
}

}  // namespace Mirefold::Kavo2::Meta
