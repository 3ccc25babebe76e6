// The matrix functions against the values GLU would give and against OpenGL's own matrix stack.
#include "FrameTestUtil.h"

#include <cmath>
#include <GL/gl.h>

#include "frame/GLUMatrix.h"

namespace {

using Matrix = std::vector<float>; // column-major, as OpenGL holds it

// Takes the name of the matrix to read, such as GL_PROJECTION_MATRIX, not the mode GL_PROJECTION,
// and needs a current context.
Matrix Current(GLenum which)
{
    Matrix m(16);
    glGetFloatv(which, m.data());
    return m;
}

// The assertion ends only this helper, not the calling test, and guards the reads from got. The
// caller must give 16 values in want.
void ExpectNear(const Matrix& got, const Matrix& want, float tolerance = 1e-5f)
{
    ASSERT_EQ(got.size(), 16u);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(got[i], want[i], tolerance)
            << "element " << i << " (column " << i / 4 << ", row " << i % 4 << ")";
}

// The matrix applied to a point, in homogeneous coordinates.
std::vector<float> Apply(const Matrix& m, float x, float y, float z)
{
    std::vector<float> out(4);
    // Column c, row r is element 4c + r. The point has w = 1, so the last column, elements 12 to
    // 15, is added unscaled.
    for (int row = 0; row < 4; ++row)
        out[row] = m[row] * x + m[4 + row] * y + m[8 + row] * z + m[12 + row];
    return out;
}

TEST(FastReciprocalSqrt, ExactAndEdgeValues)
{
    EXPECT_EQ(fast_reciprocal_sqrt(4.0f), 0.5f);
    EXPECT_EQ(fast_reciprocal_sqrt(0.25f), 2.0f);
    EXPECT_EQ(fast_reciprocal_sqrt(1.0f), 1.0f);
    EXPECT_FLOAT_EQ(fast_reciprocal_sqrt(2.0f), 0.70710678f);
    EXPECT_EQ(fast_reciprocal_sqrt(0.0f), INFINITY);
    // A NaN is unequal even to itself, so it needs isnan rather than a comparison.
    EXPECT_TRUE(std::isnan(fast_reciprocal_sqrt(-1.0f)));
    // Worked in double: the float result is the rounding of the exact quotient.
    EXPECT_EQ(fast_reciprocal_sqrt(3.0f), static_cast<float>(1.0 / std::sqrt(3.0)));
}

using Matrices = GLContextTest;

TEST_F(Matrices, PerspectiveIsTheFrustumOfItsFieldOfView)
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    qov_GLUPerspective(45.0f, 4.0f / 3.0f, 1.0f, 100.0f);
    const Matrix got = Current(GL_PROJECTION_MATRIX);

    glLoadIdentity();
    // The top is near * tan(45 / 2 degrees) = 0.414214, and the right side is that times the
    // aspect 4/3, 0.552285.
    glFrustum(-0.552285, 0.552285, -0.414214, 0.414214, 1.0, 100.0);
    ExpectNear(got, Current(GL_PROJECTION_MATRIX));

    // gluPerspective's closed form: cot(fovy / 2) / aspect, cot(fovy / 2), -(f + n) / (f - n), -1, -2fn / (f
    // - n).
    const float cot = 1.0f / std::tan(22.5f * static_cast<float>(M_PI) / 180.0f);
    ExpectNear(got,
               {cot * 0.75f, 0, 0, 0, 0, cot, 0, 0, 0, 0, -101.0f / 99.0f, -1, 0, 0, -200.0f / 99.0f, 0});
}

// A function that loaded its matrix instead of multiplying would lose the scale by 2 and 3. Here
// tan(45 degrees) is 1, so the top is 0.5 * 1 = 0.5 and the right side 0.5 * 2 = 1.
TEST_F(Matrices, PerspectiveMultipliesTheCurrentMatrix)
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glScalef(2.0f, 3.0f, 1.0f);
    qov_GLUPerspective(90.0f, 2.0f, 0.5f, 10.0f);
    const Matrix got = Current(GL_PROJECTION_MATRIX);
    glLoadIdentity();
    glScalef(2.0f, 3.0f, 1.0f);
    glFrustum(-1.0, 1.0, -0.5, 0.5, 0.5, 10.0);
    ExpectNear(got, Current(GL_PROJECTION_MATRIX));
}

// Looking along plus z turns x and z around and keeps y. The shift of -5 is applied after the
// turn: the eye's z of -5 becomes 5, and 5 - 5 = 0.
TEST_F(Matrices, LookAtFromBehindIsAHalfTurnThenTheEyeShift)
{
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    qov_GLULookAt(0, 0, -5, 0, 0, 0, 0, 1, 0);
    ExpectNear(Current(GL_MODELVIEW_MATRIX), {-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 0, 0, -5, 1});
}

TEST_F(Matrices, LookAtPutsTheEyeAtTheOriginLookingDownMinusZ)
{
    struct View {
        float eye[3], center[3], up[3];
    };
    // The second and fourth up vectors are not at right angles to the view direction and the third
    // has length 3, so the function has to straighten and normalise them itself.
    const View views[] = {
        {{1, 2, 3}, {4, 6, 3}, {0, 0, 1}},
        {{-3, 10, 7}, {0, 0, 0}, {0, 1, 0}},
        {{0, 50, 500}, {0, 50, 0}, {0, 3, 0}},
        {{2, -1, 0.5f}, {-6, 4, 9}, {1, 1, 0}},
    };
    for (const View& v : views) {
        SCOPED_TRACE(testing::Message() << v.eye[0] << "," << v.eye[1] << "," << v.eye[2]);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        qov_GLULookAt(v.eye[0], v.eye[1], v.eye[2], v.center[0], v.center[1], v.center[2], v.up[0], v.up[1],
                      v.up[2]);
        const Matrix m = Current(GL_MODELVIEW_MATRIX);
        const float dx = v.center[0] - v.eye[0], dy = v.center[1] - v.eye[1], dz = v.center[2] - v.eye[2];
        const float distance = std::sqrt(dx * dx + dy * dy + dz * dz);
        // Rounding errors grow with the size of the coordinates, so the tolerance follows the
        // distance: 0.0005 for the first view at distance 5, 0.05 for the third at 500.
        const float tolerance = 1e-4f * distance;

        const std::vector<float> eye = Apply(m, v.eye[0], v.eye[1], v.eye[2]);
        EXPECT_NEAR(eye[0], 0, tolerance);
        EXPECT_NEAR(eye[1], 0, tolerance);
        EXPECT_NEAR(eye[2], 0, tolerance);
        const std::vector<float> center = Apply(m, v.center[0], v.center[1], v.center[2]);
        EXPECT_NEAR(center[0], 0, tolerance);
        EXPECT_NEAR(center[1], 0, tolerance);
        EXPECT_NEAR(center[2], -distance, tolerance);
        // The up direction lands in the upper half of the y-z plane.
        const std::vector<float> up = Apply(m, v.eye[0] + v.up[0], v.eye[1] + v.up[1], v.eye[2] + v.up[2]);
        // Since the eye maps to the origin, the image of eye + up is the turned up vector alone.
        // Its y is only required to be positive, because a slanted up vector also keeps a z part.
        EXPECT_NEAR(up[0], 0, tolerance);
        EXPECT_GT(up[1], 0);
        // A rotation: the first three columns have unit length.
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(m[4 * c] * m[4 * c] + m[4 * c + 1] * m[4 * c + 1] + m[4 * c + 2] * m[4 * c + 2], 1,
                        1e-5f);
    }
}

// The translation stands on the left, so it adds to the last column after the turn: (0, 0, -5) +
// (1, 2, 3) = (1, 2, -2).
TEST_F(Matrices, LookAtMultipliesTheCurrentMatrix)
{
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(1, 2, 3);
    qov_GLULookAt(0, 0, -5, 0, 0, 0, 0, 1, 0);
    // T(1, 2, 3) times the half turn and its shift.
    ExpectNear(Current(GL_MODELVIEW_MATRIX), {-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 1, 2, -2, 1});
}

// Eye and center coincide, so the view direction has length 0 and cannot be normalised. One NaN
// among the 16 elements is enough, as the test does not fix which ones are affected.
TEST_F(Matrices, DegenerateViewGivesNonNumbers)
{
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    qov_GLULookAt(1, 1, 1, 1, 1, 1, 0, 1, 0);
    bool anyNaN = false;
    for (float f : Current(GL_MODELVIEW_MATRIX))
        anyNaN = anyNaN || std::isnan(f);
    EXPECT_TRUE(anyNaN);
}

} // namespace
