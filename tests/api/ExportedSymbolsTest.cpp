// The shared library's dynamic symbol table is the module's whole binary
// interface: the classes of include/ and nothing of its internals or of the
// libraries it compiles in, whose copies would clash with a host's own.
#include <cxxabi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "ShellCommand.h"

namespace {
using namespace orbtest;

const char* const kExportedClasses[] = {"OrbExportToGltf", "OrbGltfExportSettings", "OrbGltfReader",
                                        "OrbGltfImportSettings", "OrbGltfImportResult"};

// What the compiler derives from a class besides its members.
const char* const kClassDataPrefixes[] = {"typeinfo for ",  "typeinfo name for ",    "vtable for ",
                                          "VTT for ",       "non-virtual thunk to ", "virtual thunk to ",
                                          "guard variable for "};

const char* const kBundledLibraries[] = {"tinygltf", "nlohmann"};

struct ExportedSymbol {
  std::string mangled;
  std::string readable;
};

std::string Demangled(const std::string& name) {
  int status = 0;
  std::unique_ptr<char, decltype(&std::free)> text(abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status),
                                                   &std::free);
  return status == 0 ? std::string(text.get()) : name;
}

// The defined dynamic symbols of library, as "nm -D --defined-only" lists
// them; fails the test when nm does not run.
std::vector<ExportedSymbol> DefinedDynamicSymbols(const std::string& library) {
  const std::string command = "nm -D --defined-only " + ShellQuoted(library);
  const ShellCommandResult listing = RunShellCommand(command);
  EXPECT_EQ(listing.status, 0) << command;
  std::vector<ExportedSymbol> symbols;
  std::istringstream lines(listing.output);
  std::string address, type, name;
  while (lines >> address >> type >> name) {
    symbols.push_back({name, Demangled(name)});
  }
  return symbols;
}

// Instantiations of standard templates over standard or built-in types are
// emitted weak with default visibility; every copy of them is the same.
bool IsStandardLibraryEntity(std::string_view mangled) {
  if (!mangled.starts_with("_Z")) {
    return false;
  }
  mangled.remove_prefix(2);
  // A local static or its guard, a vtable, typeinfo or typeinfo name.
  for (std::string_view special : {"Z", "GVZ", "TV", "TI", "TS"}) {
    if (mangled.starts_with(special)) {
      mangled.remove_prefix(special.size());
      break;
    }
  }
  if (mangled.starts_with("N")) {
    mangled.remove_prefix(std::min(mangled.find_first_not_of("KVRO", 1), mangled.size()));
  }
  for (std::string_view scope : {"St", "Sa", "Sb", "Ss", "Si", "So", "Sd", "9__gnu_cxx"}) {
    if (mangled.starts_with(scope)) {
      return true;
    }
  }
  return false;
}

bool MentionsBundledLibrary(const std::string& readable) {
  for (const char* library : kBundledLibraries) {
    if (readable.find(library) != std::string::npos) {
      return true;
    }
  }
  return false;
}

bool IsOfClass(const std::string& entity, const std::string& className) {
  return entity == className || entity.rfind(className + "::", 0) == 0;
}

bool BelongsToExportedClass(const std::string& readable) {
  std::string entity = readable;
  for (const std::string prefix : kClassDataPrefixes) {
    if (entity.rfind(prefix, 0) == 0) {
      entity.erase(0, prefix.size());
      break;
    }
  }
  for (const char* className : kExportedClasses) {
    if (IsOfClass(entity, className)) {
      return true;
    }
  }
  return false;
}

bool IsExpected(const ExportedSymbol& symbol) {
  const bool isCxx = symbol.mangled.rfind("_Z", 0) == 0;
  return isCxx && !MentionsBundledLibrary(symbol.readable) &&
         (BelongsToExportedClass(symbol.readable) || IsStandardLibraryEntity(symbol.mangled));
}

TEST(ExportedSymbols, SharedLibraryExportsOnlyTheInterfaceClasses) {
  std::string unexpected;
  for (const ExportedSymbol& symbol : DefinedDynamicSymbols(ORB_GLTF_LIBRARY)) {
    if (!IsExpected(symbol)) {
      unexpected += "  " + symbol.readable + "  [" + symbol.mangled + "]\n";
    }
  }
  EXPECT_TRUE(unexpected.empty()) << ORB_GLTF_LIBRARY << " exports internal symbols:\n" << unexpected;
}

// The rules above, on names of each kind, so that a rule that lets too much
// through shows here even while the library is still small.
TEST(ExportedSymbols, RulesTellInterfaceFromInternals) {
  struct Case {
    const char* mangled;
    bool expected;
  };
  const Case cases[] = {
      {"_ZN15OrbExportToGltfC1Ev", true},
      {"_ZN15OrbExportToGltf6ExportERK16KOVUnicodeStringR6KOVRepRK21OrbGltfExportSettings", true},
      {"_ZTI13OrbGltfReader", true},
      {"_ZTV19OrbGltfImportResult", true},
      {"_ZNKSt8_Rb_treeIiSt4pairIKiiESt10_Select1stIS2_ESt4lessIiESaIS2_EE4findERS1_", true},
      {"_ZZNSt19_Sp_make_shared_tag5_S_tiEvE5__tag", true},
      {"_ZSt19piecewise_construct", true},
      {"_ZN12ExporterCore9WriteGltfEv", false},
      {"_ZTI14ExportMeshNode", false},
      {"_ZN16OrbExportToGltfXC1Ev", false},
      {"_ZN8tinygltf8TinyGLTF22WriteGltfSceneToStreamEPKNS_5ModelERSobb", false},
      {"_ZNSt6vectorIN8tinygltf4NodeESaIS1_EED2Ev", false},
      {"_ZN8nlohmann16json_abi_v3_11_26detail9exceptionD1Ev", false},
      {"stbi_load_from_memory", false},
      {"stbi_write_png_to_func", false},
  };
  for (const Case& testCase : cases) {
    const ExportedSymbol symbol{testCase.mangled, Demangled(testCase.mangled)};
    if (symbol.mangled.rfind("_Z", 0) == 0) {
      ASSERT_NE(symbol.readable, symbol.mangled) << "not a mangled name";
    }
    EXPECT_EQ(IsExpected(symbol), testCase.expected) << symbol.readable << "  [" << symbol.mangled << "]";
  }
}

}  // namespace
