#include <libpq-fe.h>
#include "report/UnGerImpr.h"
