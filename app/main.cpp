#include "engine/Core/Log.h"

int main() { return 0; }
