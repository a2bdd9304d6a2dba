#include "Meta/Savables/JourneyData.h"
