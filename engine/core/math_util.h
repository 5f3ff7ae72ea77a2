// Scalar helpers and rotations in degrees, in single precision so that island generation stays
// bit-reproducible. Conventions: Y up, +Z forward, +X right; Euler angles apply Z, then X,
// then Y (q = Ry * Rx * Rz); positive pitch looks down, positive yaw turns right.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

// t clamped to [0, 1].
float Lerp(float a, float b, float t);
float LerpUnclamped(float a, float b, float t);
// Where `value` lies between a and b, clamped to [0, 1]; 0 when a == b.
float InverseLerp(float a, float b, float value);
float Clamp01(float value);
// Steps from current toward target by at most maxDelta, never overshooting.
float MoveTowards(float current, float target, float maxDelta);
// Interpolates from `from` to `to` with an ease-in-out (3t² - 2t³) on t clamped to [0, 1].
float SmoothStep(float from, float to, float t);
// t wrapped into [0, length); 0 for NaN or infinite t and for length <= 0.
float Repeat(float t, float length);
// t bounced back and forth between 0 and length.
float PingPong(float t, float length);
// Shortest signed difference target - current in degrees, in [-180, 180].
float DeltaAngle(float current, float target);
// Lerp along the shortest way round, t clamped to [0, 1]; the result is not wrapped.
float LerpAngle(float a, float b, float t);
// Nearest integer, halves to the even neighbour (0.5 -> 0, 1.5 -> 2, -2.5 -> -2), independent
// of the FPU rounding mode. NaN gives 0; values outside int saturate.
int RoundToEven(float value);
// Equal within a small relative tolerance (absolute near zero).
bool Approximately(float a, float b);

glm::quat EulerToQuat(const glm::vec3& eulerDeg);
// Inverse of EulerToQuat, each angle in [0, 360). At pitch ±90 the roll is 0 and the whole
// turn about the vertical is reported as yaw.
glm::vec3 QuatToEuler(const glm::quat& q);
// Rotation taking +Z to `forward` and +Y as close to `up` as possible. Zero forward gives
// identity; forward parallel to up gives the shortest turn from +Z to forward.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = glm::vec3(0, 1, 0));
// Zero axis gives identity.
glm::quat AngleAxis(float deg, const glm::vec3& axis);
// Shortest rotation taking the direction `from` to the direction `to`; identity if either is
// zero; a half turn about some perpendicular axis if they are opposite.
glm::quat FromToRotation(const glm::vec3& from, const glm::vec3& to);
// Angle in degrees between two orientations, in [0, 180].
float Angle(const glm::quat& a, const glm::quat& b);
// Turns `from` toward `to` by at most maxDeg (reaching `to` exactly); maxDeg <= 0 keeps `from`.
glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDeg);
// Shortest-arc interpolation, t clamped to [0, 1].
glm::quat Slerp(const glm::quat& a, const glm::quat& b, float t);
// Turns the direction of a toward b while blending the lengths; t clamped to [0, 1].
glm::vec3 Slerp(const glm::vec3& a, const glm::vec3& b, float t);

}  // namespace engine
