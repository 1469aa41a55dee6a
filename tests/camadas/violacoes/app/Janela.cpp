#include "report/UnGerImpr.h"
#include "lookup/UnL.h"
