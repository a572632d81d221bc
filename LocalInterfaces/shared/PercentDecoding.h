#pragma once
// The %XX escapes of a URI path, which both roads read: the export names its
// files by encoded URIs, the import resolves the URIs a document names.
#include <string>

// The value of a hexadecimal digit of either case; -1 for any other character.
int HexDigit(char c);

// The URI with every well-formed %XX escape turned into its byte; everything
// else, a '+' and a broken escape among it, stays as it is.
std::string PercentDecoded(const std::string& uri);
