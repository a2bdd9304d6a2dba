#include "Meta/Savables/TalentData.h"
