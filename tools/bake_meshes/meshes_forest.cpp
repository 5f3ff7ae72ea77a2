#include "tools/bake_meshes/mesh_set.h"

namespace meshkit {

void BuildForestMeshes(MeshSet& set) {}

}  // namespace meshkit
