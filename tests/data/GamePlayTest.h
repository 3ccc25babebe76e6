// Fixture of the tests that play the real game through the driver: whatever an earlier test of the same
// process left (a pending fade action, a pause, a camera offset, the audio device, a singleton's state),
// each test starts from the program's start and leaves the process so.
#pragma once

#include "support/ProgramStart.h"

using GamePlayTest = ProgramStartTest;
