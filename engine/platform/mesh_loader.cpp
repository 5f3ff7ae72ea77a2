/*
 * Parses an OBJ file with tinyobj and copies its triangles, corner by corner, into a new Mesh.
 * Each corner gets its own entry in the parallel vertex, normal and uv lists, plus one in colours
 * when the file has them all, so no vertices are shared between faces. Indices and positions are
 * checked before use, and the first bad one abandons the whole mesh. Bounds are computed once,
 * after the last face.
 */
#include "engine/platform/mesh_loader.h"

#include <tiny_obj_loader.h>

#include <cmath>

namespace engine {
namespace {

// Counter-clockwise corners face the viewer: (0,0,0), (1,0,0), (0,1,0) give (0,0,1). A triangle
// without area has a zero cross product and gets straight up, which avoids dividing by zero.
glm::vec3 FaceNormal(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
    glm::vec3 n = glm::cross(b - a, c - a);
    float len = glm::length(n);
    return len > 0.0f ? n / len : glm::vec3(0, 1, 0);
}

bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

std::shared_ptr<Mesh> LoadObjMesh(const std::filesystem::path& path, std::string& error) {
    const std::string where = path.string();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = where + ": no such mesh file";
        return nullptr;
    }

    tinyobj::ObjReaderConfig config;
    config.triangulate = true;
    // With the white fallback off, the loader drops colours unless every vertex has them.
    config.vertex_color = false;
    tinyobj::ObjReader reader;
    if (!reader.ParseFromFile(where, config)) {
        std::string why = reader.Error();
        // The parser's message may end in line breaks, which would split the single error line.
        while (!why.empty() && (why.back() == '\n' || why.back() == '\r'))
            why.pop_back();
        error = where + ": " + (why.empty() ? "not a readable OBJ file" : why);
        return nullptr;
    }

    const tinyobj::attrib_t& attrib = reader.GetAttrib();
    const size_t positionCount = attrib.vertices.size() / 3;
    const size_t normalCount = attrib.normals.size() / 3;
    const size_t uvCount = attrib.texcoords.size() / 2;
    // Colours are read with the position index below, so the two arrays must have the same length.
    const bool hasColors = !attrib.colors.empty() && attrib.colors.size() == attrib.vertices.size();

    auto mesh = std::make_shared<Mesh>();
    mesh->name = path.stem().string();
    for (const tinyobj::shape_t& shape : reader.GetShapes()) {
        const std::vector<tinyobj::index_t>& indices = shape.mesh.indices;
        size_t offset = 0;
        for (size_t f = 0; f < shape.mesh.num_face_vertices.size(); ++f) {
            const size_t corners = shape.mesh.num_face_vertices[f];
            // offset is where this face's corners start in the flat index list; the check keeps
            // the reads below inside it.
            if (offset + corners > indices.size()) {
                error = where + ": shape '" + shape.name + "' has a truncated face";
                return nullptr;
            }
            if (corners != 3) {  // points and lines carry no surface
                // The skipped corners still take up room in the index list, so offset has to move
                // past them.
                offset += corners;
                continue;
            }
            glm::vec3 p[3];
            for (size_t k = 0; k < 3; ++k) {
                int vi = indices[offset + k].vertex_index;
                // tinyobj counts from zero and OBJ files from one. With 8 positions, index 8 is
                // refused and reported as vertex 9 of 8.
                if (vi < 0 || static_cast<size_t>(vi) >= positionCount) {
                    error = where + ": face " + std::to_string(f + 1) + " of shape '" + shape.name +
                            "' uses vertex " + std::to_string(vi + 1) + " of " +
                            std::to_string(positionCount);
                    return nullptr;
                }
                p[k] = glm::vec3(attrib.vertices[3 * vi], attrib.vertices[3 * vi + 1],
                                 attrib.vertices[3 * vi + 2]);
                if (!Finite(p[k])) {
                    error =
                        where + ": vertex " + std::to_string(vi + 1) + " is not a finite number";
                    return nullptr;
                }
            }
            // The flat normal needs all three positions, hence a first loop that checks and
            // collects them and a second that emits the corners.
            const glm::vec3 flat = FaceNormal(p[0], p[1], p[2]);
            for (size_t k = 0; k < 3; ++k) {
                const tinyobj::index_t& idx = indices[offset + k];
                // The size before the push is the new corner's index, so this line must come
                // before the next. Twelve triangles over 8 positions give 36 vertices, with
                // indices 0 to 35 in order.
                mesh->triangles.push_back(static_cast<uint32_t>(mesh->vertices.size()));
                mesh->vertices.push_back(p[k]);
                glm::vec3 n = flat;
                // A corner without a normal has a negative index. That, an index past the end, or
                // a normal of zero or non-finite length keeps the flat one.
                if (idx.normal_index >= 0 && static_cast<size_t>(idx.normal_index) < normalCount) {
                    const float* src = &attrib.normals[3 * idx.normal_index];
                    glm::vec3 given(src[0], src[1], src[2]);
                    float len = glm::length(given);
                    if (std::isfinite(len) && len > 0.0f) n = given / len;
                }
                mesh->normals.push_back(n);
                glm::vec2 uv(0.0f);
                if (idx.texcoord_index >= 0 && static_cast<size_t>(idx.texcoord_index) < uvCount) {
                    uv = glm::vec2(attrib.texcoords[2 * idx.texcoord_index],
                                   attrib.texcoords[2 * idx.texcoord_index + 1]);
                }
                mesh->uv.push_back(uv);
                if (hasColors) {
                    const float* c = &attrib.colors[3 * idx.vertex_index];
                    mesh->colors.emplace_back(c[0], c[1], c[2], 1.0f);
                }
            }
            offset += corners;
        }
    }
    if (mesh->triangles.empty()) {
        error = where + ": no triangles";
        return nullptr;
    }
    mesh->RecalculateBounds();
    mesh->MarkChanged();
    return mesh;
}

}  // namespace engine
