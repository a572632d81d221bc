#pragma once
// Diagnostics of the import: one fprintf to standard error per message, under
// the level in ImportVerbosity (errors always, warnings from 1, progress from 2).
// Texts carry their own prefix and end with a newline only where they show one.

// The level of the running import; Open sets it from its settings.
extern int ImportVerbosity;

void ImportError(const char* format, ...) __attribute__((format(printf, 1, 2)));
void ImportWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));
void ImportProgress(const char* format, ...) __attribute__((format(printf, 1, 2)));
