// Replacing a small file so that a save that fails halfway never costs the player the old one.
#pragma once

#include <cstddef>

// Writes the bytes as the whole content of the file at path. They go to a fresh temporary file beside the
// file (beside the file a symbolic link points to, so the link stays) and are renamed over it; where no
// temporary file can be made in that folder, an existing file is written in place. Only a regular file, or
// none, is replaced. True when every step succeeded; on false no temporary file is left behind.
bool ReplaceFile(const char* path, const void* bytes, size_t size);
