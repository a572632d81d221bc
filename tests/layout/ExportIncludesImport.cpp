// Must not compile: the export sees none of the import's headers.
#include "ImportContext.h"
