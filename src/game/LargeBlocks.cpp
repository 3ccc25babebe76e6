// The allocator's rule for large blocks, set once before the game allocates them.
#include "game/LargeBlocks.h"

#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

namespace {
const int LARGE_BLOCK_BYTES = 128 * 1024; // glibc's own starting bound
}

// glibc maps large blocks apart, but raises the bound to the size of every mapped block freed. Start-up
// frees decoded pictures of up to 1 MiB, and from then on the GL driver's buffers of 512 KiB and 1 MiB
// came from the main heap: in the menu its vertex buffer is replaced every few seconds, each new one needs
// a little more than the hole the last left, and the heap grew for minutes around holes. A fixed bound
// keeps those buffers out of the heap.
void KeepLargeBlocksApart()
{
#if defined(M_MMAP_THRESHOLD)
    mallopt(M_MMAP_THRESHOLD, LARGE_BLOCK_BYTES);
#endif
}
