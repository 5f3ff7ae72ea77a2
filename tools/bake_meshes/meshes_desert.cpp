#include "tools/bake_meshes/mesh_set.h"

namespace meshkit {

void BuildDesertMeshes(MeshSet& set) {}

}  // namespace meshkit
