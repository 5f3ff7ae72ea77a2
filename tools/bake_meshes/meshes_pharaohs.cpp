#include "tools/bake_meshes/mesh_set.h"

namespace meshkit {

void BuildPharaohsMeshes(MeshSet& set) {}

}  // namespace meshkit
