#include "tools/bake_meshes/mesh_set.h"

namespace meshkit {

void BuildCommonMeshes(MeshSet& set) {}

}  // namespace meshkit
