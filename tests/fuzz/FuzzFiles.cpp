// Scratch files for the fuzz targets.
#include "FuzzFiles.h"

#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#include "support/FileBytes.h"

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

void WriteSingleMemberPack(const char* packPath, const char* member, const uint8_t* data, size_t size)
{
    const Bytes pack = PackOf({{member, Bytes(data, data + size)}});
    WriteScratchFile(packPath, pack.data(), pack.size());
}
