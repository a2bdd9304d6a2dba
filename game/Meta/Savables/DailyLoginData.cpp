#include "Meta/Savables/DailyLoginData.h"
