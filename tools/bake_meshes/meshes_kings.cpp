#include "tools/bake_meshes/mesh_set.h"

namespace meshkit {

void BuildKingsMeshes(MeshSet& set) {}

}  // namespace meshkit
