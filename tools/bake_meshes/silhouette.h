// Silhouette shares: how much of an object's outline one of its parts makes, seen the way the
// play screen sees it (orthographic, from above at the starting pitch, at eight turns). The
// baker refuses a variant part under a floor, so that every difference changes a visible share
// of its object instead of a sliver.
#pragma once

#include <vector>

#include "tools/bake_meshes/model.h"

namespace meshkit {

struct Share {
    float mean = 0;   // over the eight turns
    float least = 0;  // the turn that shows the part least
    float area = 0;   // what the part shows, in square units, over the eight turns
};

// What the part shows of itself in front of the rest of `whole` (which should contain it), over
// the whole object's outline, rasterised with depth on one grid per turn: a part hidden behind
// its body or flat inside another part's outline counts for what a player can still see of it.
// An empty whole gives zero.
Share SilhouetteShare(const Model& whole, const Model& part, float pitchDegrees = 30.0f);

}  // namespace meshkit
