#pragma once

#include <map>
#include <string>
#include <string_view>

namespace Mirefold::Engine {

/// A four-float value of a shader property ("_CameraPosition" = (x, y, z, 0)).
struct ShaderVector {
    float x = 0, y = 0, z = 0, w = 0;
    friend constexpr bool operator==(const ShaderVector&, const ShaderVector&) = default;
};

/// Named vectors every material can read ("global shader vectors"). The scene owns one; the
/// parallax quads read it when they submit. Unset names read as zero.
class ShaderGlobals {
public:
    void SetVector(std::string_view name, ShaderVector value) { _vectors[std::string(name)] = value; }
    ShaderVector GetVector(std::string_view name) const {
        const auto it = _vectors.find(name);
        return it == _vectors.end() ? ShaderVector{} : it->second;
    }
    bool HasVector(std::string_view name) const { return _vectors.find(name) != _vectors.end(); }

private:
    std::map<std::string, ShaderVector, std::less<>> _vectors;
};

}  // namespace Mirefold::Engine
