#include "foundation/PoolIdentify.h"
