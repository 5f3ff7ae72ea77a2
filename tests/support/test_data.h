// Case tables kept as JSON files beside the tests that use them (tests/<area>/data/), so that a
// case is a line of data rather than of code. Each test executable knows its own folder as
// TWIN_TEST_DATA. Readers of the JSON values the tables use where JSON has no spelling.
#pragma once

#include <string>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

namespace twin_test {

// The parsed file; null, with the reason printed, when it is missing or malformed (a test that
// asserts on its cases then fails).
nlohmann::json ReadCases(const std::string& file);
// A number, or "NaN", "Infinity", "-Infinity", "-0" (JSON can write none of them).
float Float(const nlohmann::json& value);
// [x, y] and [x, y, z] of such numbers.
glm::vec2 Vec2(const nlohmann::json& value);
glm::vec3 Vec3(const nlohmann::json& value);

}  // namespace twin_test
