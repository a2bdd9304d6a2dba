#include "Meta/Savables/ItemData.h"
