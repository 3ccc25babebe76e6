// Fuzzes the stored-data loader: whatever "Data.qsv" holds, the level set stays within 0 to 3.
#include <cstdlib>
#include "FuzzFiles.h"
#include "game/Brumfeld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    EnterScratchDirectory();
    WriteScratchFile("Data.qsv", data, size);
    iHiScore = 0;
    iCheckPoint = 0;
    LoadStoredData();
    if (iCheckPoint < 0 || iCheckPoint > 3)
        abort();
    return 0;
}
