/*
 * Defines the output stems as raw bytes, without any file extension.
 */
#include "OutputNames.h"

namespace orbtest {

const char* const kAwkwardOutputStems[6] = {"with space", "part%41", "a+b", "no#1", "Teil-\xC3\x84\xC3\xB6-\xC3\xA9",
                                            "raw\xFF\xFE-bytes"};

}  // namespace orbtest
