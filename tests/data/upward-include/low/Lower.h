#pragma once

#include "high/Higher.h"
