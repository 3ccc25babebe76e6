// The allocator's rule for large blocks, set once before the game allocates them.
#pragma once

// From here on every block of 128 KiB or more gets a mapping of its own, which goes back to the system
// when it is freed, whatever was freed before. Called first by main and by the headless driver.
void KeepLargeBlocksApart();
