# Precompiled headers: the standard library headers that nearly every unit includes, and the test
# framework in the tests, are parsed once per target instead of once in every unit (they were half
# of the build's time). Only headers from outside the project are precompiled, so a unit that
# forgets one of the game's own headers still fails to compile; a build with
# -DKAVO2_PRECOMPILED_HEADERS=OFF also checks that every unit includes the standard headers it uses.
option(KAVO2_PRECOMPILED_HEADERS "Precompile the standard library (and, for the tests, GoogleTest) headers" ON)

set(KAVO2_PCH_STANDARD_HEADERS
  <algorithm> <array> <cmath> <cstddef> <cstdint> <filesystem> <functional> <map> <memory>
  <optional> <span> <stdexcept> <string> <string_view> <tuple> <type_traits> <utility> <vector>)

# kavo2_precompile_headers(target [header...]): the standard headers above and the extra ones.
function(kavo2_precompile_headers target)
  if(KAVO2_PRECOMPILED_HEADERS)
    target_precompile_headers(${target} PRIVATE ${KAVO2_PCH_STANDARD_HEADERS} ${ARGN})
  endif()
endfunction()
