// `MeshSet`: the named meshes the builders make, before they are written. A builder adds the
// meshes of one object (its root, terrain patches and variant parts, all in the object's
// space); a name given twice is a builder mistake the baker reports.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tools/bake_meshes/model.h"

namespace meshkit {

class MeshSet {
public:
    void Add(const std::string& name, Model model);
    const Model* Find(const std::string& name) const;
    const std::map<std::string, Model>& All() const { return m_meshes; }
    const std::vector<std::string>& Duplicates() const { return m_duplicates; }

private:
    std::map<std::string, Model> m_meshes;
    std::vector<std::string> m_duplicates;
};

// The builders, one per family of content.
void BuildSnowMeshes(MeshSet& set);
void BuildDesertMeshes(MeshSet& set);
void BuildForestMeshes(MeshSet& set);
void BuildCommonMeshes(MeshSet& set);
void BuildKingsMeshes(MeshSet& set);
void BuildEmperorsMeshes(MeshSet& set);
void BuildPharaohsMeshes(MeshSet& set);
// The island base for radius 6: "top", "middle" and "bottom_<biome>".
void BuildIslandMeshes(MeshSet& set);
// The quest map's pieces, the land models of completed nodes, the unlock pedestal and halo; the
// map's scenery keeps clear of the nodes (map x and z) and of the roads between them.
void BuildJourneyMeshes(MeshSet& set, const std::vector<glm::vec2>& nodes,
                        const std::vector<std::pair<glm::vec2, glm::vec2>>& roads);

}  // namespace meshkit
