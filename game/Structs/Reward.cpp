#include "Structs/Reward.h"
