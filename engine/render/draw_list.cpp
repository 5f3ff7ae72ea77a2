/*
 * Collects what one camera draws and orders it into batches. The constructor captures the camera's
 * pose and frustum, Gather passes the list to each drawable on a seen layer, and the drawables'
 * items pile up through AddMesh and AddGeometry. Finish comes after the last of these, because it
 * reorders the items and moves the index ranges they point to. Items hold plain pointers to
 * materials, textures and drawables, which must stay alive while the list is in use; only meshes
 * are shared.
 */
#include "engine/render/draw_list.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <unordered_map>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/drawable.h"
#include "engine/render/material.h"

namespace engine {

void PackColor(const Color& c, uint8_t out[4]) {
    auto channel = [](float v) {
        // Written as a negation so that NaN also gives 0. Further down, adding 0.5 rounds to
        // nearest: 0.5 becomes 128.
        if (!(v > 0.0f)) return uint8_t{0};
        if (v >= 1.0f) return uint8_t{255};
        return static_cast<uint8_t>(v * 255.0f + 0.5f);
    };
    out[0] = channel(c.r);
    out[1] = channel(c.g);
    out[2] = channel(c.b);
    out[3] = channel(c.a);
}

Bounds TransformBounds(const Bounds& local, const glm::mat4& m) {
    Bounds out;
    out.center = glm::vec3(m * glm::vec4(local.center, 1.0f));
    glm::mat3 a(m);
    // Each world half-size sums the local ones weighted by the absolute matrix entries, since a
    // corner can lie on either side. Extents (1, 1, 1) turned 45 degrees about Y give about 1.41
    // in x and z, and 1 in y.
    for (int row = 0; row < 3; ++row) {
        out.extents[row] = std::abs(a[0][row]) * local.extents.x +
                           std::abs(a[1][row]) * local.extents.y +
                           std::abs(a[2][row]) * local.extents.z;
    }
    return out;
}

DrawList::DrawList(const Camera& camera) : m_camera(&camera) {
    const Transform& t = camera.transform();
    m_position = t.position();
    glm::quat q = t.rotation();
    m_forward = q * glm::vec3(0, 0, 1);
    m_right = q * glm::vec3(1, 0, 0);
    m_up = q * glm::vec3(0, 1, 0);
    m_viewProjection = camera.viewProjectionMatrix();
    // Frustum planes from the rows of the clip matrix, pointing inwards.
    glm::mat4 m = glm::transpose(m_viewProjection);
    // After the transpose m[i] is row i, so m[3] + m[0] dotted with a point gives clip w + x,
    // which is negative beyond the left edge. The planes are not normalised: their sign is usable,
    // their value is not a distance.
    m_planes[0] = m[3] + m[0];
    m_planes[1] = m[3] - m[0];
    m_planes[2] = m[3] + m[1];
    m_planes[3] = m[3] - m[1];
    m_planes[4] = m[3] + m[2];
    m_planes[5] = m[3] - m[2];
}

bool DrawList::Visible(const Bounds& b) const {
    for (const glm::vec4& p : m_planes) {
        glm::vec3 n(p);
        // How far the box reaches along the plane's normal, in the plane's own scale. With normal
        // (1, 0, 0) and w 5, a box centred at x = -6 passes with half-width 2 (-6 + 5 + 2 = 1) and
        // fails with 0.5. Planes are tested one by one, so a box just outside a corner of the
        // frustum may still pass.
        float reach =
            std::abs(n.x) * b.extents.x + std::abs(n.y) * b.extents.y + std::abs(n.z) * b.extents.z;
        if (glm::dot(n, b.center) + p.w + reach < 0.0f) return false;
    }
    return true;
}

void DrawList::AddMesh(const std::shared_ptr<Mesh>& mesh, Material& material, Texture* texture,
                       const glm::mat4& model, const Bounds& worldBounds, const Drawable& source,
                       int sortingOrder) {
    DrawItem item;
    item.material = &material;
    item.texture = texture ? texture : material.mainTexture.get();
    item.mesh = mesh;
    item.model = model;
    // Measured at the centre of the bounds, not the model's origin, and negative behind the
    // camera.
    item.viewDepth = glm::dot(worldBounds.center - m_position, m_forward);
    item.queue = material.RenderQueue();
    item.sortingOrder = sortingOrder;
    item.source = &source;
    m_items.push_back(std::move(item));
}

void DrawList::AddGeometry(Material& material, Texture* texture, uint32_t firstIndex,
                           const glm::vec3& centre, const Drawable& source, int sortingOrder) {
    // The range runs from firstIndex to the current end, so the caller notes IndexCount() before
    // appending and calls this before other indices are added.
    uint32_t end = IndexCount();
    if (end <= firstIndex) return;
    DrawItem item;
    item.material = &material;
    item.texture = texture ? texture : material.mainTexture.get();
    item.firstIndex = firstIndex;
    item.indexCount = end - firstIndex;
    item.viewDepth = glm::dot(centre - m_position, m_forward);
    item.queue = material.RenderQueue();
    item.sortingOrder = sortingOrder;
    item.source = &source;
    m_items.push_back(std::move(item));
}

void DrawList::Gather() {
    World* world = World::Current();
    for (Drawable* d : RenderRegistry::Drawables()) {
        const GameObject& object = d->gameObject();
        if (object.world() != world || !m_camera->Sees(object.layer())) continue;
        d->Collect(*this);
    }
}

namespace {

// What makes opaque items one group: the fields SameDraw compares. World-space ranges of one
// state form one group, as they share a draw.
struct GroupKey {
    const Material* material;
    const Texture* texture;
    const Mesh* mesh;
    int queue;
    explicit GroupKey(const DrawItem& item)
        : material(item.material),
          texture(item.texture),
          mesh(item.mesh.get()),
          queue(item.queue) {}
    bool operator==(const GroupKey&) const = default;
};

struct GroupKeyHash {
    size_t operator()(const GroupKey& k) const {
        size_t h = std::hash<const void*>()(k.material);
        h = h * 31 + std::hash<const void*>()(k.texture);
        h = h * 31 + std::hash<const void*>()(k.mesh);
        return h * 31 + std::hash<int>()(k.queue);
    }
};

// Items that may share one draw call.
bool SameDraw(const DrawItem& a, const DrawItem& b) {
    if (a.material != b.material || a.texture != b.texture || a.queue != b.queue) return false;
    if (a.mesh || b.mesh) return a.mesh == b.mesh;
    return true;  // world-space ranges, laid out back to back by Finish
}

}  // namespace

void DrawList::Finish() {
    // Opaque repeats of one mesh and state draw together, and those groups go near to far by
    // their nearest copy, so the depth test spares what is hidden the shading.
    std::unordered_map<GroupKey, float, GroupKeyHash> nearest;
    // Copies of one mesh at depths 5 and 40 both get groupDepth 5, so both draw before another
    // mesh at 10.
    for (const DrawItem& item : m_items) {
        if (item.material->transparent) continue;
        auto [it, fresh] = nearest.try_emplace(GroupKey{item}, item.viewDepth);
        if (!fresh) it->second = std::min(it->second, item.viewDepth);
    }
    for (DrawItem& item : m_items) {
        if (!item.material->transparent) item.groupDepth = nearest[GroupKey{item}];
    }
    // Within a queue opaque items come before transparent ones. The sort is stable, so transparent
    // items equal in sortingOrder and depth keep the order they were added in.
    std::stable_sort(m_items.begin(), m_items.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        bool transparent = a.material->transparent;
        if (transparent != b.material->transparent) return !transparent;
        if (transparent) {
            if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
            return a.viewDepth > b.viewDepth;
        }
        if (a.groupDepth != b.groupDepth) return a.groupDepth < b.groupDepth;
        // Groups with equal groupDepth would interleave without these pointer comparisons, which
        // split their batches. Which group goes first is arbitrary.
        if (a.material != b.material) return a.material < b.material;
        if (a.texture != b.texture) return a.texture < b.texture;
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        return a.viewDepth < b.viewDepth;
    });

    // World-space ranges in draw order, so neighbours of one batch are contiguous.
    if (!m_indices.empty()) {
        std::vector<uint32_t> ordered;
        ordered.reserve(m_indices.size());
        for (DrawItem& item : m_items) {
            if (item.mesh) continue;
            // If A held indices 0 to 5 and B 6 to 8, and B now sorts first, B starts at 0 and A at
            // 3. Index values stay as they are, because the vertices do not move.
            uint32_t first = static_cast<uint32_t>(ordered.size());
            ordered.insert(ordered.end(), m_indices.begin() + item.firstIndex,
                           m_indices.begin() + item.firstIndex + item.indexCount);
            item.firstIndex = first;
        }
        m_indices.swap(ordered);
    }

    m_batches.clear();
    for (uint32_t i = 0; i < m_items.size(); ++i) {
        // Comparing with the batch's first item is enough, as SameDraw is plain equality of
        // fields. Only neighbours merge, which keeps transparent items back to front: A A B A
        // gives batches of 2, 1 and 1.
        if (!m_batches.empty() && SameDraw(m_items[m_batches.back().first], m_items[i])) {
            ++m_batches.back().count;
        } else {
            m_batches.push_back({i, 1});
        }
    }
}

}  // namespace engine
