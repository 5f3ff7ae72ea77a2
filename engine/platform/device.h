// What kind of device the program was built for, for the few controls that exist only on one
// (a quit button on desktops; phones leave through the system, a browser page with its tab).
#pragma once

namespace engine {

constexpr bool IsDesktopPlatform() {
#if defined(__ANDROID__) || defined(__IPHONEOS__) || defined(__EMSCRIPTEN__)
    return false;
#else
    return true;
#endif
}

}  // namespace engine
