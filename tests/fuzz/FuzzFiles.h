// Scratch files for the fuzz targets: every target works in a temporary directory of its own.
#pragma once

#include <cstddef>
#include <cstdint>

// Creates the directory (with Data/ below it) on first use, below the working directory, and enters it.
void EnterScratchDirectory();
// Writes the bytes to path, relative to the scratch directory.
void WriteScratchFile(const char* path, const uint8_t* data, size_t size);
// Writes a pack holding one member with the given name and bytes.
void WriteSingleMemberPack(const char* packPath, const char* member, const uint8_t* data, size_t size);
