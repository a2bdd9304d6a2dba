#pragma once

// The JSON library, for the units that read or write JSON. Its one document type is instantiated
// once, in JsonText.cpp, instead of again in every such unit (a good part of their compile time
// and of the test binary's debug information).
#include <nlohmann/json.hpp>

extern template class nlohmann::basic_json<>;
