// Perspective and viewing matrices multiplied onto the current OpenGL matrix, as GLU would build them.
#include "frame/GLUMatrix.h"

#include <cmath>
#include <GL/gl.h>

float fast_reciprocal_sqrt(float x)
{
    return static_cast<float>(1.0 / std::sqrt(static_cast<double>(x)));
}

void qov_GLUPerspective(float fovy, float aspect, float zNear, float zFar)
{
    // 0.008726646 is pi / 360: degrees to radians, halved.
    const float top =
        static_cast<float>(static_cast<double>(zNear) * std::tan(static_cast<double>(fovy) * 0.008726646));
    const float bottom = -top;
    const float left = bottom * aspect;
    const float right = top * aspect;
    glFrustum(left, right, bottom, top, zNear, zFar);
}

struct Vec3 {
    float x, y, z;
};

static Vec3 Cross(const Vec3& a, const Vec3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

static Vec3 Normalised(const Vec3& v)
{
    const float scale = fast_reciprocal_sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return {v.x * scale, v.y * scale, v.z * scale};
}

void qov_GLULookAt(float eyeX, float eyeY, float eyeZ, float centerX, float centerY, float centerZ, float upX,
                   float upY, float upZ)
{
    const Vec3 z = Normalised({eyeX - centerX, eyeY - centerY, eyeZ - centerZ});
    const Vec3 side = Cross({upX, upY, upZ}, z);
    // y comes from the unnormalised side vector, as GLU does it.
    const Vec3 y = Normalised(Cross(z, side));
    const Vec3 x = Normalised(side);
    const GLfloat m[16] = {x.x, y.x, z.x, 0, x.y, y.y, z.y, 0, x.z, y.z, z.z, 0, 0, 0, 0, 1};
    glMultMatrixf(m);
    glTranslatef(-eyeX, -eyeY, -eyeZ);
}
