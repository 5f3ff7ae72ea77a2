// `EndLevelCanvas`: the end-of-level panel that slides in beside the island when it is won,
// with the quest's theme and progress, and the camera view that hides it for a screenshot.
// It drives its own sliding panel; the loop opens and closes it and answers its side moves.
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace twin {

class Challenge;
class OpenCloseMenuSlideAlpha;
class ShareIngame;

using EndLevelCanvasEv = engine::Event<>;

class EndLevelCanvas : public engine::ComponentOf<EndLevelCanvas> {
public:
    // Raised whenever a panel is closed; the screenshot overlay closes itself on it.
    static EndLevelCanvasEv OnClose;

    engine::Ref<engine::Text> t_themeTitle;    // theme or free-play name
    engine::Ref<engine::Text> t_chapterCount;  // progress
    engine::Ref<engine::Image> i_themeIcon;
    engine::Ref<OpenCloseMenuSlideAlpha> slider;
    // The screenshot overlay's panel: opened by the camera view, whose close start brings this
    // panel back. Empty: there is no camera view.
    engine::Ref<ShareIngame> shareIngame;

    // The island should move to the side (true) or back to the centre (false); the level loop
    // subscribes its side move.
    engine::Event<bool> OnIslandToSide;

    // Fills the texts when a challenge is given, then slides in.
    void Open(const std::shared_ptr<Challenge>& challenge, bool animated = true);
    // Raises OnClose, then slides out.
    void Close(bool animated = true);
    void OpenWithLastChallenge();
    void UpdateValues(const std::shared_ptr<Challenge>& challenge);
    // The panel's camera button: hides the panel and shows the island for a screenshot.
    void GoToCameraView();
    // Brings the panel back as the screenshot overlay starts closing.
    void HandleShareClose();

    const std::shared_ptr<Challenge>& lastChallenge() const { return currentChallenge; }

private:
    std::shared_ptr<Challenge> currentChallenge;
};

}  // namespace twin
