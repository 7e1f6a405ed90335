#include "high/Higher.h"
