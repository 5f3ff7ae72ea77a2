// `ShareHud`: builds the "Game" scene's share overlay for the end-of-level camera view: the
// frames and logos to cycle through, the buttons (close, frame, logo, save, share) and the line
// that says where a picture went. Closed at first; it closes with the end-of-level panel.
#pragma once

namespace engine {
class Button;
class World;
}  // namespace engine

namespace twin {

class ShareIngame;

struct ShareParts {
    ShareIngame* share = nullptr;
    engine::Button* close = nullptr;
    engine::Button* nextFrame = nullptr;
    engine::Button* nextLogo = nullptr;
    engine::Button* save = nullptr;
    engine::Button* shareButton = nullptr;  // inactive without a share sheet
};

class ShareHud {
public:
    static ShareParts Build(engine::World& world);
};

}  // namespace twin
