#pragma once
// Small vector, quaternion and matrix types for scene transforms.
#include <array>
#include <cmath>
#include <cstring>

namespace bw {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDegToRad = kPi / 180.0f;
constexpr float kRadToDeg = 180.0f / kPi;

struct Vec2 {
    float x = 0, y = 0;
    friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend bool operator==(Vec2 a, Vec2 b) = default;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vec3 operator-(Vec3 a) { return {-a.x, -a.y, -a.z}; }
    friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend Vec3 operator*(float s, Vec3 a) { return a * s; }
    friend bool operator==(Vec3 a, Vec3 b) = default;
    Vec3& operator+=(Vec3 b) { return *this = *this + b; }
};

inline Vec3 scale(Vec3 a, Vec3 b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}
inline float dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline Vec3 cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float length(Vec3 a) {
    return std::sqrt(dot(a, a));
}
inline float distance(Vec3 a, Vec3 b) {
    return length(a - b);
}
inline Vec3 lerp(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * t;
}

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(Color, Color) = default;
};

struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
    friend Quat operator*(Quat a, Quat b) {
        return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
                a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
                a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
                a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
    }
    Quat conjugate() const { return {-x, -y, -z, w}; }
    Vec3 rotate(Vec3 v) const;
    // Euler angles in degrees, applied z first, then x, then y.
    static Quat fromEuler(Vec3 degrees);
    Vec3 toEuler() const;  // each angle in [0, 360)
};

// Four floats in one register, each lane its own IEEE operation (no lane sees another): the
// same floats as the scalar code, on every target (scalar where there are no vector registers).
using Float4 = float __attribute__((vector_size(16)));

// Column-major affine 4x4 matrix, its columns aligned to be read four floats at once.
struct alignas(16) Mat4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }
    static Mat4 trs(Vec3 t, Quat r, Vec3 s);
    friend Mat4 operator*(const Mat4& a, const Mat4& b);
    Vec3 transformPoint(Vec3 p) const {
        // Four rows at once, each summed in the order of the three-row form, m(r,0) * x +
        // m(r,1) * y + m(r,2) * z + m(r,3) (the fourth row is thrown away).
        Float4 out = column4(0) * p.x + column4(1) * p.y + column4(2) * p.z + column4(3);
        return {out[0], out[1], out[2]};
    }
    Float4 column4(int c) const {
        Float4 v;
        std::memcpy(&v, __builtin_assume_aligned(&m[static_cast<size_t>(c) * 4], 16), sizeof v);
        return v;
    }
    Vec3 transformVector(Vec3 v) const;
    Vec3 column(int c) const { return {at(0, c), at(1, c), at(2, c)}; }
    void setColumn(int c, Vec3 v) {
        at(0, c) = v.x;
        at(1, c) = v.y;
        at(2, c) = v.z;
    }
    // Inverse of an affine matrix; false when the linear part is singular.
    bool inverse(Mat4& out) const;
};

// Angle in [0, 360).
float normalizeAngle(float degrees);

}  // namespace bw
