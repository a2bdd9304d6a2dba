#include "Meta/Savables/SummonData.h"
