// The themes of a level's distant layer: land, what stands on it and the sky, over six background rows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Names accepted after "background"; each fills the six background rows with a look of its own.
const std::vector<std::string>& BackgroundThemes();

// Fills the distant layer of a level (3 codes per tile column, in the file's order) with the named theme.
// The same theme, width and seed always give the same cells.
void FillDistantLayer(const std::string& theme, int32_t width, uint32_t seed,
                      std::vector<int32_t>& background);
