#pragma once
// Runs programs of the system and of the project from tests.
#include <string>

namespace orbtest {

struct ShellCommandResult {
  std::string output;  // standard output; standard error passes through
  int status = -1;     // as pclose reports it; 0 on success
};

// text as one word of /bin/sh, whatever characters it holds.
std::string ShellQuoted(const std::string& text);

ShellCommandResult RunShellCommand(const std::string& command);

}  // namespace orbtest
