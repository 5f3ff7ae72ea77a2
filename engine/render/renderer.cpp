/*
 * Draws one frame of the engine with OpenGL: each active camera in turn, then the screen-space
 * quads collected by Draw2D. The app's render callback enters RenderFrame, which calls
 * RenderCamera for texture cameras first and screen cameras after. RenderCamera turns a DrawList
 * into instanced draws, optionally through an offscreen target that a final pass composites. GL
 * objects, the cached GL state and the record of what has been cleared on the screen live in
 * Renderer::Gl, shared by both. The GL context must be current from construction to destruction,
 * since both create or delete GL objects.
 */
#include "engine/render/renderer.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/mesh.h"
#include "engine/platform/app.h"
#include "engine/render/camera.h"
#include "engine/render/draw_2d.h"
#include "engine/render/draw_list.h"
#include "engine/render/gl_context.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/post_process_layer.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_texture.h"
#include "engine/render/texture.h"

namespace engine {
namespace {

// Set by the constructor and cleared by the destructor. Install refuses a second renderer while it
// is set, and a renderer that Install discards because its shaders failed clears it again, so a
// later Install can try once more.
Renderer* g_current = nullptr;

// Kept to what GLSL ES 3.00 also accepts; the version line is chosen at run time.
// Lighting is diffuse and the same over a flat face, so it is worked out per vertex: a software
// rasteriser then only interpolates one colour per pixel, and none for meshes whose faces each
// have one colour and normal (FACE is `flat` there). Two-sided lit materials carry the back
// face's colour too.
const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
layout(location = 8) in vec3 iNormal0;
layout(location = 9) in vec3 iNormal1;
layout(location = 10) in vec3 iNormal2;
uniform mat4 uViewProj;
uniform vec4 uTint;
uniform vec4 uMainST;
uniform float uFlipV;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uWrap;
uniform float uFaceSign;  // -1 where only back faces show
FACE out vec4 vColor;
#ifdef TWO_SIDED
FACE out vec3 vBackColor;
#endif
#ifdef TEXTURED
out vec2 vUv;
#endif
vec3 Light(vec3 n) {
    float diffuse = max((dot(n, uToLight) + uWrap) / (1.0 + uWrap), 0.0);
    return uAmbient * (0.88 + 0.12 * n.y) + uLightColor * diffuse;
}
void main() {
    vec4 world = mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0);
    gl_Position = uViewProj * world;
    vColor = aColor * uTint;
#ifdef LIT
    vec3 n = normalize(mat3(iNormal0, iNormal1, iNormal2) * aNormal);
#ifdef TWO_SIDED
    vBackColor = vColor.rgb * Light(-n);
#endif
    vColor.rgb *= Light(n * uFaceSign);
#endif
#ifdef TEXTURED
    vec2 uv = aUv * uMainST.xy + uMainST.zw;
    // Image rows are stored top first; render targets bottom first.
    vUv = vec2(uv.x, uFlipV > 0.5 ? uv.y : 1.0 - uv.y);
#endif
}
)";

// Tint and light are already in the varyings, so only the side and the texture are left to apply
// here. Alpha comes from vColor on both sides; the back colour replaces rgb alone. FACE has to
// expand to the same qualifier as in the vertex stage, which is why Link gives both stages the
// same defines.
const char* kMeshFragment = R"(
FACE in vec4 vColor;
#ifdef TWO_SIDED
FACE in vec3 vBackColor;
#endif
#ifdef TEXTURED
in vec2 vUv;
uniform sampler2D uMainTex;
#endif
out vec4 fragColor;
void main() {
    vec4 c = vColor;
#ifdef TWO_SIDED
    if (!gl_FrontFacing) c.rgb = vBackColor;
#endif
#ifdef TEXTURED
    c *= texture(uMainTex, vUv);
#endif
    fragColor = c;
}
)";

// Maps pixels with the origin at the top left to clip space: on a screen 800 wide, x = 400 becomes
// 0, and y = 0 becomes +1, the top edge. Here v = 0 is the top of the image, so it is the
// bottom-up textures that get flipped, the reverse of the mesh shader, whose v = 0 is the bottom.
const char* k2DVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
uniform float uFlipV;
out vec2 vUv;
out vec4 vColor;
void main() {
    gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0,
                       0.0, 1.0);
    vUv = vec2(aUv.x, uFlipV > 0.5 ? 1.0 - aUv.y : aUv.y);
    vColor = aColor;
}
)";

const char* k2DFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uMainTex;
out vec4 fragColor;
void main() {
    fragColor = texture(uMainTex, vUv) * vColor;
}
)";

// Makes one triangle from the vertex number alone: (-1,-1), (3,-1), (-1,3). It covers the whole
// viewport without a diagonal seam, and vUv runs 0..1 over the visible part. No vertex buffer is
// read.
const char* kPostVertex = R"(
out vec2 vUv;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vUv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// Exposure and filter come first, then contrast around 0.5, saturation, and the vignette on the
// clamped result. r is 0 in the centre and 1 in the corners for every aspect ratio. With
// smoothness 0.65 the darkening starts at r = 0.35 and would be complete at 1.13, so a corner gets
// about 0.93 of the intensity: 0.28 for an intensity of 0.3.
const char* kPostFragment = R"(
in vec2 vUv;
uniform sampler2D uScene;
uniform vec3 uGrade;  // exposure, contrast, saturation
uniform vec3 uFilter;
uniform vec3 uVignette;  // intensity, smoothness, aspect
uniform vec3 uVignetteColor;
out vec4 fragColor;
void main() {
    vec3 c = texture(uScene, vUv).rgb * uGrade.x * uFilter;
    c = (c - 0.5) * uGrade.y + 0.5;
    float grey = dot(c, vec3(0.299, 0.587, 0.114));
    c = clamp(mix(vec3(grey), c, uGrade.z), 0.0, 1.0);
    vec2 d = (vUv - 0.5) * vec2(uVignette.z, 1.0);
    float r = length(d) / length(vec2(uVignette.z, 1.0) * 0.5);
    float v = uVignette.x * smoothstep(1.0 - uVignette.y, 1.0 + 0.2 * uVignette.y, r);
    fragColor = vec4(mix(c, uVignetteColor, v), 1.0);
}
)";

// 16 floats of model matrix, then 9 of normal matrix, so a record is 100 bytes and the normal
// matrix starts at byte 64. AppendInstance writes this layout and SetInstancePointers reads it;
// change all three together.
constexpr int kInstanceFloats = 25;  // model matrix, normal matrix
constexpr GLsizei kInstanceStride = kInstanceFloats * sizeof(float);

// One struct serves the mesh, 2D and post programs. A uniform that a program lacks keeps location
// -1, which glUniform calls silently ignore, so callers can set values without asking which
// variant they hold. An id of 0 means the program did not build.
struct Program {
    GLuint id = 0;
    GLint viewProj = -1, tint = -1, mainST = -1, flipV = -1, mainTex = -1;
    GLint toLight = -1, lightColor = -1, ambient = -1, wrap = -1, faceSign = -1;
    GLint screen = -1;
    GLint grade = -1, filter = -1, vignette = -1, vignetteColor = -1;
    int64_t pass = -1;  // the camera pass whose uniforms it holds
};

// The GPU copy of one mesh. The weak pointer keeps the cache from prolonging the mesh's life and
// lets Upload notice a new mesh at an old address. There is no destructor: the GL names are freed
// only through Gl::Release, so an entry must pass through it before being erased.
struct GpuMesh {
    std::weak_ptr<Mesh> owner;
    GLuint vao = 0, vbo = 0, ibo = 0;
    uint64_t version = 0;
    GLsizei indexCount = 0;
    bool flatFaces = false;  // every triangle's corners share one colour and one normal
    GLsizeiptr vboBytes = 0, iboBytes = 0;
    int64_t lastUsed = 0;
};

struct PostTarget {
    GLuint fbo = 0, color = 0, depth = 0;
    int64_t lastUsed = 0;
};

struct Stream {
    GLuint buffer = 0;
    GLsizeiptr capacity = 0;
};

// GLSL wants the version directive before everything else, so this text goes in front of the
// defines and the source. GLSL ES has no default float precision in fragment shaders, hence the
// extra line there.
std::string VersionHeader() {
    return epoxy_is_desktop_gl() ? "#version 330 core\n"
                                 : "#version 300 es\nprecision highp float;\n";
}

// Returns 0 after logging when the source does not compile; otherwise the caller owns the shader
// and must delete it.
GLuint Compile(GLenum type, const std::string& source, const std::string& label) {
    GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
        Log::Error("Renderer: shader '" + label + "' does not compile: " + log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// On failure the result has id 0 and everything created on the way is deleted. On success the new
// program is left bound, behind the back of the cached state in Gl, so a caller that relies on
// Gl::program must reset it.
Program Link(const char* vertex, const char* fragment, const std::string& defines,
             const std::string& label) {
    Program p;
    std::string head = VersionHeader() + defines;
    GLuint vs = Compile(GL_VERTEX_SHADER, head + vertex, label);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, head + fragment, label);
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return p;
    }
    p.id = glCreateProgram();
    glAttachShader(p.id, vs);
    glAttachShader(p.id, fs);
    glLinkProgram(p.id);
    // The shaders are still attached, so GL only marks them and frees them together with the
    // program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p.id, sizeof(log), nullptr, log);
        Log::Error("Renderer: program '" + label + "' does not link: " + log);
        glDeleteProgram(p.id);
        p.id = 0;
        return p;
    }
    auto at = [&](const char* name) { return glGetUniformLocation(p.id, name); };
    p.viewProj = at("uViewProj");
    p.tint = at("uTint");
    p.mainST = at("uMainST");
    p.flipV = at("uFlipV");
    p.mainTex = at("uMainTex");
    p.toLight = at("uToLight");
    p.lightColor = at("uLightColor");
    p.ambient = at("uAmbient");
    p.wrap = at("uWrap");
    p.faceSign = at("uFaceSign");
    p.screen = at("uScreen");
    p.grade = at("uGrade");
    p.filter = at("uFilter");
    p.vignette = at("uVignette");
    p.vignetteColor = at("uVignetteColor");
    // glUniform writes to the bound program, so it is bound before its constants are set. Samplers
    // read texture unit 0, the one unit the renderer draws with, and faceSign starts at the value
    // for visible front faces.
    glUseProgram(p.id);
    if (p.mainTex >= 0) glUniform1i(p.mainTex, 0);
    if (p.faceSign >= 0) glUniform1f(p.faceSign, 1.0f);
    GLint scene = at("uScene");
    if (scene >= 0) glUniform1i(scene, 0);
    return p;
}

// Grows (never shrinks) and orphans a streaming buffer, then fills it.
void Fill(Stream& s, GLenum target, const void* data, GLsizeiptr bytes) {
    if (!s.buffer) glGenBuffers(1, &s.buffer);
    glBindBuffer(target, s.buffer);
    // Growth at least doubles, so a slowly growing scene does not change the size every frame. A
    // first fill of 100 bytes reserves 4096; a later one of 5000 reserves 8192.
    if (bytes > s.capacity) {
        s.capacity = std::max<GLsizeiptr>(bytes, s.capacity * 2);
        s.capacity = std::max<GLsizeiptr>(s.capacity, 4096);
    }
    // Allocating anew without data lets the driver hand out fresh storage instead of waiting for
    // draws that still read the old contents. It happens on every fill, even when the capacity
    // stays the same.
    glBufferData(target, s.capacity, nullptr, GL_STREAM_DRAW);
    if (bytes > 0) glBufferSubData(target, 0, bytes, data);
}

// Describes GpuVertex to the bound vertex array, reading from the buffer bound to GL_ARRAY_BUFFER,
// so both must be bound before the call. Mesh entries and the world geometry share this layout.
// Colours are stored as bytes and reach the shader as 0..1.
void MeshAttributes() {
    const GLsizei stride = sizeof(GpuVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(GpuVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(GpuVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(GpuVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(GpuVertex, uv)));
    // Locations 4 to 10 advance once per instance. They are enabled here without a pointer;
    // SetInstancePointers must supply one before each draw.
    for (GLuint a = 4; a <= 10; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
}

// The interleaved copy of a CPU mesh; indices out of range drop their triangle (logged).
// Returns whether every triangle kept has one colour and one normal at its three corners.
bool Interleave(const Mesh& mesh, std::vector<GpuVertex>& vertices,
                std::vector<uint32_t>& indices) {
    const size_t n = mesh.vertices.size();
    vertices.resize(n);
    std::vector<glm::vec3> normals;
    const std::vector<glm::vec3>* source = &mesh.normals;
    // A normal array of the wrong length is ignored as a whole and normals are rebuilt from the
    // triangles. The cross product is twice the triangle's area long, so bigger faces weigh more
    // at shared vertices.
    if (mesh.normals.size() != n) {
        // Area-weighted from the faces: flat for meshes with unshared vertices per face.
        normals.assign(n, glm::vec3(0.0f));
        for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
            uint32_t a = mesh.triangles[t], b = mesh.triangles[t + 1], c = mesh.triangles[t + 2];
            if (a >= n || b >= n || c >= n) continue;
            glm::vec3 f = glm::cross(mesh.vertices[b] - mesh.vertices[a],
                                     mesh.vertices[c] - mesh.vertices[a]);
            normals[a] += f;
            normals[b] += f;
            normals[c] += f;
        }
        // A vertex used by no valid triangle, or only by ones without area, has a zero sum. It
        // gets an up vector, because dividing by zero would put NaN into the lighting.
        for (glm::vec3& v : normals) {
            float len = glm::length(v);
            v = len > 0.0f ? v / len : glm::vec3(0, 1, 0);
        }
        source = &normals;
    }
    for (size_t i = 0; i < n; ++i) {
        GpuVertex& v = vertices[i];
        v.position = mesh.vertices[i];
        v.normal = (*source)[i];
        // Short colour and UV arrays are filled up per vertex: white leaves the material's tint
        // unchanged, and missing UVs become zero.
        PackColor(i < mesh.colors.size() ? mesh.colors[i] : Color::kWhite, v.color);
        v.uv = i < mesh.uv.size() ? mesh.uv[i] : glm::vec2(0.0f);
    }
    indices.clear();
    indices.reserve(mesh.triangles.size());
    size_t dropped = 0;
    bool flat = true;
    // Compares the packed colour bytes, which is what the shader will see, and the normals
    // exactly. Nearly equal normals therefore count as different and the mesh keeps interpolated
    // colours.
    auto same = [&](uint32_t i, uint32_t j) {
        const GpuVertex &u = vertices[i], &v = vertices[j];
        return u.normal == v.normal && std::equal(u.color, u.color + 4, v.color);
    };
    // The bound also skips a trailing partial triangle: with 7 indices the loop takes t = 0 and 3
    // and leaves index 6 out.
    for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
        uint32_t a = mesh.triangles[t], b = mesh.triangles[t + 1], c = mesh.triangles[t + 2];
        if (a >= n || b >= n || c >= n) {
            ++dropped;
            continue;
        }
        // Only triangles that are kept count. As all three corners agree, it does not matter which
        // of them GL takes a flat varying from.
        flat = flat && same(a, b) && same(a, c);
        indices.insert(indices.end(), {a, b, c});
    }
    if (dropped > 0 || mesh.triangles.size() % 3 != 0) {
        Log::Warning("Renderer: mesh '" + mesh.name + "' has " + std::to_string(dropped) +
                     " triangle(s) with vertex indices out of range or a partial triangle; "
                     "not drawn");
    }
    return flat;
}

}  // namespace

// The renderer's GL objects and its view of the current GL state. Nothing is freed by a
// destructor: Renderer's destructor calls Destroy while the context is still there. Code that
// changes program, blending, depth or culling without these setters must call ForgetState
// afterwards, or later calls are wrongly skipped.
struct Renderer::Gl {
    // Mesh programs by the ProgramFor bits, linked on first use.
    enum : int { kLit = 1, kTextured = 2, kTwoSided = 4, kFlat = 8 };
    // Four independent bits give 16 variants, indexed directly by the bit mask: lit, textured and
    // flat is 1 + 2 + 8 = 11.
    Program mesh[16];
    bool linked[16] = {};
    Program draw2D;
    Program post;
    std::unordered_map<const Mesh*, GpuMesh> meshes;
    std::vector<GpuVertex> vertexScratch;
    std::vector<uint32_t> indexScratch;
    std::vector<float> instances;

    GLuint worldVao = 0;  // a camera's world-space geometry
    Stream worldVertices, worldIndices, instanceStream;

    GLuint vao2D = 0;
    Stream vertices2D;
    GLuint indices2D = 0;
    size_t quadCapacity = 0;
    std::vector<Vertex2D> packed2D;

    // Plain bilinear sampling of level 0, by wrap mode (clamp, repeat): for 2D batches drawn
    // near or above their textures' size, where a mip chain would only cost the per-pixel level
    // choice and the blend with the next level.
    GLuint levelZeroSampler[2] = {0, 0};
    // Nearest sampling for one-texel textures (plain colour): the same colour, for a quarter of
    // the fetches and none of the weights a software rasteriser spends on bilinear.
    GLuint singleTexelSampler = 0;

    GLuint postVao = 0;
    std::map<std::pair<int, int>, PostTarget> postTargets;

    // The screen during RenderFrame: whether a camera cleared all its depth, and all its colour
    // with which colour, the rectangles cameras have drawn into since each, and how many
    // screen cameras still to come clear nothing.
    bool framing = false;
    bool screenDrawn = false;
    bool screenDepthCleared = false;
    bool screenColorCleared = false;
    Color screenColor;
    std::vector<glm::ivec4> depthRects, colorRects;
    int laterKeepDepth = 0;

    // State last set, to skip redundant calls.
    GLuint program = 0;
    int blend = -1;  // -1 unknown, 0 off, 1 alpha, 2 additive
    int depthWrite = -1;
    int depthTest = -1;
    int cull = -1;
    // Counts RenderCamera calls. A Program remembers the pass it last got its matrix and light
    // for; programs start at -1, so the first use always uploads them.
    int64_t pass = 0;

    bool ok = false;

    Program& ProgramFor(int bits) {
        if (!linked[bits]) {
            // Marked before linking, so a variant that fails is tried and logged once. Later calls
            // return it with id 0, and RenderCamera skips its batches.
            linked[bits] = true;
            std::string defines = (bits & kFlat) ? "#define FACE flat\n" : "#define FACE\n";
            std::string label = bits & kLit ? "lit" : "unlit";
            if (bits & kLit) defines += "#define LIT\n";
            if (bits & kTextured) {
                defines += "#define TEXTURED\n";
                label += " textured";
            }
            if (bits & kTwoSided) {
                defines += "#define TWO_SIDED\n";
                label += " two-sided";
            }
            if (bits & kFlat) label += " flat";
            mesh[bits] = Link(kMeshVertex, kMeshFragment, defines, label);
            program = 0;  // linking leaves the new program bound
        }
        return mesh[bits];
    }

    void UseProgram(const Program& p) {
        if (program != p.id) {
            glUseProgram(p.id);
            program = p.id;
        }
    }
    // Mode 0 is off, 1 alpha, 2 additive. Alpha blending treats the alpha channel separately so
    // that coverage adds up: 0.5 drawn over 0.5 leaves 0.75, where the colour factors would leave
    // 0.5. Additive draws keep the target's alpha as it was.
    void SetBlend(int mode) {
        if (blend == mode) return;
        blend = mode;
        if (mode == 0) {
            glDisable(GL_BLEND);
            return;
        }
        glEnable(GL_BLEND);
        if (mode == 1) {
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                                GL_ONE_MINUS_SRC_ALPHA);
        } else {
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        }
    }
    // The mask also governs glClear: with writes off, a depth clear does nothing. RenderCamera
    // therefore turns it on before clearing.
    void SetDepthWrite(bool on) {
        if (depthWrite == static_cast<int>(on)) return;
        depthWrite = on;
        glDepthMask(on ? GL_TRUE : GL_FALSE);
    }
    void SetDepthTest(bool on) {
        if (depthTest == static_cast<int>(on)) return;
        depthTest = on;
        if (on) {
            glEnable(GL_DEPTH_TEST);
        } else {
            glDisable(GL_DEPTH_TEST);
        }
    }
    void SetCull(CullMode mode) {
        int m = static_cast<int>(mode);
        if (cull == m) return;
        cull = m;
        if (mode == CullMode::Off) {
            glDisable(GL_CULL_FACE);
        } else {
            glEnable(GL_CULL_FACE);
            glCullFace(mode == CullMode::Back ? GL_BACK : GL_FRONT);
        }
    }
    // These values match no real mode or program, so the next call of each setter reaches GL.
    // Uniforms need no reset, because they are stored in the program objects and not in the
    // context's state.
    void ForgetState() {
        program = 0;
        blend = depthWrite = depthTest = cull = -1;
    }

    // Finds or makes the GPU copy and refreshes it when the mesh's version differs from the one
    // last uploaded. The mesh must not be null. The pointer returned belongs to the cache and is
    // good until that entry is erased, so use it for the current draw and do not keep it.
    GpuMesh* Upload(const std::shared_ptr<Mesh>& mesh, int64_t frame) {
        auto it = meshes.find(mesh.get());
        if (it != meshes.end() && it->second.owner.lock() != mesh) {
            // Another mesh now lives at the address of one that died.
            Release(it->second);
            meshes.erase(it);
            it = meshes.end();
        }
        if (it == meshes.end()) {
            GpuMesh fresh;
            fresh.owner = mesh;
            glGenVertexArrays(1, &fresh.vao);
            glGenBuffers(1, &fresh.vbo);
            glGenBuffers(1, &fresh.ibo);
            // The vertex array records the attribute pointers and the index buffer, so drawing
            // later needs only this one bind.
            glBindVertexArray(fresh.vao);
            glBindBuffer(GL_ARRAY_BUFFER, fresh.vbo);
            MeshAttributes();
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, fresh.ibo);
            it = meshes.emplace(mesh.get(), fresh).first;
        }
        GpuMesh& g = it->second;
        g.lastUsed = frame;
        if (g.version != mesh->version()) {
            g.flatFaces = Interleave(*mesh, vertexScratch, indexScratch);
            GLenum usage = mesh->dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
            GLsizeiptr vb = static_cast<GLsizeiptr>(vertexScratch.size() * sizeof(GpuVertex));
            GLsizeiptr ib = static_cast<GLsizeiptr>(indexScratch.size() * sizeof(uint32_t));
            // The index buffer binding belongs to whichever vertex array is bound. Without this
            // bind, the one below would replace the index buffer of another vertex array.
            glBindVertexArray(g.vao);
            glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
            // A dynamic mesh whose byte size has not changed is rewritten in place. Any other
            // change reallocates. Vertices and indices are judged apart, so edits that only drop
            // triangles reallocate just the indices.
            if (vb == g.vboBytes && mesh->dynamic) {
                glBufferSubData(GL_ARRAY_BUFFER, 0, vb, vertexScratch.data());
            } else {
                glBufferData(GL_ARRAY_BUFFER, vb, vertexScratch.data(), usage);
                g.vboBytes = vb;
            }
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
            if (ib == g.iboBytes && mesh->dynamic) {
                glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, ib, indexScratch.data());
            } else {
                glBufferData(GL_ELEMENT_ARRAY_BUFFER, ib, indexScratch.data(), usage);
                g.iboBytes = ib;
            }
            g.indexCount = static_cast<GLsizei>(indexScratch.size());
            g.version = mesh->version();
        }
        return &g;
    }

    static void Release(GpuMesh& g) {
        glDeleteVertexArrays(1, &g.vao);
        glDeleteBuffers(1, &g.vbo);
        glDeleteBuffers(1, &g.ibo);
        g = {};
    }

    // Drops meshes that have died or gone undrawn for over 600 frames (ten seconds at 60 a
    // second), and offscreen targets unused for over 120, such as those of an old window size. A
    // mesh drawn again later is simply uploaded again. RenderFrame calls this after all drawing,
    // when no entry is in use.
    void Purge(int64_t frame) {
        for (auto it = meshes.begin(); it != meshes.end();) {
            if (it->second.owner.expired() || frame - it->second.lastUsed > 600) {
                Release(it->second);
                it = meshes.erase(it);
            } else {
                ++it;
            }
        }
        for (auto it = postTargets.begin(); it != postTargets.end();) {
            if (frame - it->second.lastUsed > 120) {
                ReleasePost(it->second);
                it = postTargets.erase(it);
            } else {
                ++it;
            }
        }
    }

    static void ReleasePost(PostTarget& t) {
        glDeleteFramebuffers(1, &t.fbo);
        glDeleteTextures(1, &t.color);
        glDeleteRenderbuffers(1, &t.depth);
        t = {};
    }

    // Targets are keyed by size, so cameras with equal rectangles share one. That works because
    // RenderCamera composites its result before the next camera starts. Returns null when the
    // framebuffer is incomplete, and the camera then draws straight to its destination. Making a
    // target leaves its framebuffer bound; the caller must bind what it needs.
    PostTarget* PostTargetFor(int width, int height, int64_t frame) {
        auto key = std::make_pair(width, height);
        auto it = postTargets.find(key);
        if (it == postTargets.end()) {
            PostTarget t;
            glGenTextures(1, &t.color);
            glBindTexture(GL_TEXTURE_2D, t.color);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         nullptr);
            // The texture has a single level. GL's default minifying filter expects a mip chain,
            // and without this line the texture would count as incomplete and could not be
            // sampled.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glGenRenderbuffers(1, &t.depth);
            glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
            glGenFramebuffers(1, &t.fbo);
            glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                      t.depth);
            if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
                Log::Error("Renderer: post-processing target " + std::to_string(width) + "x" +
                           std::to_string(height) + " is incomplete; drawing without the pass");
                ReleasePost(t);
                return nullptr;
            }
            it = postTargets.emplace(key, t).first;
        }
        it->second.lastUsed = frame;
        return &it->second;
    }

    // Must run with the context current. GL ignores the name 0 in these deletes, so a renderer
    // whose setup stopped at a failed shader can be destroyed in the same way.
    void Destroy() {
        for (auto& [mesh, g] : meshes)
            Release(g);
        meshes.clear();
        for (auto& [size, t] : postTargets)
            ReleasePost(t);
        postTargets.clear();
        for (Program& p : mesh)
            if (p.id) glDeleteProgram(p.id);
        if (draw2D.id) glDeleteProgram(draw2D.id);
        if (post.id) glDeleteProgram(post.id);
        GLuint vaos[] = {worldVao, vao2D, postVao};
        glDeleteVertexArrays(3, vaos);
        GLuint buffers[] = {worldVertices.buffer, worldIndices.buffer, instanceStream.buffer,
                            vertices2D.buffer, indices2D};
        glDeleteBuffers(5, buffers);
        glDeleteSamplers(2, levelZeroSampler);
        glDeleteSamplers(1, &singleTexelSampler);
    }
};

// Returns null when headless, without a context, when a renderer exists already, or when the
// shaders fail. The screen size is set before any of these checks, so cameras know it in headless
// runs too.
std::unique_ptr<Renderer> Renderer::Install(App& app) {
    Camera::SetScreenSize(app.DrawableWidth(), app.DrawableHeight());
    if (app.Headless()) return nullptr;
    if (!SDL_GL_GetCurrentContext()) {
        Log::Error("Renderer::Install: no GL context is current (App::Init first)");
        return nullptr;
    }
    if (g_current) {
        Log::Error("Renderer::Install: a renderer is already installed");
        return nullptr;
    }
    std::unique_ptr<Renderer> renderer(new Renderer(app));
    if (!renderer->m_gl->ok) {
        Log::Error("Renderer: the shaders did not build; nothing will be drawn");
        return nullptr;
    }
    // The callback holds the object's plain address, which does not change when the unique_ptr
    // moves to the caller.
    Renderer* raw = renderer.get();
    renderer->m_callback =
        app.AddRenderCallback([raw](int width, int height) { raw->RenderFrame(width, height); });
    return renderer;
}

Renderer* Renderer::Current() {
    return g_current;
}

// Begins a new context generation before anything is uploaded. Shader failures are only noted in
// ok; the remaining objects are still made and Install decides what to do.
Renderer::Renderer(App& app) : m_app(&app), m_gl(std::make_unique<Gl>()) {
    GlContext::Begin();
    g_current = this;
    Gl& g = *m_gl;
    // The others build when first drawn; these two show whether the mesh shaders build at all.
    g.ok = g.ProgramFor(Gl::kLit).id && g.ProgramFor(Gl::kLit | Gl::kFlat).id;
    g.draw2D = Link(k2DVertex, k2DFragment, "", "2d");
    g.post = Link(kPostVertex, kPostFragment, "", "post");
    g.ok = g.ok && g.draw2D.id && g.post.id;

    glGenVertexArrays(1, &g.worldVao);
    glGenBuffers(1, &g.worldVertices.buffer);
    glGenBuffers(1, &g.worldIndices.buffer);
    // Bound first, so that the attribute layout and the index buffer are both recorded in it.
    // World geometry uses the mesh layout and thus the mesh programs.
    glBindVertexArray(g.worldVao);
    glBindBuffer(GL_ARRAY_BUFFER, g.worldVertices.buffer);
    MeshAttributes();
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.worldIndices.buffer);

    glGenVertexArrays(1, &g.vao2D);
    glGenBuffers(1, &g.vertices2D.buffer);
    glGenBuffers(1, &g.indices2D);
    glBindVertexArray(g.vao2D);
    glBindBuffer(GL_ARRAY_BUFFER, g.vertices2D.buffer);
    const GLsizei stride = sizeof(Vertex2D);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex2D, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex2D, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex2D, color)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.indices2D);

    // Stays without attributes: the post triangle needs no vertex data, but a core profile refuses
    // to draw with no vertex array bound.
    glGenVertexArrays(1, &g.postVao);
    // A sampler bound to a unit overrides the filter and wrap settings of the texture there. The
    // 2D pass can thus choose filtering per run of quads without touching the texture, which
    // cameras may also use.
    glGenSamplers(2, g.levelZeroSampler);
    for (int repeat = 0; repeat < 2; ++repeat) {
        GLuint sampler = g.levelZeroSampler[repeat];
        glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, wrap);
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, wrap);
    }
    glGenSamplers(1, &g.singleTexelSampler);
    glSamplerParameteri(g.singleTexelSampler, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glSamplerParameteri(g.singleTexelSampler, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindVertexArray(0);
}

// The renderer's own objects and the textures' GPU copies are released first, and only then is the
// context reported as gone.
Renderer::~Renderer() {
    if (m_gl) m_gl->Destroy();
    Texture::ReleaseGpuCopies();
    GlContext::End();
    if (g_current == this) g_current = nullptr;
}

// Only stores the path. The next RenderFrame to finish saves the image; a second request before
// that replaces the first, and an empty path cancels it.
void Renderer::CaptureScreenshot(std::string path) {
    m_screenshot = std::move(path);
}

namespace {

// Points the instance attributes at record number `instance`, since GL 3.3 and ES 3.0 have no draw
// call that takes a first instance. Record 3 starts at byte 300, its normal matrix at 364. The
// pointers are stored in the bound vertex array, so bind that first.
void SetInstancePointers(GLuint buffer, size_t instance) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    const char* base = reinterpret_cast<const char*>(instance * kInstanceStride);
    for (GLuint c = 0; c < 4; ++c) {
        glVertexAttribPointer(4 + c, 4, GL_FLOAT, GL_FALSE, kInstanceStride, base + c * 16);
    }
    for (GLuint c = 0; c < 3; ++c) {
        glVertexAttribPointer(8 + c, 3, GL_FLOAT, GL_FALSE, kInstanceStride, base + 64 + c * 12);
    }
}

// The most texels one pixel steps over in a quad of `texels` (GL's rho, whose log2 picks the
// mip level).
float TexelsPerPixel(const Vertex2D* quad, glm::vec2 texels) {
    float most = 0.0f;
    auto triangle = [&](const Vertex2D& a, const Vertex2D& b, const Vertex2D& c) {
        glm::mat2 screen(b.position - a.position, c.position - a.position);
        float det = glm::determinant(screen);
        // The determinant is twice the triangle's area in pixels. Written as a negated comparison
        // so that NaN is turned away too; inverting such a matrix would spoil the maximum.
        if (!(std::abs(det) > 1e-6f)) return;  // covers no pixel
        glm::mat2 steps((b.uv - a.uv) * texels, (c.uv - a.uv) * texels);
        // Texels per pixel along screen x and along screen y.
        glm::mat2 jacobian = steps * glm::inverse(screen);
        most = std::max({most, glm::length(jacobian[0]), glm::length(jacobian[1])});
    };
    triangle(quad[0], quad[1], quad[2]);
    triangle(quad[2], quad[3], quad[0]);
    return most;
}

// Normals need the inverse transpose to stay perpendicular to their faces under uneven scale:
// stretching x by 2 scales a normal's x by 0.5. The shader normalises the result, so its length is
// of no concern here.
void AppendInstance(std::vector<float>& out, const glm::mat4& model) {
    const float* m = glm::value_ptr(model);
    out.insert(out.end(), m, m + 16);
    glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model)));
    const float* n = glm::value_ptr(normal);
    out.insert(out.end(), n, n + 9);
}

}  // namespace

// Draws one camera: hooks and gathering, choice of target, clearing, upload of instances and world
// geometry, one draw per batch, then the post pass. It returns early, drawing nothing, if the
// first hook disables the camera or its render texture has no framebuffer.
void Renderer::RenderCamera(Camera& camera) {
    Gl& g = *m_gl;
    ++g.pass;
    g.ForgetState();
    camera.onPreCull.Invoke(camera);
    if (!camera.IsActiveAndEnabled()) return;

    glm::ivec4 rect = camera.pixelRect();
    GLuint target = 0;
    if (camera.targetTexture) {
        target = camera.targetTexture->Framebuffer();
        if (!target) return;
    }

    DrawList list(camera);
    list.Gather();
    camera.onPreRender.Invoke(camera);
    // The hook above runs between Gather and Finish; batches, items and indices are read only from
    // here on.
    list.Finish();

    PostProcessLayer* post = camera.GetComponent<PostProcessLayer>();
    if (post && !post->IsActiveAndEnabled()) post = nullptr;
    PostTarget* offscreen = post ? g.PostTargetFor(rect.z, rect.w, m_frame) : nullptr;

    // Where the camera's own pixels go: the offscreen target spans exactly its rectangle.
    if (offscreen) {
        if (camera.clearFlags != CameraClearFlags::SolidColor) {
            // What earlier cameras drew must show through a depth-only clear.
            glBindFramebuffer(GL_READ_FRAMEBUFFER, target);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, offscreen->fbo);
            // The scissor test would clip the blit as well. Both rectangles are the same size, so
            // the copy is pixel for pixel.
            glDisable(GL_SCISSOR_TEST);
            glBlitFramebuffer(rect.x, rect.y, rect.x + rect.z, rect.y + rect.w, 0, 0, rect.z,
                              rect.w, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, offscreen->fbo);
        glViewport(0, 0, rect.z, rect.w);
        glScissor(0, 0, rect.z, rect.w);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, target);
        glViewport(rect.x, rect.y, rect.z, rect.w);
        glScissor(rect.x, rect.y, rect.z, rect.w);
    }
    // The viewport does not limit glClear. The scissor is what keeps a camera's clears within its
    // own rectangle.
    glEnable(GL_SCISSOR_TEST);
    g.SetDepthWrite(true);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // A scissored clear is a full-screen pass on a software rasteriser, a whole one nearly free.
    // The app clears the whole screen before the cameras draw: a camera whose rectangle nothing
    // has touched since needs no clear of its own, and the first one, if it wants another
    // colour, clears all of it again. A later depth clear takes the whole screen too while no
    // camera still to come keeps the depth it finds (clears nothing): the depth outside is done
    // with.
    const bool screen = !target && g.framing;
    const bool direct = screen && !offscreen;
    // True when this camera's rectangle overlaps none of those given. Rectangles that only touch
    // do not overlap: halves covering x 0..400 and 400..800 are clean to each other.
    auto clean = [&](const std::vector<glm::ivec4>& drawn) {
        return std::none_of(drawn.begin(), drawn.end(), [&](const glm::ivec4& r) {
            return r.x < rect.x + rect.z && rect.x < r.x + r.z && r.y < rect.y + rect.w &&
                   rect.y < r.y + r.w;
        });
    };
    const bool depthFresh = direct && g.screenDepthCleared && clean(g.depthRects);
    const bool colorFresh = direct && g.screenColorCleared && clean(g.colorRects) &&
                            camera.backgroundColor == g.screenColor;
    // Clears past the scissor and starts the record afresh. Both callers include the depth bit,
    // which is why depth is marked cleared unconditionally; a caller without it would break that.
    auto clearWhole = [&](GLbitfield bits) {
        glDisable(GL_SCISSOR_TEST);
        glClear(bits);
        glEnable(GL_SCISSOR_TEST);
        g.screenDepthCleared = true;
        g.depthRects.clear();
        if (bits & GL_COLOR_BUFFER_BIT) {
            g.screenColorCleared = true;
            g.screenColor = camera.backgroundColor;
            g.colorRects.clear();
        }
    };
    // Colour may be cleared across the whole screen only while no camera has drawn on it,
    // otherwise the picture of an earlier one would be lost outside this rectangle.
    const bool first = direct && g.colorRects.empty() && g.depthRects.empty() && !g.screenDrawn;
    const bool wholeDepth = direct && g.laterKeepDepth == 0;
    auto clearDepth = [&] {
        if (depthFresh) return;
        if (wholeDepth) {
            clearWhole(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        } else {
            glClear(GL_DEPTH_BUFFER_BIT);
        }
    };
    if (camera.clearFlags == CameraClearFlags::SolidColor) {
        const Color& c = camera.backgroundColor;
        glClearColor(c.r, c.g, c.b, c.a);
        // The wanted colour is already there, so only depth may still need work, and clearDepth
        // returns at once if that is untouched too.
        if (colorFresh) {
            clearDepth();
        } else if (first) {
            clearWhole(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        } else {
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        }
    } else if (camera.clearFlags == CameraClearFlags::Depth) {
        clearDepth();
    }
    // Recorded before drawing and whatever the clear flags were, so later cameras know this area
    // is used. A camera that clears nothing has now had its turn with the existing depth, and once
    // none is left, whole-screen depth clears are allowed again.
    if (screen) {
        g.colorRects.push_back(rect);
        g.depthRects.push_back(rect);
        g.screenDrawn = true;
        if (camera.clearFlags == CameraClearFlags::Nothing && g.laterKeepDepth > 0)
            --g.laterKeepDepth;
    }

    // Instance records in batch order; record 0 is the identity for world-space geometry.
    g.instances.clear();
    AppendInstance(g.instances, glm::mat4(1.0f));
    // Stays 0, the identity record, for batches of world-space geometry. Mesh batches get their
    // record number: after the identity and a batch of 3 there are 100 floats, so the next batch
    // starts at 100 / 25 = 4.
    std::vector<size_t> firstInstance(list.batches().size(), 0);
    for (size_t b = 0; b < list.batches().size(); ++b) {
        const DrawBatch& batch = list.batches()[b];
        if (!list.items()[batch.first].mesh) continue;
        firstInstance[b] = g.instances.size() / kInstanceFloats;
        for (uint32_t i = 0; i < batch.count; ++i) {
            AppendInstance(g.instances, list.items()[batch.first + i].model);
        }
    }
    Fill(g.instanceStream, GL_ARRAY_BUFFER, g.instances.data(),
         static_cast<GLsizeiptr>(g.instances.size() * sizeof(float)));
    if (!list.indices().empty()) {
        // The world VAO keeps its element buffer; bind the VAO before refilling it.
        glBindVertexArray(g.worldVao);
        Fill(g.worldVertices, GL_ARRAY_BUFFER, list.vertices().data(),
             static_cast<GLsizeiptr>(list.vertices().size() * sizeof(GpuVertex)));
        Fill(g.worldIndices, GL_ELEMENT_ARRAY_BUFFER, list.indices().data(),
             static_cast<GLsizeiptr>(list.indices().size() * sizeof(uint32_t)));
    }

    Light* sun = Light::Strongest();
    // direction() is where the light travels, while the shader wants the way towards it. Without a
    // light the radiance is zero and only the ambient colour remains, so the up vector merely
    // fills the uniform.
    glm::vec3 toLight = sun ? -sun->direction() : glm::vec3(0, 1, 0);
    glm::vec3 radiance = sun ? sun->radiance() : glm::vec3(0.0f);
    const Color& ambient = RenderSettings::ambientLight;

    g.SetDepthTest(true);
    // Surfaces at equal depth pass the test, so the one drawn later wins. Depth function and
    // winding are not tracked by Gl and are set for every camera.
    glDepthFunc(GL_LEQUAL);
    // Front faces wind clockwise on screen (left-handed world, see material.h).
    glFrontFace(GL_CW);
    glActiveTexture(GL_TEXTURE0);
    const Material* boundMaterial = nullptr;
    const Texture* boundTexture = nullptr;
    for (size_t b = 0; b < list.batches().size(); ++b) {
        const DrawBatch& batch = list.batches()[b];
        // The first item stands for the whole batch: its material, mesh and texture are used for
        // all of it.
        const DrawItem& item = list.items()[batch.first];
        const Material& m = *item.material;
        GpuMesh* gm = item.mesh ? g.Upload(item.mesh, m_frame) : nullptr;
        if (gm && gm->indexCount == 0) continue;
        // For example, a lit material without culling on a mesh with flat faces gives 1 + 4 + 8 =
        // 13. World geometry is never flat, as its corners are not checked. Unlit materials look
        // the same from behind and need no back colour.
        int bits = (m.lit() ? Gl::kLit : 0) | (m.textured() ? Gl::kTextured : 0) |
                   (gm && gm->flatFaces ? Gl::kFlat : 0);
        if (m.lit() && m.cull == CullMode::Off) bits |= Gl::kTwoSided;
        Program& p = g.ProgramFor(bits);
        if (!p.id) continue;
        // The material's values live in each program: a new program needs them again.
        if (g.program != p.id) boundMaterial = nullptr;
        g.UseProgram(p);
        // Camera and light values are uploaded once per program and camera; further batches with
        // the same program skip them.
        if (p.pass != g.pass) {
            p.pass = g.pass;
            glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(list.viewProjection()));
            glUniform3fv(p.toLight, 1, glm::value_ptr(toLight));
            glUniform3fv(p.lightColor, 1, glm::value_ptr(radiance));
            glUniform3f(p.ambient, ambient.r, ambient.g, ambient.b);
            glUniform1f(p.wrap, std::clamp(RenderSettings::lightWrap, 0.0f, 1.0f));
            boundMaterial = nullptr;
        }
        // The item's texture goes before white. Untextured programs get null and leave the bound
        // texture alone.
        Texture* texture =
            m.textured() ? (item.texture ? item.texture : Texture::White().get()) : nullptr;
        if (boundMaterial != &m || boundTexture != texture) {
            boundMaterial = &m;
            boundTexture = texture;
            glUniform4f(p.tint, m.color.r, m.color.g, m.color.b, m.color.a);
            glUniform4f(p.mainST, m.mainTextureScale.x, m.mainTextureScale.y, m.mainTextureOffset.x,
                        m.mainTextureOffset.y);
            // With front faces culled only back faces are visible, so the normal is negated to
            // light the side that is seen.
            if (p.faceSign >= 0) glUniform1f(p.faceSign, m.cull == CullMode::Front ? -1.0f : 1.0f);
            if (texture) {
                glUniform1f(p.flipV, texture->bottomUp() ? 1.0f : 0.0f);
                glBindTexture(GL_TEXTURE_2D, texture->GlName());
            }
            g.SetBlend(m.transparent ? (m.blend == BlendMode::Additive ? 2 : 1) : 0);
            // Transparent surfaces still test against depth but do not write it, so they cannot
            // hide other transparent ones drawn after them.
            g.SetDepthWrite(!m.transparent);
            g.SetDepthTest(m.depthTest);
            g.SetCull(m.cull);
        }
        if (gm) {
            glBindVertexArray(gm->vao);
            SetInstancePointers(g.instanceStream.buffer, firstInstance[b]);
            glDrawElementsInstanced(GL_TRIANGLES, gm->indexCount, GL_UNSIGNED_INT, nullptr,
                                    static_cast<GLsizei>(batch.count));
            m_stats.instances += static_cast<int>(batch.count);
            m_stats.triangles += static_cast<int64_t>(gm->indexCount / 3) * batch.count;
        } else {
            // The items of a world batch lie one after another in the index buffer, so their sum
            // is drawn in one call from the first item's index. Items of 6 and 12 indices starting
            // at index 30 become 18 indices from byte 120, at 4 bytes each.
            uint32_t count = 0;
            for (uint32_t i = 0; i < batch.count; ++i)
                count += list.items()[batch.first + i].indexCount;
            glBindVertexArray(g.worldVao);
            SetInstancePointers(g.instanceStream.buffer, 0);
            glDrawElementsInstanced(
                GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                reinterpret_cast<void*>(static_cast<uintptr_t>(item.firstIndex) * 4), 1);
            m_stats.triangles += count / 3;
        }
        ++m_stats.drawCalls;
    }
    glBindVertexArray(0);

    // Puts the finished offscreen picture into the camera's rectangle on its real target. The
    // viewport does the placing, as the triangle fills whatever viewport is set.
    if (offscreen) {
        glBindFramebuffer(GL_FRAMEBUFFER, target);
        glViewport(rect.x, rect.y, rect.z, rect.w);
        glScissor(rect.x, rect.y, rect.z, rect.w);
        // With the test disabled GL writes no depth either, so the destination's depth stays as it
        // was.
        g.SetDepthTest(false);
        g.SetBlend(0);
        g.SetCull(CullMode::Off);
        g.UseProgram(g.post);
        glUniform3f(g.post.grade, post->exposure, post->contrast, post->saturation);
        glUniform3f(g.post.filter, post->colorFilter.r, post->colorFilter.g, post->colorFilter.b);
        // The lower limit on smoothness keeps the two edges of the shader's smoothstep apart;
        // equal edges give an undefined result.
        glUniform3f(g.post.vignette, std::clamp(post->vignetteIntensity, 0.0f, 1.0f),
                    std::clamp(post->vignetteSmoothness, 0.01f, 1.0f),
                    static_cast<float>(rect.z) / static_cast<float>(rect.w));
        glUniform3f(g.post.vignetteColor, post->vignetteColor.r, post->vignetteColor.g,
                    post->vignetteColor.b);
        glBindTexture(GL_TEXTURE_2D, offscreen->color);
        glBindVertexArray(g.postVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindVertexArray(0);
        ++m_stats.drawCalls;
    }
    // The scissor is off and the default framebuffer bound before the last hook runs, and the 2D
    // pass relies on starting with the scissor off.
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    ++m_stats.cameras;
    camera.onPostRender.Invoke(camera);
}

// Draws all cameras, then the Draw2D batches, then saves a requested screenshot, so the image
// includes the 2D layer. Statistics are gathered in m_stats and copied to m_last at the end, which
// therefore holds a complete frame.
void Renderer::RenderFrame(int width, int height) {
    Gl& g = *m_gl;
    ++m_frame;
    m_stats = {};
    Camera::SetScreenSize(width, height);
    // Other code (tests, the shell) may have touched GL between frames.
    g.ForgetState();

    std::vector<Camera*> cameras = Camera::allCameras();
    // Cameras that draw into textures go first, so screen cameras and 2D quads show this frame's
    // picture. Within each group the order is kept.
    std::stable_partition(cameras.begin(), cameras.end(),
                          [](const Camera* c) { return c->targetTexture != nullptr; });
    std::vector<Ref<Camera>> order(cameras.begin(), cameras.end());
    g.framing = true;
    // The app has just cleared the whole screen, its colour to the app's clear colour.
    g.screenDrawn = false;
    g.screenDepthCleared = g.screenColorCleared = true;
    const std::array<float, 4> appClear = m_app->ClearColor();
    g.screenColor = Color(appClear[0], appClear[1], appClear[2], appClear[3]);
    g.depthRects.clear();
    g.colorRects.clear();
    // Counted before any hook runs, while the plain pointers are still good. If one of these
    // cameras is later skipped, the count stays high, which only means depth clears keep to the
    // camera's rectangle.
    g.laterKeepDepth =
        static_cast<int>(std::count_if(cameras.begin(), cameras.end(), [](Camera* c) {
            return !c->targetTexture && c->clearFlags == CameraClearFlags::Nothing;
        }));
    for (Ref<Camera>& ref : order) {
        // A camera's hooks may disable or destroy another camera.
        if (Camera* c = ref.Get(); c && c->IsActiveAndEnabled()) RenderCamera(*c);
    }
    g.framing = false;

    // The screen-space batch over everything.
    std::vector<Draw2D::Batch>& batches = Draw2D::Batches();
    if (!batches.empty()) {
        size_t quads = 0;
        g.packed2D.clear();
        for (const Draw2D::Batch& b : batches) {
            // All batches go into one buffer with a single upload; `quad` below tracks where each
            // batch begins in it.
            g.packed2D.insert(g.packed2D.end(), b.vertices.begin(), b.vertices.end());
            quads += b.vertices.size() / 4;
        }
        glBindVertexArray(g.vao2D);
        Fill(g.vertices2D, GL_ARRAY_BUFFER, g.packed2D.data(),
             static_cast<GLsizeiptr>(g.packed2D.size() * sizeof(Vertex2D)));
        // The index pattern is the same for every quad (quad 1 is 4, 5, 6, 6, 7, 4), so the buffer
        // is rebuilt only when more quads are needed than ever before, and at least doubles. vao2D
        // is still bound and keeps the binding.
        if (quads > g.quadCapacity) {
            g.quadCapacity = std::max(quads, g.quadCapacity * 2);
            std::vector<uint32_t> indices;
            indices.reserve(g.quadCapacity * 6);
            for (uint32_t q = 0; q < g.quadCapacity; ++q) {
                uint32_t v = q * 4;
                indices.insert(indices.end(), {v, v + 1, v + 2, v + 2, v + 3, v});
            }
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.indices2D);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                         static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                         GL_STATIC_DRAW);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width, height);
        g.SetDepthTest(false);
        g.SetCull(CullMode::Off);
        g.SetBlend(1);
        g.UseProgram(g.draw2D);
        glUniform2f(g.draw2D.screen, static_cast<float>(width), static_cast<float>(height));
        glActiveTexture(GL_TEXTURE0);
        size_t quad = 0;
        bool scissor = false;
        for (const Draw2D::Batch& b : batches) {
            size_t count = b.vertices.size() / 4;
            if (b.clipped != scissor) {
                scissor = b.clipped;
                if (scissor) {
                    glEnable(GL_SCISSOR_TEST);
                } else {
                    glDisable(GL_SCISSOR_TEST);
                }
            }
            // The clip box is rounded outwards to whole pixels. On a screen 600 high, a clip from
            // y = 100 to 150 becomes row 450 with height 50. An inverted box is held to size 0,
            // since GL rejects negative sizes and would keep the previous scissor.
            if (scissor) {
                // Top-left pixels to GL's bottom-left rows.
                int x0 = static_cast<int>(std::floor(b.clipMin.x));
                int x1 = static_cast<int>(std::ceil(b.clipMax.x));
                int y0 = static_cast<int>(std::floor(b.clipMin.y));
                int y1 = static_cast<int>(std::ceil(b.clipMax.y));
                glScissor(x0, height - y1, std::max(0, x1 - x0), std::max(0, y1 - y0));
            }
            Texture* texture = b.texture ? b.texture.get() : Texture::White().get();
            glUniform1f(g.draw2D.flipV, texture->bottomUp() ? 1.0f : 0.0f);
            glBindTexture(GL_TEXTURE_2D, texture->GlName());
            const bool single = texture->width() == 1 && texture->height() == 1;
            const bool mipmapped = !single && texture->filterLinear && texture->mipmaps;
            const glm::vec2 texels(static_cast<float>(texture->width()),
                                   static_cast<float>(texture->height()));
            // Up to sqrt(2) texels a pixel, level 0 is the level nearest the quad's scale: read
            // bilinearly there, as a nearest-mip filter would, an icon shown a little under its
            // size stays sharp instead of blending in the next level, for half the reads. At 1 or
            // less the quad magnifies and the mip chain would give level 0 anyway.
            auto levelZero = [&](size_t q) {
                return TexelsPerPixel(&b.vertices[q * 4], texels) <= 1.4142f;
            };
            // Runs of quads that share a sampler: a nine-slice's stretched middle need not pay
            // for the mip chain its shrunk corners sample.
            bool next = mipmapped && count > 0 && levelZero(0);
            for (size_t first = 0, end = 0; first < count; first = end) {
                const bool run = next;
                // The quad at `first` has been classified already. Textures without a mip chain
                // need no test per quad, so the whole batch is one run.
                end = mipmapped ? first + 1 : count;
                // The result that ends a run is kept in `next` and starts the following one, so
                // each quad is measured once. Quads judged no, no, yes, no give three draws.
                while (end < count && (next = levelZero(end)) == run)
                    ++end;
                // Sampler 0 means the texture's own filter settings apply, mip chain included.
                GLuint sampler = single ? g.singleTexelSampler : 0;
                if (run) sampler = g.levelZeroSampler[texture->wrapRepeat ? 1 : 0];
                glBindSampler(0, sampler);
                // Six indices of 4 bytes per quad: with 2 quads in earlier batches and a run
                // starting at quad 1 of this one, the offset is 3 * 6 * 4 = 72 bytes.
                glDrawElements(GL_TRIANGLES, static_cast<GLsizei>((end - first) * 6),
                               GL_UNSIGNED_INT,
                               reinterpret_cast<void*>((quad + first) * 6 * sizeof(uint32_t)));
                ++m_stats.drawCalls;
            }
            quad += count;
            ++m_stats.batches2D;
        }
        glDisable(GL_SCISSOR_TEST);
        glBindVertexArray(0);
        // Left bound, the last sampler would override the filtering of the textures that next
        // frame's cameras draw with on the same unit.
        glBindSampler(0, 0);
    }
    Draw2D::Clear();
    // The last camera may have ended on a transparent material with depth writes off, and the
    // app's clear at the start of the next frame would then leave the old depth in place.
    g.SetDepthWrite(true);

    if (!m_screenshot.empty()) {
        std::string path;
        // Swapping empties the request before the save, so each one yields a single image.
        path.swap(m_screenshot);
        m_app->SaveScreenshot(path);
    }
    if (m_frame % 120 == 0) g.Purge(m_frame);
    m_last = m_stats;
}

}  // namespace engine
