/*
 * Quotes text for the shell and runs command lines through popen, gathering their standard output.
 */
#include "ShellCommand.h"

#include <stdio.h>

namespace orbtest {

std::string ShellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'') {
      // A single quote cannot stand inside single quotes, so close, escape and reopen: it's
      // becomes 'it'\''s'.
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

ShellCommandResult RunShellCommand(const std::string& command) {
  ShellCommandResult result;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) {
    return result;
  }
  char chunk[4096];
  size_t count;
  while ((count = fread(chunk, 1, sizeof chunk, pipe)) > 0) {
    result.output.append(chunk, count);
  }
  result.status = pclose(pipe);
  return result;
}

}  // namespace orbtest
