// The game's sound effects, each a short mono one-shot or a seamless mono loop.
#pragma once

#include <string>
#include <vector>

#include "tools/bake_audio/dsp.h"

namespace bake {

struct Effect {
    std::string name;  // file stem: "found_diff"
    Track track;       // mono content in the left channel
    bool loop = false;
};

constexpr int kEffectRate = 22050;

std::vector<std::string> EffectNames();
Effect MakeEffect(const std::string& name);

}  // namespace bake
