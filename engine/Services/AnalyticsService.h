#pragma once

#include <optional>
#include <string_view>

namespace Mirefold::Engine {

/// Whether a progression began or ended (a lost run ends too; its score tells it apart).
enum class ProgressionStatus { Start, Complete };
/// What happened to an advert.
enum class AdAction { Show };
/// The kind of advert an event is about.
enum class AdKind { RewardedVideo, Interstitial };

/// The analytics platform: progression, design and advert events. Sending never fails for the
/// caller; a service that cannot deliver logs it and goes on.
class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;

    /// A progression event for `progressionId`; `score` only for a completion.
    virtual void SendProgressionEvent(ProgressionStatus status, std::string_view progressionId,
                                      std::optional<int> score = std::nullopt) = 0;
    /// A free-form designer event ("Shop:PackGranted:StarterPack"), with an optional value.
    virtual void SendDesignEvent(std::string_view eventId, std::optional<double> value = std::nullopt) = 0;
    /// An advert event: what happened, the advert's kind, the network's name and the placement.
    virtual void SendAdEvent(AdAction action, AdKind kind, std::string_view networkName,
                             std::string_view placement) = 0;
};

/// The names written for the enumerations above ("start", "complete", "show", "rewarded_video",
/// "interstitial").
std::string_view GetProgressionStatusName(ProgressionStatus status);
std::string_view GetAdActionName(AdAction action);
std::string_view GetAdKindName(AdKind kind);

}  // namespace Mirefold::Engine
