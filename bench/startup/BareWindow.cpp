// The least an SDL 1.2 OpenGL program does before its first frame: the yardstick of the start-up benchmark.
// A 1024 x 768 window captioned "Bare Window", cleared white and swapped until it is closed.
#include <GL/gl.h>
#include "SDL.h"

int main(int, char**)
{
    if (SDL_Init(SDL_INIT_VIDEO) < 0)
        return 1;
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_WM_SetCaption("Bare Window", "Bare Window");
    if (!SDL_SetVideoMode(1024, 768, 0, SDL_OPENGL | SDL_RESIZABLE)) {
        SDL_Quit();
        return 1;
    }
    bool bRunning = true;
    while (bRunning) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_QUIT)
                bRunning = false;
        }
        glClearColor(1, 1, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        SDL_GL_SwapBuffers();
        SDL_Delay(1);
    }
    SDL_Quit();
    return 0;
}
