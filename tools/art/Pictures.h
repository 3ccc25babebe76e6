// The drawing code of every picture, by member name; defined with the sources in data/art.
#pragma once

#include "Image.h"
#include "Sources.h"

#include <string>

using Maker = Image (*)(const Sources&);

// The drawing function of a member ("player.tga"), or null when none is known.
Maker FindMaker(const std::string& member);
