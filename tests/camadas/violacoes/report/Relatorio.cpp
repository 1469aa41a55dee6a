#include "lookup/UnL.h"
