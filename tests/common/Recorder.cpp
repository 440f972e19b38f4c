#include "tests/common/Recorder.h"

GAME_REGISTER_COMPONENT(Recorder);
