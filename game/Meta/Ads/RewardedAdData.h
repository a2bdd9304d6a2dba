#pragma once

#include "Meta/TimedAttempt.h"

namespace Mirefold::Kavo2::Meta {

/// The attempt counter of one rewarded advert type: a `TimedAttempt` and nothing more.
class RewardedAdData final : public TimedAttempt {};

}  // namespace Mirefold::Kavo2::Meta
