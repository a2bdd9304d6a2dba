#include "Meta/Savables/StageData.h"
