#include "tools/bake_meshes/mesh_set.h"

namespace meshkit {

void BuildEmperorsMeshes(MeshSet& set) {}

}  // namespace meshkit
