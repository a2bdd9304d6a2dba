#include "engine/Core/Object.h"

namespace Mirefold::Engine {

Object::Object() : _handleBlock(std::make_shared<HandleBlock>(HandleBlock{this})) {}

Object::~Object() { _handleBlock->target = nullptr; }

}  // namespace Mirefold::Engine
