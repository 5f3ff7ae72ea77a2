// `Scene`: a named set of root objects built by a scene function. The world owns the loaded
// scene and a persistent scene that holds the objects kept across scene loads.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class Scene;

using SceneBuilder = std::function<void(Scene&)>;

class Scene {
public:
    Scene(std::string name, int buildIndex) : m_name(std::move(name)), m_buildIndex(buildIndex) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return m_name; }
    int buildIndex() const { return m_buildIndex; }  // -1 for the persistent scene
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return m_roots; }

private:
    friend class GameObject;
    friend class Transform;
    friend class World;
    std::string m_name;
    int m_buildIndex;
    std::vector<std::unique_ptr<GameObject>> m_roots;
};

}  // namespace engine
