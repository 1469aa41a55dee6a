#include "platform/ui/Forms.h"
#include "platform/db/Query.h"
