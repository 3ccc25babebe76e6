// The reusable application frame: command line, SDL video, the OpenGL display, the event loop and the clock.
#pragma once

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

    SDL_Surface* m_pScreen = nullptr;  // SDL's
    bool m_bWindowed = false;
    int m_iWidth = 1024;
    int m_iHeight = 768;
    int m_iDepth = 0;
    int m_iSamples = 0;
    const char* m_szCaption = "SDL/GL Application";
    bool m_bLowRes = false;
    float m_fTime = 0.0f;         // seconds
    float m_fElapsedTime = 0.0f;  // seconds since the previous frame
    float m_fLastTime = 0.0f;     // seconds
};
