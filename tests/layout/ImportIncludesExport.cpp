// Must not compile: the import sees none of the export's headers.
#include "ExportDocument.h"
