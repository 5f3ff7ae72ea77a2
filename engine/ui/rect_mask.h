// `RectMask`: clips everything below its object to its rectangle on screen, for drawing and
// for taps alike (a scroll view's viewport). Nested masks intersect.
#pragma once

#include "engine/core/component.h"

namespace engine {

class RectMask : public ComponentOf<RectMask> {};

}  // namespace engine
