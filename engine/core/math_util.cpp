#include "engine/core/math_util.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kDegToRad = kPi / 180.0f;
constexpr float kRadToDeg = 180.0f / kPi;

// Below this cos(pitch) the yaw/roll split is lost in rounding; the snap error is ~cos²/2.
constexpr float kGimbalCos = 1e-3f;

float Wrap360(float deg) {
    return Repeat(deg, 360.0f);
}

struct Turn {
    glm::vec3 axis;
    float angle;  // radians, in [0, pi]
};

// The shortest turn from unit a to unit b. glm::rotation loses the axis to rounding when the
// directions are nearly opposite, so the axis is made exactly perpendicular to a here, and
// the angle comes from atan2, which stays precise at both ends.
Turn TurnBetween(const glm::vec3& a, const glm::vec3& b) {
    glm::vec3 c = glm::cross(a, b);
    float cosAngle = glm::dot(a, b);
    glm::vec3 perp = c - a * glm::dot(c, a);
    float length = glm::length(perp);
    if (length > 1e-6f) return {perp / length, std::atan2(glm::length(c), cosAngle)};
    // Parallel or opposite: any axis perpendicular to a will do.
    glm::vec3 axis = glm::cross(a, std::fabs(a.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0));
    return {glm::normalize(axis), cosAngle > 0.0f ? 0.0f : kPi};
}

}  // namespace

float Clamp01(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}

float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}

float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}

float InverseLerp(float a, float b, float value) {
    if (a == b) return 0.0f;
    return Clamp01((value - a) / (b - a));
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

float Repeat(float t, float length) {
    if (!(length > 0.0f)) return 0.0f;
    float r = t - std::floor(t / length) * length;
    // Rounding can land on length itself (tiny negative t); NaN and infinite t give 0.
    if (!(r >= 0.0f && r < length)) r = 0.0f;
    return r;
}

float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}

float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float LerpAngle(float a, float b, float t) {
    return a + DeltaAngle(a, b) * Clamp01(t);
}

int RoundToEven(float value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483648.0f) return INT_MAX;
    if (value <= -2147483648.0f) return INT_MIN;
    float whole = std::floor(value);
    float frac = value - whole;  // exact for every float
    int i = static_cast<int>(whole);
    if (frac > 0.5f) return i + 1;
    if (frac < 0.5f) return i;
    return (i % 2 == 0) ? i : i + 1;
}

bool Approximately(float a, float b) {
    float scale = std::max(std::fabs(a), std::fabs(b));
    return std::fabs(b - a) <= std::max(1e-6f * scale, FLT_EPSILON * 8.0f);
}

glm::quat EulerToQuat(const glm::vec3& eulerDeg) {
    glm::quat qx = glm::angleAxis(eulerDeg.x * kDegToRad, glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(eulerDeg.y * kDegToRad, glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(eulerDeg.z * kDegToRad, glm::vec3(0, 0, 1));
    return qy * qx * qz;
}

glm::vec3 QuatToEuler(const glm::quat& rotation) {
    glm::quat q = glm::normalize(rotation);
    float x = q.x, y = q.y, z = q.z, w = q.w;
    // Entries of R = Ry * Rx * Rz, named m<row><column>.
    float m00 = 1.0f - 2.0f * (y * y + z * z);
    float m02 = 2.0f * (x * z + w * y);
    float m10 = 2.0f * (x * y + w * z);
    float m11 = 1.0f - 2.0f * (x * x + z * z);
    float m12 = 2.0f * (y * z - w * x);
    float m20 = 2.0f * (x * z - w * y);
    float m22 = 1.0f - 2.0f * (x * x + y * y);

    float cosPitch = std::sqrt(m02 * m02 + m22 * m22);
    float pitch = std::atan2(-m12, cosPitch);
    float yaw, roll;
    if (cosPitch < kGimbalCos) {
        // Yaw and roll turn about the same axis here; all of it goes to yaw.
        yaw = std::atan2(-m20, m00);
        roll = 0.0f;
    } else {
        yaw = std::atan2(m02, m22);
        roll = std::atan2(m10, m11);
    }
    return glm::vec3(Wrap360(pitch * kRadToDeg), Wrap360(yaw * kRadToDeg),
                     Wrap360(roll * kRadToDeg));
}

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    float length = glm::length(forward);
    if (!(length > 1e-6f)) return glm::quat(1, 0, 0, 0);
    glm::vec3 f = forward / length;
    glm::vec3 right = glm::cross(up, f);
    float rightLength = glm::length(right);
    if (!(rightLength > 1e-6f)) return FromToRotation(glm::vec3(0, 0, 1), f);
    right /= rightLength;
    glm::vec3 trueUp = glm::cross(f, right);
    return glm::normalize(glm::quat_cast(glm::mat3(right, trueUp, f)));
}

glm::quat AngleAxis(float deg, const glm::vec3& axis) {
    float length = glm::length(axis);
    if (!(length > 1e-6f)) return glm::quat(1, 0, 0, 0);
    return glm::angleAxis(deg * kDegToRad, axis / length);
}

glm::quat FromToRotation(const glm::vec3& from, const glm::vec3& to) {
    float lf = glm::length(from), lt = glm::length(to);
    if (!(lf > 1e-6f) || !(lt > 1e-6f)) return glm::quat(1, 0, 0, 0);
    Turn turn = TurnBetween(from / lf, to / lt);
    return glm::angleAxis(turn.angle, turn.axis);
}

float Angle(const glm::quat& a, const glm::quat& b) {
    // atan2 of the difference keeps small angles precise where acos(dot) would not.
    glm::quat d = glm::conjugate(glm::normalize(a)) * glm::normalize(b);
    float s = glm::length(glm::vec3(d.x, d.y, d.z));
    return 2.0f * std::atan2(s, std::fabs(d.w)) * kRadToDeg;
}

glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDeg) {
    if (!(maxDeg > 0.0f)) return from;
    float angle = Angle(from, to);
    if (angle <= maxDeg) return to;
    return glm::normalize(glm::slerp(from, to, maxDeg / angle));
}

glm::quat Slerp(const glm::quat& a, const glm::quat& b, float t) {
    return glm::normalize(glm::slerp(a, b, Clamp01(t)));
}

glm::vec3 Slerp(const glm::vec3& a, const glm::vec3& b, float t) {
    t = Clamp01(t);
    float la = glm::length(a), lb = glm::length(b);
    if (!(la > 1e-6f) || !(lb > 1e-6f)) return a + (b - a) * t;
    glm::vec3 ua = a / la;
    Turn turn = TurnBetween(ua, b / lb);
    return glm::angleAxis(turn.angle * t, turn.axis) * ua * (la + (lb - la) * t);
}

}  // namespace engine
