// Fuzzes the pack reader: open, then every lookup and every member read.
#include <cstdio>
#include <cstring>
#include "FuzzFiles.h"
#include "frame/PackManager.h"

// Stores the input as a pack file, opens it through the shared PackManager and, if that succeeds,
// tries the lookups by index and by the name found at that index, reading as many bytes as the
// pack itself claims for the member.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    EnterScratchDirectory();
    WriteScratchFile("fuzz.pak", data, size);
    PackManager* pack = PackManager::Instance();
    if (!pack->OpenPackFile("fuzz.pak"))
        return 0;
    char buffer[4096];
    const int amount = pack->GetFileAmount();
    // Runs from -1 to 64 whatever GetFileAmount returned, so indexes outside the directory are
    // tried too.
    for (int i = -1; i <= 64; ++i) {
        const char* name = pack->GetNameByIndex(i);
        // One byte longer than the 32 copied, so a name without a terminator still ends in zero.
        char copy[33] = {};
        if (name)
            std::memcpy(copy, name, 32);
        const int bySize = pack->GetSizeByName(copy);
        const int size = pack->GetSizeByIndex(i);
        if (FILE* fp = pack->GetFPByIndex(i, true)) {
            int left = size;
            while (left > 0) {
                const size_t got = std::fread(buffer, 1, left < 4096 ? left : 4096, fp);
                if (got == 0)
                    break;
                left -= static_cast<int>(got);
            }
        }
        if (FILE* own = pack->GetFPByIndex(i, false))
            std::fclose(own);
        if (char* bytes = pack->GetDataByIndex(i)) {
            volatile char sink = 0;
            for (int k = 0; k < size; ++k)
                sink = sink ^ bytes[k];
        }
        pack->GetDataByName(copy);
        (void)bySize;
        (void)amount;
    }
    pack->ClosePackFile();
    return 0;
}
