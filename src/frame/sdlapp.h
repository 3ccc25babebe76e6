// The reusable application frame: command line, SDL video, the OpenGL display, the event loop and the clock.
#pragma once

#include <cstdio>
#include "SDL.h"

class CSDLApplication {
  public:
    CSDLApplication(int argc, char** argv);
    CSDLApplication(const CSDLApplication&) = delete;
    CSDLApplication& operator=(const CSDLApplication&) = delete;

    // Virtual slots, in this order; the frame never looks at the results of slots 0 to 5.
    virtual int OneTimeSceneInit();
    virtual int InitDeviceObjects();
    virtual int RestoreDeviceObjects(bool lowRes);
    virtual int FrameMove();
    virtual int Render();
    virtual int InvalidateDeviceObjects();
    virtual int DeleteDeviceObjects();
    virtual int FinalCleanup();
    virtual void BeginNew();
    virtual bool DisableMusic();
    virtual bool ToggleFPS();
    virtual void Cheat(int);
    virtual bool Create();
    virtual int Run();
    virtual void handleEvent(const SDL_Event& event);

    void Initialize3DEnvironment();
    void Render3DEnvironment();

    // The pure steps of start-up and of the resize rule, kept apart so they can be checked without a display.
    struct CommandLine {
        bool bWindowed = false;
        int iWidth = 1024;
        int iHeight = 768;
        int iDepth = 0;
        int iSamples = 0;
        bool bLowRes = false;
        bool bHelp = false; // "-h" was met; nothing after it was examined
    };
    static CommandLine ParseCommandLine(int argc, char** argv);
    // Index of the listed mode nearest to width x height, the first of equals; -1 for an empty list.
    static int NearestMode(SDL_Rect** modes, int width, int height);
    // The fullscreen part of the usage text for SDL_ListModes' answer (NULL, (SDL_Rect**)-1 or a list).
    static void PrintFullscreenModes(SDL_Rect** modes, FILE* out);
    enum ResizeRule { RESIZE_VIEWPORT_ONLY, RESIZE_SET_MODE, RESIZE_SET_MODE_AND_RELOAD };
    static ResizeRule ResizeRuleFor(const char* driverName);

    SDL_Surface* m_pScreen = nullptr; // SDL's
    bool m_bWindowed = false;
    int m_iWidth = 1024;
    int m_iHeight = 768;
    int m_iDepth = 0;
    int m_iSamples = 0;
    const char* m_szCaption = "SDL/GL Application";
    bool m_bLowRes = false;
    float m_fTime = 0.0f;        // seconds
    float m_fElapsedTime = 0.0f; // seconds since the previous frame
    float m_fLastTime = 0.0f;    // seconds
};
