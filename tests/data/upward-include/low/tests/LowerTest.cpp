#include "low/Lower.h"

#include "high/Higher.h"
