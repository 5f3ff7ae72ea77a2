/*
 * Turns a folder's meshes into one byte stream and back. Write gathers the whole file in a Writer
 * before touching the disk; Read loads the whole file into memory and walks it once with a Reader.
 * The stream carries no field tags, so both sides must name the same fields in the same order and
 * types. Read gives all the meshes or none: the first field that fails a check drops those already
 * decoded.
 */
#include "engine/platform/mesh_pack.h"

#include <cstring>
#include <fstream>
#include <system_error>
#include <type_traits>

namespace engine {
namespace {

// Eight chars without a terminating zero, so sizeof(kMagic) is both the number of bytes written
// and the offset where Read starts its Reader.
constexpr char kMagic[8] = {'T', 'W', 'I', 'N', 'M', 'P', 'K', '1'};
// Far beyond any catalog mesh: a damaged count must not ask for gigabytes.
constexpr uint64_t kMaxItems = 1u << 24;

class Writer {
public:
    template <typename T>
    void Put(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        const char* p = reinterpret_cast<const char*>(&value);
        bytes.insert(bytes.end(), p, p + sizeof(T));
    }
    // A 64-bit count, then the elements' raw memory: a hull of three 12-byte glm::vec3 takes 8 +
    // 36 = 44 bytes, an empty one just the 8.
    template <typename T>
    void PutArray(const std::vector<T>& values) {
        static_assert(std::is_trivially_copyable_v<T>);
        Put<uint64_t>(values.size());
        const char* p = reinterpret_cast<const char*>(values.data());
        bytes.insert(bytes.end(), p, p + values.size() * sizeof(T));
    }
    void PutString(const std::string& s) {
        Put<uint64_t>(s.size());
        bytes.insert(bytes.end(), s.begin(), s.end());
    }
    std::vector<char> bytes;
};

// Keeps m_at <= m_bytes.size(), so the subtraction giving the bytes left cannot wrap; each getter
// checks before it advances. The buffer is held by reference and must outlive the reader.
class Reader {
public:
    Reader(const std::vector<char>& bytes, size_t at) : m_bytes(bytes), m_at(at) {}
    template <typename T>
    bool Get(T& value) {
        if (m_bytes.size() - m_at < sizeof(T)) return false;
        std::memcpy(&value, m_bytes.data() + m_at, sizeof(T));
        m_at += sizeof(T);
        return true;
    }
    template <typename T>
    bool GetArray(std::vector<T>& values) {
        uint64_t n = 0;
        // Get runs first, so the bytes left are counted after the length. Dividing avoids overflow
        // in n * sizeof(T): with 30 bytes left and 12-byte elements, 30 / 12 = 2, so a count of 3
        // is refused before resize allocates.
        if (!Get(n) || n > kMaxItems || (m_bytes.size() - m_at) / sizeof(T) < n) return false;
        values.resize(n);
        if (n > 0) std::memcpy(values.data(), m_bytes.data() + m_at, n * sizeof(T));
        m_at += n * sizeof(T);
        return true;
    }
    bool GetString(std::string& s) {
        uint64_t n = 0;
        if (!Get(n) || n > m_bytes.size() - m_at) return false;
        s.assign(m_bytes.data() + m_at, n);
        m_at += n;
        return true;
    }
    bool AtEnd() const { return m_at == m_bytes.size(); }

private:
    const std::vector<char>& m_bytes;
    size_t m_at;
};

}  // namespace

std::filesystem::path MeshPack::PathIn(const std::filesystem::path& folder) {
    return folder / "meshes.pack";
}

// The error_code overloads make a missing file return false instead of throwing. The outputs mean
// something only on true, as size is overwritten before the first check.
bool MeshPack::Stamp(const std::filesystem::path& obj, uint64_t& size, int64_t& time) {
    std::error_code ec;
    size = std::filesystem::file_size(obj, ec);
    if (ec) return false;
    auto when = std::filesystem::last_write_time(obj, ec);
    if (ec) return false;
    time = static_cast<int64_t>(when.time_since_epoch().count());
    return true;
}

bool MeshPack::Write(const std::filesystem::path& path, const std::vector<PackedMesh>& meshes,
                     std::string& error) {
    Writer w;
    w.bytes.insert(w.bytes.end(), kMagic, kMagic + sizeof(kMagic));
    w.Put<uint64_t>(meshes.size());
    // Every entry needs a non-null mesh, since it is dereferenced unchecked.
    for (const PackedMesh& p : meshes) {
        w.PutString(p.stem);
        w.Put(p.objSize);
        w.Put(p.objTime);
        const Mesh& m = *p.mesh;
        w.PutString(m.name);
        w.PutArray(m.vertices);
        w.PutArray(m.normals);
        w.PutArray(m.colors);
        w.PutArray(m.uv);
        w.PutArray(m.triangles);
        w.PutArray(p.hull);
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(w.bytes.data(), static_cast<std::streamsize>(w.bytes.size()));
    if (!out) {
        error = path.string() + ": cannot be written";
        return false;
    }
    return true;
}

std::optional<std::vector<PackedMesh>> MeshPack::Read(const std::filesystem::path& path,
                                                      std::string& error) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    // Leaves `error` untouched, which is how ReadPack in mesh_assets.cpp tells an absent pack from
    // a damaged one.
    if (!in) return std::nullopt;
    auto bad = [&](const std::string& field) {
        error = path.string() + ": field '" + field + "' is damaged or cut short";
        return std::nullopt;
    };
    const std::streamoff size = in.tellg();
    if (size < 0) return bad("size");
    std::vector<char> bytes(static_cast<size_t>(size));
    in.seekg(0);
    if (!in.read(bytes.data(), size)) return bad("size");
    if (bytes.size() < sizeof(kMagic) || std::memcmp(bytes.data(), kMagic, sizeof(kMagic)) != 0)
        return bad("magic");
    Reader r(bytes, sizeof(kMagic));
    uint64_t count = 0;
    if (!r.Get(count) || count > kMaxItems) return bad("count");
    std::vector<PackedMesh> meshes;
    for (uint64_t i = 0; i < count; ++i) {
        PackedMesh p;
        p.mesh = std::make_shared<Mesh>();
        Mesh& m = *p.mesh;
        if (!r.GetString(p.stem)) return bad("stem");
        if (!r.Get(p.objSize) || !r.Get(p.objTime)) return bad(p.stem + ".stamp");
        if (!r.GetString(m.name)) return bad(p.stem + ".name");
        if (!r.GetArray(m.vertices)) return bad(p.stem + ".vertices");
        if (!r.GetArray(m.normals)) return bad(p.stem + ".normals");
        if (!r.GetArray(m.colors)) return bad(p.stem + ".colors");
        if (!r.GetArray(m.uv)) return bad(p.stem + ".uv");
        if (!r.GetArray(m.triangles)) return bad(p.stem + ".triangles");
        if (!r.GetArray(p.hull)) return bad(p.stem + ".hull");
        // Every index must name an existing vertex: with 4 vertices, 3 passes and 4 is refused.
        for (uint32_t index : m.triangles) {
            if (index >= m.vertices.size()) return bad(p.stem + ".triangles");
        }
        // Bounds are not stored in the pack; ReadPack copies them into its index from here.
        m.RecalculateBounds();
        m.MarkChanged();
        meshes.push_back(std::move(p));
    }
    // Leftover bytes mean the counts and the contents disagree, so the pack is refused even though
    // each entry parsed.
    if (!r.AtEnd()) return bad("end");
    return meshes;
}

}  // namespace engine
