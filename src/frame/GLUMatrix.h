// Perspective and viewing matrices on the current OpenGL matrix, without a GLU library.
#pragma once

float fast_reciprocal_sqrt(float x);
void qov_GLUPerspective(float fovy, float aspect, float zNear, float zFar);
void qov_GLULookAt(float eyeX, float eyeY, float eyeZ, float centerX, float centerY, float centerZ, float upX,
                   float upY, float upZ);
