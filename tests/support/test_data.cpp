/*
 * Loads JSON case tables and turns their values into floats and glm vectors. A file that cannot be
 * read or parsed comes back as null with a message on stderr, while a bad value inside a table
 * throws. The vector readers pass each component through Float, so the spelled-out special values
 * work there too.
 */
#include "tests/support/test_data.h"

#include <cstdio>
#include <fstream>
#include <limits>
#include <stdexcept>

namespace twin_test {

nlohmann::json ReadCases(const std::string& file) {
    std::ifstream in(file);
    if (!in) {
        std::fprintf(stderr, "test cases: cannot read %s\n", file.c_str());
        return nullptr;
    }
    try {
        return nlohmann::json::parse(in);
    } catch (const nlohmann::json::exception& e) {
        std::fprintf(stderr, "test cases: %s: %s\n", file.c_str(), e.what());
        return nullptr;
    }
}

float Float(const nlohmann::json& value) {
    if (value.is_number()) return value.get<float>();
    // Anything that is not a string is dumped to text, so null or an array reaches the throw below
    // and is shown in its message.
    const std::string text = value.is_string() ? value.get<std::string>() : value.dump();
    if (text == "NaN") return std::numeric_limits<float>::quiet_NaN();
    if (text == "Infinity") return std::numeric_limits<float>::infinity();
    if (text == "-Infinity") return -std::numeric_limits<float>::infinity();
    if (text == "-0") return -0.0f;
    throw std::invalid_argument("not a number in a case table: " + text);
}

glm::vec2 Vec2(const nlohmann::json& value) {
    // at() throws when an element is missing; elements past those read here are ignored.
    return glm::vec2(Float(value.at(0)), Float(value.at(1)));
}

glm::vec3 Vec3(const nlohmann::json& value) {
    return glm::vec3(Float(value.at(0)), Float(value.at(1)), Float(value.at(2)));
}

}  // namespace twin_test
