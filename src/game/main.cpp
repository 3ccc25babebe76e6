// Entry point of the game executable: for now a bare frame that opens the display and runs until closed.
#include <GL/gl.h>

#include "frame/sdlapp.h"

class CInterimApplication : public CSDLApplication {
public:
    CInterimApplication(int argc, char** argv) : CSDLApplication(argc, argv) { m_szCaption = "Pelmo Adventures"; }

    int Render() override
    {
        glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        return 1;
    }
};

int main(int argc, char** argv)
{
    CInterimApplication app(argc, argv);
    if (!app.Create())
        return 1;
    return app.Run();
}
