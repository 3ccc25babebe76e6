// The loaded level: the level file, tile lookup, the spawn-code scans and the layers drawn on the wheel.
#include "world/WorldMap.h"

#include <cmath>
#include <cstddef>
#include <cstring>
#include <new>
#include <GL/gl.h>
#include "frame/Log.h"
#include "frame/PackManager.h"
#include "frame/sdlgl.h"
#include "shared/Globals.h"
#include "shared/LevelFormat.h"
#include "shared/LittleEndian.h"

WorldMap WorldMap::I;

namespace {

// Width of the stand-in level loaded when the file cannot be used: the narrowest legal level.
constexpr int kFallbackWidth = 2;

// Zero-filled layers for a level w columns wide; on failure nothing is held and the answer is false.
bool AllocateLayers(int32_t* (&layers)[3], int32_t w)
{
    const LevelShape shape(static_cast<size_t>(w));
    for (int layer = 0; layer < 3; ++layer) {
        layers[layer] = new (std::nothrow) int32_t[shape.count[layer]]();
        if (layers[layer])
            continue;
        for (int32_t*& held : layers) {
            delete[] held;
            held = nullptr;
        }
        return false;
    }
    return true;
}

// Resume points of the scans: a column and a cell index counted from the top. They outlive levels.
struct ScanPoint {
    int column = 0;
    int cell = 0;
};
ScanPoint enemyScan;
ScanPoint emitterScan;

// Finds the next front-layer cell from the resume point on whose code matches; moves the resume point
// past it. Answers false and leaves the resume point alone when the layer holds no further match.
template <typename Match>
bool ScanFront(const int32_t* front, int width, ScanPoint& at, Match match, int& column, int& cell)
{
    if (!front)
        return false;
    for (int c = at.column; c < width; ++c) {
        for (int i = (c == at.column ? at.cell : 0); i < kLevelRows; ++i) {
            if (!match(front[kLevelRows * c + i]))
                continue;
            column = c;
            cell = i;
            at = (i == kLevelRows - 1) ? ScanPoint{c + 1, 0} : ScanPoint{c, i + 1};
            return true;
        }
    }
    return false;
}

} // namespace

WorldMap::WorldMap() = default;

WorldMap::~WorldMap()
{
    CleanUp();
}

bool WorldMap::LoadMap(const char* name)
{
    LOG("DEBUG: Loading map %s\n", name);
    // Layers left from an earlier level would leak; the game cleans up first, so this is only a guard.
    CleanUp();

    PackManager* pack = PackManager::Instance();
    pack->OpenPackFile("Data/Levels.pak");
    const int size = pack->GetSizeByName(name);
    const char* data = pack->GetDataByName(name);
    int32_t width = (data && size >= 4) ? static_cast<int32_t>(ReadLE32(data)) : 0;
    bool usable = data && IsLevelWidth(width) && size >= LevelFileSize(width);
    if (usable)
        usable = AllocateLayers(pLayer, width);
    if (usable) {
        const LevelShape shape(width);
        for (int layer = 0; layer < 3; ++layer)
            for (size_t n = 0; n < shape.count[layer]; ++n)
                pLayer[layer][n] = static_cast<int32_t>(ReadLE32(data + shape.offset[layer] + 4 * n));
    } else {
        // The callers go on with the scans, the geometry and the camera, so they get an empty level.
        LOG("DEBUG: ERROR! Map %s unusable, loading an empty map\n", name);
        width = kFallbackWidth;
        AllocateLayers(pLayer, width);
    }
    iWidth = width;
    pack->ClosePackFile();

    LOG("DEBUG: Setting up map: Map Width: %i\n", iWidth);
    LOG("DEBUG: Exiting Map Loading...\n");
    return usable;
}

void WorldMap::CleanUp()
{
    for (int32_t*& layer : pLayer) {
        delete[] layer;
        layer = nullptr;
    }
}

int WorldMap::GetTile(int column, int row)
{
    if (row > kLevelRows - 1)
        return 0;
    if (row < 0 || column < 0 || column >= iWidth || !pLayer[1])
        return -1;
    return pLayer[1][TileCell(column, row)];
}

void WorldMap::PollEnemy(bool restart, MAP_ENEMY& out)
{
    if (restart)
        enemyScan = ScanPoint{};
    out.type = -1;
    int c = 0;
    int i = 0;
    if (!ScanFront(pLayer[2], iWidth, enemyScan, IsObjectCode, c, i))
        return;
    int32_t& cell = pLayer[2][kLevelRows * c + i];
    const int k = cell;
    if (IsEnemyCode(k))
        LOG("Enemy Found (%i, %i)! %i\n", c, i, k);
    else if (IsCoinCode(k))
        LOG("Coin Found (%i, %i)! %i\n", c, i, k);
    else
        LOG("Sign Found (%i, %i)! %i\n", c, i, k);
    out.x = static_cast<float>(kTileUnits * c);
    out.y = static_cast<float>(kTileUnits * (kLevelRows - 1 - i));
    out.type = k;
    cell = 0;
}

void WorldMap::PollEnemyEmitter(bool restart, MAP_ENEMY_EMITTER& out)
{
    if (restart)
        emitterScan = ScanPoint{};
    out.type = -1;
    int c = 0;
    int i = 0;
    if (!ScanFront(pLayer[2], iWidth, emitterScan, IsEmitterCode, c, i))
        return;
    LOG("Emitter Found (%i, %i)! \n", c, i);
    out.x = static_cast<float>(kTileUnits * c);
    out.y = static_cast<float>(kTileUnits * (kLevelRows - 1 - i));
    out.type = pLayer[2][kLevelRows * c + i];
}

namespace {

// Vertices per cell and the texture-coordinate step of an 8 x 8 atlas.
constexpr int kCellVertices = 6;
constexpr float kAtlasCell = 0.125f;

// Model position of the edge of tile column `edge` at radius r, by the wheel law.
void WheelEdge(int edge, float radius, QuadVertex& v)
{
    // -theta in double (pi / 80 per column), then single precision for the trigonometry.
    const float angle = static_cast<float>(static_cast<double>(-edge) * 0.039269908169872414);
    v.x = -sinf(angle) * radius;
    v.y = -cosf(angle) * radius;
    v.z = -10.0f;
}

// Six vertices of one cell between two column edges and two radii; an empty cell stays all zero.
void BuildCell(QuadVertex* out, int32_t code, int leftEdge, int rightEdge, float inner, float outer,
               float inset)
{
    for (int n = 0; n < kCellVertices; ++n)
        out[n] = QuadVertex{};
    if (code < 1)
        return;
    const float u0 = static_cast<float>(code % 8) * kAtlasCell;
    const float v0 = static_cast<float>(code / 8) * kAtlasCell;
    const float uL = u0 + inset;
    const float uR = u0 + kAtlasCell - inset;
    const float vTop = v0 + inset;
    const float vBottom = v0 + kAtlasCell - inset;
    struct Corner {
        bool right;
        bool outerEdge;
    };
    static const Corner corners[kCellVertices] = {
        {false, false}, {false, true}, {true, true}, {false, false}, {true, false}, {true, true},
    };
    for (int n = 0; n < kCellVertices; ++n) {
        QuadVertex& v = out[n];
        WheelEdge(corners[n].right ? rightEdge : leftEdge, corners[n].outerEdge ? outer : inner, v);
        v.u = corners[n].right ? uR : uL;
        v.v = corners[n].outerEdge ? vTop : vBottom;
        v.colour = 0xFFFFFFFFu;
    }
}

// Background cells are two tile columns wide and two rows high; within a column from the bottom up.
void BuildBackground(QuadVertex* out, const int32_t* layer, int width, float inset)
{
    for (int b = 0; b < width / 2; ++b)
        for (int s = 0; s < kBackgroundRows; ++s)
            BuildCell(out + kCellVertices * (kBackgroundRows * b + s), layer[BackgroundCell(b, s)], 2 * b,
                      2 * b + 2, 740.0f + 64.0f * s, 804.0f + 64.0f * s, inset);
}

void BuildTiles(QuadVertex* out, const int32_t* layer, int width, float inset)
{
    for (int c = 0; c < width; ++c)
        for (int r = 0; r < kLevelRows; ++r)
            BuildCell(out + kCellVertices * (kLevelRows * c + r), layer[TileCell(c, r)], c, c + 1,
                      740.0f + 32.0f * r, 772.0f + 32.0f * r, inset);
}

size_t LayerVertexCount(int layer, int width)
{
    const size_t w = width > 0 ? static_cast<size_t>(width) : 0;
    return layer == 0 ? 18 * w : 72 * w;
}

const char* const kAtlasNames[3] = {"tiles_0_0.tga", "tiles_0_1.tga", "tiles_0_2.tga"};
const char* const kNightBackground = "tiles_1_0.tga";

} // namespace

void WorldMap::Setup3DStuff(bool night)
{
    const float inset = bLowRes ? 0.003f + 0.0008f : 0.0015f;
    const int texSize = bLowRes ? 256 : 0;

    PackManager* pack = PackManager::Instance();
    pack->OpenPackFile("Data/Data3.pak");
    for (int layer = 0; layer < 3; ++layer) {
        const char* name = (layer == 0 && night) ? kNightBackground : kAtlasNames[layer];
        texLayer[layer] = loadTextureFromPack(name, texSize);
    }
    pack->ClosePackFile();
    if (texLayer[0])
        LOG("DEBUG: Loading Texture1 ok\n");
    if (texLayer[1])
        LOG("DEBUG: Loading Texture2 ok\n");
    if (texLayer[2])
        LOG("DEBUG: Loading Texture3 ok\n");
    LOG("DEBUG: Level Textures loaded!\n");

    const size_t scratch = LayerVertexCount(1, iWidth);
    pBuildBuffer = new (std::nothrow) QuadVertex[scratch];
    for (int layer = 0; layer < 3; ++layer) {
        // Without a level or a scratch array there is nothing to build; the layer stays without a buffer.
        if (!pBuildBuffer || !pLayer[layer])
            continue;
        if (layer == 0)
            BuildBackground(pBuildBuffer, pLayer[0], iWidth, inset);
        else
            BuildTiles(pBuildBuffer, pLayer[layer], iWidth, inset);
        const size_t count = LayerVertexCount(layer, iWidth);
        pVertexBuffer[layer] = new (std::nothrow) QuadVertex[count];
        if (!pVertexBuffer[layer]) {
            LOG("DEBUG: Setting up map: ERROR Creating Vertex Buffer nr. %i\n", layer);
            continue;
        }
        memcpy(pVertexBuffer[layer], pBuildBuffer, count * sizeof(QuadVertex));
    }
    delete[] pBuildBuffer;
    pBuildBuffer = nullptr;
}

void WorldMap::Release3DStuff()
{
    for (int layer = 0; layer < 3; ++layer) {
        releaseTexture(texLayer[layer]);
        delete[] pVertexBuffer[layer];
        pVertexBuffer[layer] = nullptr;
    }
}

WorldMap::DrawRange WorldMap::DrawWindow(float camX, int layer) const
{
    // The window starts a fixed distance left of the screen: 100 units for the background, 200 for tiles.
    const bool background = (layer == 0);
    const int64_t columns = background ? TruncToInt(100.0f - camX) / 64 : TruncToInt(200.0f - camX) / 32;
    const int64_t first = (background ? 36 : 72) * columns;
    const int64_t window = background ? 660 : 1800;
    const int64_t total = static_cast<int64_t>(LayerVertexCount(layer, iWidth));
    const int64_t begin = first > 0 ? first : 0;
    const int64_t end = first + window < total ? first + window : total;
    if (end <= begin)
        return DrawRange{0, 0};
    return DrawRange{static_cast<int>(begin), static_cast<int>(end - begin)};
}

int WorldMap::RenderWorld(float camX, int layer)
{
    if (layer < 0 || layer > 2)
        return 1;
    const QuadVertex* buffer = pVertexBuffer[layer];
    glColor4ub(255, 255, 255, 255);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    if (buffer) {
        glVertexPointer(3, GL_FLOAT, sizeof(QuadVertex), &buffer->x);
        glTexCoordPointer(2, GL_FLOAT, sizeof(QuadVertex), &buffer->u);
    }
    glBindTexture(GL_TEXTURE_2D, texLayer[layer]);
    glEnable(GL_TEXTURE_2D);

    if (layer == 0) {
        // The camera's wheel angle less 0.7 radians puts world x + camX of about 570 at the top.
        const float degrees = static_cast<float>((static_cast<double>(camX) * 0.001227184630308513 - 0.7) *
                                                 180.0 / 3.141592653589793);
        glMatrixMode(GL_MODELVIEW);
        glTranslatef(320.0f, 1220.0f, 0.0f);
        glRotatef(degrees, 0.0f, 0.0f, 1.0f);
        // A wider window than the screen, so that the background ring looks farther away.
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-130, 760, 580, -300, 1, 100);
    } else if (layer == 1) {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, 640, 480, 0, 1, 100);
    }

    const DrawRange range = DrawWindow(camX, layer);
    if (buffer && range.count > 0)
        glDrawArrays(GL_TRIANGLES, range.first, range.count);

    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    return 1;
}
