#include "hud/RadarHandler.h"
