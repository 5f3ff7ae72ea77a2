// `Renderer`: draws every frame through the app's render callback: the enabled cameras of the
// current world (render-texture cameras first, then by depth) into their rectangles or
// textures, then the Draw2D batches over everything. It owns every GL object made from the
// CPU meshes, materials and cameras; none lives in a component. Headless there is none.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/event.h"

namespace engine {

class App;
class Camera;

class Renderer {
public:
    struct FrameStats {
        int drawCalls = 0;  // every glDraw* of the frame, 2D and post passes included
        int cameras = 0;
        int instances = 0;  // mesh copies drawn, all cameras
        int batches2D = 0;
        int64_t triangles = 0;
    };

    // Draws from the app's render callback from now on. Headless (or without a GL 3.3 or
    // ES 3.0 context): null, and only the screen size for cameras is taken from the app.
    // Keep it alive while the app runs and destroy it before the app.
    static std::unique_ptr<Renderer> Install(App& app);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The installed renderer; null headless.
    static Renderer* Current();

    // One frame into the drawable of the given size; the app's render callback calls this, on
    // a screen the app has just cleared (see App::Render).
    void RenderFrame(int width, int height);
    // Draws one camera now, outside the frame (a render texture on demand).
    void RenderCamera(Camera& camera);
    const FrameStats& lastFrame() const { return m_last; }

    // The window as a PNG right after the next frame is drawn (logged when it fails).
    void CaptureScreenshot(std::string path);

private:
    explicit Renderer(App& app);
    struct Gl;
    App* m_app;
    std::unique_ptr<Gl> m_gl;
    ScopedConnection m_callback;
    FrameStats m_stats;
    FrameStats m_last;
    std::string m_screenshot;
    int64_t m_frame = 0;
};

}  // namespace engine
