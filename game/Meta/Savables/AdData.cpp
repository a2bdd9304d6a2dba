#include "Meta/Savables/AdData.h"
