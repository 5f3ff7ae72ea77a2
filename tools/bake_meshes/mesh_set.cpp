/*
 * Keeps models by unique name, where the first one added wins and a repeat leaves only its name
 * behind.
 */
#include "tools/bake_meshes/mesh_set.h"

namespace meshkit {

void MeshSet::Add(const std::string& name, Model model) {
    if (!m_meshes.emplace(name, std::move(model)).second) m_duplicates.push_back(name);
}

const Model* MeshSet::Find(const std::string& name) const {
    auto it = m_meshes.find(name);
    // The pointer aims into a map node, which stays put as more meshes are added.
    return it == m_meshes.end() ? nullptr : &it->second;
}

}  // namespace meshkit
