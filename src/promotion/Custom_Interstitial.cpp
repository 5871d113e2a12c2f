#include "promotion/Custom_Interstitial.h"
