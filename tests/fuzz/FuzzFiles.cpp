// Scratch files for the fuzz targets.
#include "FuzzFiles.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

void EnterScratchDirectory()
{
    static bool entered = false;
    if (entered)
        return;
    // Below the directory the fuzzer was started in, so that a run leaves nothing elsewhere.
    char pattern[] = "scratch_XXXXXX";
    if (!mkdtemp(pattern) || chdir(pattern) != 0 || mkdir("Data", 0700) != 0)
        abort();
    entered = true;
}

void WriteScratchFile(const char* path, const uint8_t* data, size_t size)
{
    // Rewritten in place and cut to length: truncating a file to nothing makes ext4 write it out at close,
    // which cost more than the run itself.
    FILE* fp = fopen(path, "r+b");
    if (!fp)
        fp = fopen(path, "wb");
    if (!fp)
        abort();
    if (size > 0 && fwrite(data, 1, size, fp) != size)
        abort();
    if (fflush(fp) != 0 || ftruncate(fileno(fp), static_cast<off_t>(size)) != 0)
        abort();
    fclose(fp);
}

static void PutLE32(std::string& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void WriteSingleMemberPack(const char* packPath, const char* member, const uint8_t* data, size_t size)
{
    std::string pack;
    PutLE32(pack, 1);
    char name[32] = {};
    std::strncpy(name, member, sizeof(name) - 1);
    pack.append(name, sizeof(name));
    PutLE32(pack, static_cast<uint32_t>(size));
    PutLE32(pack, 0);
    PutLE32(pack, 0);
    pack.append(reinterpret_cast<const char*>(data), size);
    WriteScratchFile(packPath, reinterpret_cast<const uint8_t*>(pack.data()), pack.size());
}
