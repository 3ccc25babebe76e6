// Pack archives: a little-endian directory of up to 64 named members followed by their bytes.
#pragma once

#include <cstdio>
#include <cstdint>

struct PackFileInfo {
    char szName[32];
    uint32_t iSize;
    uint32_t iLocation; // from the start of the data area
    uint32_t iReserved;
};

class PackManager {
  public:
    static PackManager I;
    static PackManager* Instance() { return &I; }

    PackManager();
    ~PackManager();
    PackManager(const PackManager&) = delete;
    PackManager& operator=(const PackManager&) = delete;

    bool OpenPackFile(const char* path);
    void ClosePackFile();
    void CleanUp();

    // shared true: the pack's own FILE, positioned at the member; shared false: a new FILE the caller closes.
    FILE* GetFPByName(const char* name, bool shared);
    FILE* GetFPByIndex(int i, bool shared);
    int GetSizeByName(const char* name);
    int GetSizeByIndex(int i);
    // The buffer stays the manager's until the next GetData call or ClosePackFile.
    char* GetDataByName(const char* name);
    char* GetDataByIndex(int i);
    int GetIndexByName(const char* name);
    // The raw 32-byte field (a pack read from disk may hold no NUL in it); NULL outside the 64 entries.
    const char* GetNameByIndex(int i);
    int GetFileAmount();

    void CreateNewPackFile();
    bool AddFile(const char* path);
    bool ProcessPackFile(const char* path);

    FILE* fpPack = nullptr; // owned; the output file while ProcessPackFile writes
    PackFileInfo files[64] = {};
    char szPath[128] = {};
    char* pData = nullptr; // owned, new[]
    int iFileAmount = 0;
    bool bOpen = false;
    long iPackLength = 0; // bytes in the open pack; members reaching past it are absent
};
