/*
 * Maps the analytics enumerations to fixed names, returned as views of string literals that never
 * expire.
 */
#include "engine/Services/AnalyticsService.h"

namespace Mirefold::Engine {

std::string_view GetProgressionStatusName(ProgressionStatus status) {
    return status == ProgressionStatus::Start ? "start" : "complete";
}

std::string_view GetAdActionName(AdAction action) {
    switch (action) {
        case AdAction::Show:
            return "show";
    }
    // Reached only by a value outside the enumeration.
    return "show";
}

std::string_view GetAdKindName(AdKind kind) {
    return kind == AdKind::RewardedVideo ? "rewarded_video" : "interstitial";
}

}  // namespace Mirefold::Engine
