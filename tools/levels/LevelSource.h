// The text source of a level: sections of two 12-row character grids (main and front) and a background theme.
#pragma once

#include <string>
#include <vector>

#include "LevelData.h"

// Turns a source text into a level. Every problem found is appended to errors as
// "NAME:LINE:COLUMN: error: ..." and the result is false; nothing is half-compiled on failure.
bool CompileLevelSource(const std::string& name, const std::string& text, Level& level,
                        std::vector<std::string>& errors);
