# Unity builds: each target's units are compiled in batches, so the headers they share are parsed,
# and the inline code they share is generated, once per batch instead of once per unit (most of a
# clean build's time). Units stay self-contained: .ci/run builds with clang and
# -DKAVO2_UNITY_BUILD=OFF, which compiles every unit on its own. In a batch, names at namespace
# scope (anonymous namespaces included) and using-directives are shared with the units after them:
# two units that define the same helper name in the same namespace need different names.
option(KAVO2_UNITY_BUILD "Compile the engine and the game in batches of units" ON)
set(KAVO2_UNITY_BATCH_SIZE 16 CACHE STRING "Units per batch in unity builds")

# kavo2_unity_build(target...): batches the units of each target (sources are added as before).
# GCC's -Wsubobject-linkage, silent for a type defined in the unit's own file, fires for a type in
# an anonymous namespace once that file is included into a batch.
function(kavo2_unity_build)
  if(KAVO2_UNITY_BUILD)
    foreach(target IN LISTS ARGN)
      set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${KAVO2_UNITY_BATCH_SIZE})
      target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
    endforeach()
  endif()
endfunction()
