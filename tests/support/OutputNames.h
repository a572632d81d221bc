#pragma once
// Output names whose bytes a uri cannot carry as they are: a space, "%41" and
// '+', which readers decode, '#', which ends a uri, accented letters in UTF-8,
// and bytes that are not UTF-8 at all (file names are bytes).
namespace orbtest {

extern const char* const kAwkwardOutputStems[6];

}  // namespace orbtest
