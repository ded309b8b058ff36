/*
 * Does the rotation and affine matrix arithmetic for scene transforms. Euler angles in degrees
 * become unit quaternions, trs folds a quaternion with a translation and a scale into one matrix,
 * and products and inverses of such matrices combine or undo transforms. Angles that come back out
 * as degrees pass through normalizeAngle, so equal turns read alike.
 */
#include "platform/math.h"

#include "platform/trig.h"

namespace bw {

float normalizeAngle(float degrees) {
    if (degrees >= 0.0f && degrees < 360.0f - 1e-4f) return degrees;  // the usual case
    float a = std::fmod(degrees, 360.0f);
    if (a < 0) a += 360.0f;
    // A tiny negative angle plus 360 can round to exactly 360, which is outside the range. An
    // ordinary one needs no second step: -90 becomes 270.
    if (a >= 360.0f) a -= 360.0f;
    // Rounding noise right below a full turn reads as 0, as a person would expect.
    if (360.0f - a < 1e-4f) a = 0.0f;
    return a;
}

// Expands q * v * conjugate(q) into two cross products, which holds only for a unit quaternion.
Vec3 Quat::rotate(Vec3 v) const {
    Vec3 q{x, y, z};
    Vec3 t = 2.0f * cross(q, v);
    return v + w * t + cross(q, t);
}

Quat Quat::fromEuler(Vec3 d) {
    // Most of the game turns about z only.
    if (d.x == 0.0f && d.y == 0.0f) {
        if (d.z == 0.0f) return {};
        float h = d.z * kDegToRad * 0.5f;
        return {0, 0, trig::sin(h), trig::cos(h)};
    }
    auto axis = [](float deg, Vec3 a) {
        float h = deg * kDegToRad * 0.5f;
        float s = trig::sin(h);
        return Quat{a.x * s, a.y * s, a.z * s, trig::cos(h)};
    };
    Quat qx = axis(d.x, {1, 0, 0});
    Quat qy = axis(d.y, {0, 1, 0});
    Quat qz = axis(d.z, {0, 0, 1});
    return qy * qx * qz;
}

Vec3 Quat::toEuler() const {
    // A turn about z alone has its half angle in z and w: 90 degrees stores about 0.7071 in both,
    // atan2 gives 45, and doubling restores 90.
    if (x == 0.0f && y == 0.0f) return {0, 0, normalizeAngle(2.0f * trig::atan2(z, w) * kRadToDeg)};
    // Inverse of fromEuler's y * x * z order.
    float sinX = 2.0f * (w * x - y * z);
    // Rounding can push the sine slightly past 1 or -1, where asin has no value.
    sinX = std::fmax(-1.0f, std::fmin(1.0f, sinX));
    float ex, ey, ez;
    // With x at 90 or -90 degrees, y and z turn about the same axis and can't be told apart. For x
    // = 90, y = 30, z = 10 the result is y = 20, z = 0, the same rotation.
    if (std::fabs(sinX) > 0.99999f) {
        ex = std::copysign(kPi / 2, sinX);
        // Gimbal lock: fold the whole turn into y.
        ey = 2.0f * trig::atan2(y, w);
        ez = 0.0f;
    } else {
        ex = trig::asin(sinX);
        ey = trig::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y));
        ez = trig::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z));
    }
    return {normalizeAngle(ex * kRadToDeg), normalizeAngle(ey * kRadToDeg),
            normalizeAngle(ez * kRadToDeg)};
}

// Scale applies first, then rotation, then translation.
Mat4 Mat4::trs(Vec3 t, Quat r, Vec3 s) {
    // The rotation matrix of a unit quaternion, its columns scaled.
    float xx = r.x * r.x, yy = r.y * r.y, zz = r.z * r.z;
    float xy = r.x * r.y, xz = r.x * r.z, yz = r.y * r.z;
    float wx = r.w * r.x, wy = r.w * r.y, wz = r.w * r.z;
    Mat4 out;
    out.setColumn(0, Vec3{1 - 2 * (yy + zz), 2 * (xy + wz), 2 * (xz - wy)} * s.x);
    out.setColumn(1, Vec3{2 * (xy - wz), 1 - 2 * (xx + zz), 2 * (yz + wx)} * s.y);
    out.setColumn(2, Vec3{2 * (xz + wy), 2 * (yz - wx), 1 - 2 * (xx + yy)} * s.z);
    out.setColumn(3, t);
    return out;
}

Mat4 operator*(const Mat4& a, const Mat4& b) {
    Mat4 out;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            float v = 0;
            for (int k = 0; k < 4; ++k) v += a.at(r, k) * b.at(k, c);
            out.at(r, c) = v;
        }
    return out;
}

Vec3 Mat4::transformVector(Vec3 v) const {
    return {at(0, 0) * v.x + at(0, 1) * v.y + at(0, 2) * v.z,
            at(1, 0) * v.x + at(1, 1) * v.y + at(1, 2) * v.z,
            at(2, 0) * v.x + at(2, 1) * v.y + at(2, 2) * v.z};
}

// Leaves out untouched on failure. Pass a different matrix as out: it is reset before this one's
// translation is read.
bool Mat4::inverse(Mat4& out) const {
    Vec3 c0 = column(0), c1 = column(1), c2 = column(2);
    Vec3 r0 = cross(c1, c2), r1 = cross(c2, c0), r2 = cross(c0, c1);
    float det = dot(c0, r0);
    // The test is on the determinant, so a zero scale on one axis fails, and so does a uniform
    // scale of 0.00005 (determinant 1.25e-13).
    if (std::fabs(det) < 1e-12f) return false;
    float inv = 1.0f / det;
    out = Mat4{};
    // Rows of the inverse linear part are the cross products over the determinant.
    for (int c = 0; c < 3; ++c) {
        out.at(0, c) = r0[c] * inv;
        out.at(1, c) = r1[c] * inv;
        out.at(2, c) = r2[c] * inv;
    }
    Vec3 t = column(3);
    // Undoing p' = L * p + t gives p = inv(L) * p' - inv(L) * t, so the translation goes through
    // the finished linear part.
    Vec3 it = out.transformVector(t);
    out.setColumn(3, -it);
    return true;
}

}  // namespace bw
