// `MeshLoaderObject`: on every object part that shows a mesh, the mesh's name and folder. Meshes
// load by folder on first use and are shared by every copy through the class-wide `index`, which
// counts the parts holding each one and releases a mesh when its last holder lets go. The parsed
// folders themselves stay for the session, so a mesh taken again is the same mesh.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/mesh.h"

namespace twin {

class MeshLoaderObject : public engine::ComponentOf<MeshLoaderObject> {
public:
    struct Entry {
        std::shared_ptr<engine::Mesh> mesh;
        int count = 0;
    };
    // Keyed by meshPathParent followed directly by the mesh name; lives for the whole run.
    using Index = std::map<std::string, Entry>;
    static Index& index();
    // The count of a key, 0 when it is not loaded.
    static int ReferenceCount(const std::string& key);

    std::string meshPath;        // the mesh's name in its folder
    std::string meshPathParent;  // the resource folder, ending in '/'

    MeshLoaderObject() = default;
    // A copy holds no reference until it loads.
    MeshLoaderObject(const MeshLoaderObject& other);

    std::string Key() const { return meshPathParent + meshPath; }
    // Takes a reference to the mesh (loading the whole folder the first time) and gives it to
    // this part's mesh filter and mesh collider. Loading again while holding does nothing.
    void Load();
    // Takes the mesh off the part and drops this part's reference, if it holds one.
    void Unload();
    bool Holds() const { return m_holds; }

    void OnDestroy() override { Unload(); }

private:
    bool m_holds = false;
};

}  // namespace twin
