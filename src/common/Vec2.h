/*
 * A small value type for 2D arithmetic, with angle conversion and rotation beside it. The
 * operators return new vectors, apart from += and -=, which change the left side. Angles are in
 * degrees for Rotate, which converts them to the radians that the standard functions take.
 */
#pragma once

#include <cmath>

// A 2D vector in world units (metres) or pixels, depending on who holds it.
struct Vec2 {
  float x = 0.0f;
  float y = 0.0f;

  constexpr Vec2() = default;
  constexpr Vec2(float xValue, float yValue) : x(xValue), y(yValue) {}

  constexpr Vec2 operator+(Vec2 other) const { return {x + other.x, y + other.y}; }
  constexpr Vec2 operator-(Vec2 other) const { return {x - other.x, y - other.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vec2& operator+=(Vec2 other) { x += other.x; y += other.y; return *this; }
  constexpr Vec2& operator-=(Vec2 other) { x -= other.x; y -= other.y; return *this; }
  // Compares both floats exactly, with no tolerance, so results that differ only by rounding are
  // unequal.
  constexpr bool operator==(const Vec2&) const = default;

  float Length() const { return std::sqrt(x * x + y * y); }
  constexpr float Dot(Vec2 other) const { return x * other.x + y * other.y; }
};

constexpr Vec2 operator*(float s, Vec2 v) { return v * s; }

namespace Angles {
inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float DegToRad(float degrees) { return degrees * (kPi / 180.0f); }
inline constexpr float RadToDeg(float radians) { return radians * (180.0f / kPi); }
}  // namespace Angles

// Rotates v by an angle in degrees, counter-clockwise.
inline Vec2 Rotate(Vec2 v, float degrees) {
  const float r = Angles::DegToRad(degrees);
  const float c = std::cos(r);
  const float s = std::sin(r);
  // Both components need the unrotated x and y, hence one expression. Turning (1, 0) by 90 degrees
  // has c near 0 and s near 1, which gives about (0, 1).
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}
