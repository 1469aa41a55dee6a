#include "common/UnDM.h"
#include "viewer/Outro.h"
