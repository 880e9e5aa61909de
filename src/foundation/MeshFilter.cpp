#include "foundation/MeshFilter.h"
