#pragma once
// Basalt: environment look-up. The value of the variable, or null when it is not set.
const char* KOVGetEnv(const char* name);
