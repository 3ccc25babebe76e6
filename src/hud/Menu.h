// The main menu: four items, the level-select page, two picture pages and quitting.
#pragma once

// What GetState answers: nothing chosen yet, a start at level entry e (MENU_START_ENTRY + e), or quit.
enum MenuResult { MENU_NOTHING = 0, MENU_START_ENTRY = 1, MENU_QUIT = 5 };

// One rectangle of the menu picture, in 2D screen units.
struct MenuRect {
    int texture = 0; // index into Menua::texMenu
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;
    float uLeft = 0.0f;
    float vTop = 0.0f;
    float uRight = 0.0f;
    float vBottom = 0.0f;
};

class Menua {
  public:
    static Menua I;
    static Menua* Instance() { return &I; }

    Menua();
    ~Menua();
    Menua(const Menua&) = delete;
    Menua& operator=(const Menua&) = delete;

    void CleanUp();
    void LoadTextures();
    void ReleaseTextures();
    void Reset();
    void MoveUp();
    void MoveDown();
    void Enter();
    void Escape();
    void Update();
    int GetState(); // a MenuResult
    void SetCheckpointLevels(int levels);
    void Render();
    static void RenderQuad(float x, float y, float w, float h, float uLeft, float vTop, float uRight,
                           float vBottom, unsigned int colour);

    // The rectangles Render draws for the present page, cursor and slides, in drawing order; returns
    // their count (at most 11).
    int Layout(MenuRect out[11]) const;

    unsigned int texMenu[7] = {0, 0, 0, 0, 0, 0, 0}; // owned
    int iItem = 0;
    int iLevelEntry = 0;
    bool bKeyReleased = false;
    int iCommand = 0; // 0 none, 1 up, 2 down, 3 enter, 4 escape
    int iItemSlide[4] = {0, 0, 0, 0};
    int iLevelSlide[4] = {0, 0, 0, 0};
    int iPage = 0;             // 0 none, 1 level select, 2 and 3 picture pages
    int iState = MENU_NOTHING; // the MenuResult
    int iCheckpointLevels = 0; // highest selectable level entry, 0 to 3
};
