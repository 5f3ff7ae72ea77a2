/*
 * Turns a model into OBJ text and puts finished text on disk. Text walks the triangles once,
 * formats each corner as a complete vertex line and uses that line as the key for reuse, so
 * corners merge exactly when their printed form agrees. Save works on any text and reports failure
 * through its return value and error.
 */
#include "tools/bake_meshes/obj_writer.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <unordered_map>

namespace meshkit {
namespace {

// Millimetres are plenty for props a few units tall, and keep the files small.
void AppendNumber(std::string& out, float v, int decimals) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, static_cast<double>(v));
    std::string s(buf);
    // Trims 1.500 to 1.5 and 2.000 to 2; without the dot check, 100 printed with no decimals would
    // lose its zeros.
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0')
            s.pop_back();
        if (s.back() == '.') s.pop_back();
    }
    // Small negatives such as -0.0004 print as -0.000 and trim to -0, which would otherwise differ
    // from 0 as a vertex key.
    if (s == "-0") s = "0";
    out += s;
}

float Area(const Triangle& t) {
    return 0.5f * glm::length(glm::cross(t.p[1] - t.p[0], t.p[2] - t.p[0]));
}

}  // namespace

std::string ObjWriter::Text(const std::string& name, const Model& model) {
    std::string vertices;
    std::string faces;
    std::unordered_map<std::string, int> index;
    int triangles = 0;
    for (const Triangle& t : model.triangles) {
        // Written as a negated > so that a NaN area is skipped too.
        if (!(Area(t) > 1e-7f)) continue;  // slivers would only carry a made-up normal
        int ids[3];
        for (int k = 0; k < 3; ++k) {
            std::string line = "v ";
            for (int a = 0; a < 3; ++a) {
                AppendNumber(line, t.p[k][a], 3);
                line += ' ';
            }
            for (int a = 0; a < 3; ++a) {
                AppendNumber(line, std::clamp(t.c[k][a], 0.0f, 1.0f), 3);
                line += a < 2 ? ' ' : '\n';
            }
            // OBJ counts vertices from 1, so the first new line gets 0 + 1; a known line keeps its
            // number.
            auto [it, added] = index.try_emplace(line, static_cast<int>(index.size()) + 1);
            if (added) vertices += line;
            ids[k] = it->second;
        }
        faces += "f " + std::to_string(ids[0]) + ' ' + std::to_string(ids[1]) + ' ' +
                 std::to_string(ids[2]) + '\n';
        ++triangles;
    }
    return "# " + name + ": " + std::to_string(triangles) + " triangles, made by bake_meshes\no " +
           name + '\n' + vertices + faces;
}

bool ObjWriter::Save(const std::filesystem::path& file, const std::string& text,
                     std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) {
        error = file.parent_path().string() + ": " + ec.message();
        return false;
    }
    const std::filesystem::path temp = file.string() + ".part";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        if (!out) {
            error = temp.string() + ": could not be written";
            return false;
        }
    }
    // The scope above has closed the stream by now, so the rename moves a file that is no longer
    // open.
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        error = file.string() + ": " + ec.message();
        return false;
    }
    return true;
}

}  // namespace meshkit
