// The input script: parsed, then played for a few hundred frames into the input of each frame.

#include "FuzzSupport.h"
#include "engine/Input/InputScript.h"
#include "engine/Input/InputState.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Mirefold::Engine;
    std::string error;
    auto script = InputScript::Parse(Mirefold::Kavo2::Fuzz::AsText(data, size), error);
    if (!script) return 0;
    int calls = 0;
    InputScriptPlayer player(std::move(*script),
                             {.click =
                                  [&](const std::string& path) {
                                      ++calls;  // some clicks are refused: the script fails
                                      return path.size() % 2 ? std::string("refused") : std::string();
                                  },
                              .screenshot =
                                  [&](const std::string& file) {
                                      // The one promise a script's screenshot makes.
                                      if (!InputScript::IsInsideFolder(file)) __builtin_trap();
                                      ++calls;
                                  },
                              .quit = [&] { ++calls; },
                              .failed = [&](const std::string&) { ++calls; }});
    InputState input;
    for (int frame = 1; frame <= 300 && !player.IsFinished(); ++frame) {
        input.BeginFrame();
        player.Apply(frame, frame / 60.0, {1280.0f, 720.0f}, input);
    }
    return 0;
}
