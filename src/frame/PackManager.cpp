// Pack archives: reading members by name or index, and building new packs from loose files.
#include "frame/PackManager.h"

#include <climits>
#include <cstring>
#include <new>
#include <unistd.h>
#include "SDL.h"

PackManager PackManager::I;

static const int kMaxEntries = 64;
static const int kNameBytes = 32;
static const long kEntryBytes = 44;

// The name field is 32 bytes and need not hold a NUL, so never read past it.
static bool NameMatches(const char (&field)[kNameBytes], const char* name)
{
    size_t length = 0;
    while (length < kNameBytes && field[length] != '\0')
        ++length;
    return std::strlen(name) == length && std::memcmp(field, name, length) == 0;
}

// Short reads are caught here because SDL_ReadLE32 reports none.
static bool ReadLE32(SDL_RWops* rw, uint32_t& value)
{
    Uint32 raw = 0;
    if (SDL_RWread(rw, &raw, 4, 1) != 1)
        return false;
    value = SDL_SwapLE32(raw);
    return true;
}

static bool WriteLE32(SDL_RWops* rw, uint32_t value)
{
    return SDL_WriteLE32(rw, value) == 1;
}

static bool ReadEntry(SDL_RWops* rw, PackFileInfo& entry)
{
    return SDL_RWread(rw, entry.szName, kNameBytes, 1) == 1 && ReadLE32(rw, entry.iSize) &&
           ReadLE32(rw, entry.iLocation) && ReadLE32(rw, entry.iReserved);
}

// Started outside its folder, the game shows a white window and runs on; one line on the first missing pack
// tells the player why, and no more, since every later pack is missing for the same reason.
static void ReportMissingPack(const char* path)
{
    static bool reported = false;
    if (reported || std::strncmp(path, "Data/", 5) != 0)
        return;
    reported = true;
    char folder[4096] = {};
    const char* where = getcwd(folder, sizeof(folder)) ? folder : "an unknown folder";
    std::fprintf(
        stderr,
        "pelmo: cannot open %s in %s: the game reads its packs from Data/ in the folder it is started in\n",
        path, where);
}

PackManager::PackManager() {}

PackManager::~PackManager()
{
    CleanUp();
}

void PackManager::CleanUp()
{
    if (fpPack)
        std::fclose(fpPack);
    fpPack = nullptr;
    delete[] pData;
    pData = nullptr;
    iFileAmount = 0;
    bOpen = false;
}

bool PackManager::OpenPackFile(const char* path)
{
    // No caller opens a second pack, but a stray one must not leak the first FILE.
    ClosePackFile();
    const size_t length = std::strlen(path);
    std::snprintf(szPath, sizeof(szPath), "%s", path);
    // A cut path would name another file, and shared FILEs are opened again on szPath.
    if (length >= sizeof(szPath))
        return false;
    fpPack = std::fopen(szPath, "rb");
    if (!fpPack) {
        ReportMissingPack(szPath);
        return false;
    }

    bool ok = std::fseek(fpPack, 0, SEEK_END) == 0;
    iPackLength = ok ? std::ftell(fpPack) : -1;
    ok = ok && iPackLength >= 0 && std::fseek(fpPack, 0, SEEK_SET) == 0;

    SDL_RWops* rw = ok ? SDL_RWFromFP(fpPack, 0) : nullptr;
    uint32_t count = 0;
    ok = rw && ReadLE32(rw, count);
    iFileAmount = static_cast<int32_t>(count);
    // More entries than the directory holds, or a directory cut short, is no pack at all.
    ok = ok && iFileAmount <= kMaxEntries;
    for (int i = 0; ok && i < iFileAmount; ++i)
        ok = ReadEntry(rw, files[i]);
    if (rw)
        SDL_RWclose(rw);
    if (!ok) {
        std::fclose(fpPack);
        fpPack = nullptr;
        iFileAmount = 0;
        return false;
    }
    bOpen = true;
    return true;
}

void PackManager::ClosePackFile()
{
    delete[] pData;
    pData = nullptr;
    if (fpPack)
        std::fclose(fpPack);
    fpPack = nullptr;
    bOpen = false;
}

// Index of the first entry with the name, without a word on failure; -1 when none.
static int FindEntry(const PackFileInfo* files, int amount, const char* name)
{
    if (!name)
        return -1;
    for (int i = 0; i < amount && i < kMaxEntries; ++i)
        if (NameMatches(files[i].szName, name))
            return i;
    return -1;
}

int PackManager::GetIndexByName(const char* name)
{
    const int index = FindEntry(files, iFileAmount, name);
    if (index < 0)
        std::printf("GetIndexByName could not find file\n");
    return index;
}

// File offset of an entry's first byte, or -1 when the pack is closed, the index is out of the directory,
// or the member runs past the end of the file.
static long MemberOffset(const PackManager& pack, int i)
{
    if (!pack.bOpen || i < 0 || i >= pack.iFileAmount || i >= kMaxEntries)
        return -1;
    const PackFileInfo& entry = pack.files[i];
    const long long start = 4 + kEntryBytes * pack.iFileAmount + static_cast<long long>(entry.iLocation);
    if (entry.iSize > static_cast<uint32_t>(INT_MAX) || start + entry.iSize > pack.iPackLength)
        return -1;
    return static_cast<long>(start);
}

int PackManager::GetSizeByIndex(int i)
{
    return MemberOffset(*this, i) < 0 ? -1 : static_cast<int>(files[i].iSize);
}

int PackManager::GetSizeByName(const char* name)
{
    if (!bOpen)
        return -1;
    return GetSizeByIndex(FindEntry(files, iFileAmount, name));
}

FILE* PackManager::GetFPByIndex(int i, bool shared)
{
    const long offset = MemberOffset(*this, i);
    if (offset < 0)
        return nullptr;
    FILE* fp = shared ? fpPack : std::fopen(szPath, "rb");
    if (!fp)
        return nullptr;
    std::fseek(fp, offset, SEEK_SET);
    return fp;
}

FILE* PackManager::GetFPByName(const char* name, bool shared)
{
    if (!bOpen)
        return nullptr;
    return GetFPByIndex(FindEntry(files, iFileAmount, name), shared);
}

char* PackManager::GetDataByIndex(int i)
{
    const long offset = MemberOffset(*this, i);
    if (offset < 0)
        return nullptr;
    delete[] pData;
    const size_t size = files[i].iSize;
    // new[] of 0 bytes still gives a distinct pointer, so an empty member is present, not absent.
    pData = new (std::nothrow) char[size];
    if (!pData)
        return nullptr;
    if (std::fseek(fpPack, offset, SEEK_SET) != 0 || std::fread(pData, 1, size, fpPack) != size) {
        delete[] pData;
        pData = nullptr;
    }
    return pData;
}

char* PackManager::GetDataByName(const char* name)
{
    if (!bOpen)
        return nullptr;
    return GetDataByIndex(FindEntry(files, iFileAmount, name));
}

const char* PackManager::GetNameByIndex(int i)
{
    if (i < 0 || i >= kMaxEntries)
        return nullptr;
    return files[i].szName;
}

int PackManager::GetFileAmount()
{
    return iFileAmount;
}

void PackManager::CreateNewPackFile()
{
    iFileAmount = 0;
}

// Size of a readable file, or -1 when it cannot be opened or measured.
static long long MeasureFile(const char* path)
{
    FILE* fp = std::fopen(path, "rb");
    if (!fp)
        return -1;
    long long size = -1;
    if (std::fseek(fp, 0, SEEK_END) == 0)
        size = std::ftell(fp);
    std::fclose(fp);
    return size;
}

bool PackManager::AddFile(const char* path)
{
    const int k = iFileAmount;
    if (k < 0 || k >= kMaxEntries)
        return false;
    const long long size = MeasureFile(path);
    if (size < 0 || size > INT_MAX)
        return false;
    unsigned long long location = 0;
    for (int i = 0; i < k; ++i)
        location += files[i].iSize;
    if (location + size > INT_MAX)
        return false;

    PackFileInfo& entry = files[k];
    entry.iSize = static_cast<uint32_t>(size);
    entry.iReserved = 0;
    entry.iLocation = static_cast<uint32_t>(location);
    char name[kNameBytes] = {};
    std::snprintf(name, sizeof(name), "%s", path);
    std::memcpy(entry.szName, name, kNameBytes);

    std::printf("\n----- Add File Info -----\n");
    std::printf("Index: %i\n", k);
    std::printf("File Name: %s\n", entry.szName);
    std::printf("File Size: %u\n", entry.iSize);
    std::printf("File Location: %u\n", entry.iLocation);
    ++iFileAmount;
    return true;
}

// Copies one member's source into the pack; false when it is gone or no longer of its recorded size.
static bool CopyMember(SDL_RWops* out, const PackFileInfo& entry)
{
    char name[kNameBytes + 1] = {};
    std::memcpy(name, entry.szName, kNameBytes);
    FILE* source = std::fopen(name, "rb");
    if (!source)
        return false;
    char* buffer = new (std::nothrow) char[entry.iSize];
    bool ok =
        buffer && std::fread(buffer, 1, entry.iSize, source) == entry.iSize && std::fgetc(source) == EOF;
    std::fclose(source);
    if (ok && entry.iSize > 0)
        ok = SDL_RWwrite(out, buffer, entry.iSize, 1) == 1;
    delete[] buffer;
    return ok;
}

bool PackManager::ProcessPackFile(const char* path)
{
    // The writer shares fpPack and the directory with the reader.
    if (bOpen || iFileAmount < 0 || iFileAmount > kMaxEntries)
        return false;
    fpPack = std::fopen(path, "wb");
    if (!fpPack)
        return false;
    SDL_RWops* out = SDL_RWFromFP(fpPack, 1);
    bool ok = out && WriteLE32(out, static_cast<uint32_t>(iFileAmount));
    for (int i = 0; ok && i < iFileAmount; ++i) {
        const PackFileInfo& entry = files[i];
        ok = SDL_RWwrite(out, entry.szName, kNameBytes, 1) == 1 && WriteLE32(out, entry.iSize) &&
             WriteLE32(out, entry.iLocation) && WriteLE32(out, entry.iReserved);
    }
    for (int i = 0; ok && i < iFileAmount; ++i)
        ok = CopyMember(out, files[i]);
    // Closing through SDL reports nothing, so a full disk must show here.
    ok = ok && std::fflush(fpPack) == 0 && !std::ferror(fpPack);
    if (out)
        SDL_RWclose(out);
    else
        std::fclose(fpPack);
    fpPack = nullptr;
    // A short pack would look whole to the reader, so none is left behind.
    if (!ok)
        std::remove(path);
    return ok;
}
