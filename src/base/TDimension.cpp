// TDimension is header-only; this unit keeps the one-pair-per-class layout.
#include "base/TDimension.h"
