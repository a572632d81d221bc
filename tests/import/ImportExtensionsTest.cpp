// Documents that require extensions: those the import reads load, any other
// is refused with a line naming it, since loading it without the extension
// would show something else.
#include <gtest/gtest.h>

#include "GltfFixture.h"
#include "ImportRun.h"

using orbtest::GltfFixture;

TEST(ImportExtensions, OnlyRequiredExtensionsThatAreReadLoad) {
  struct Case {
    std::vector<std::string> required;
    bool loads;
    std::vector<std::string> refused;
  };
  const Case cases[] = {
      {{}, true, {}},
      {{"KHR_texture_transform", "KHR_materials_volume", "KHR_materials_transmission", "KHR_materials_specular",
        "KHR_materials_sheen", "KHR_materials_clearcoat", "KHR_mesh_quantization"},
       true,
       {}},
      {{"KHR_materials_unlit"}, false, {"KHR_materials_unlit"}},
      {{"KHR_materials_emissive_strength", "KHR_texture_transform", "KHR_draco_mesh_compression"},
       false,
       {"KHR_materials_emissive_strength", "KHR_draco_mesh_compression"}},
  };
  for (const Case& c : cases) {
    GltfFixture f;
    const int positions = f.AddFloats(orbtest::kTrianglePositions, "VEC3");
    f.AddMesh({{"POSITION", positions}});
    f.AddScene({f.AddNode({{"mesh", 0}})});
    f.doc["extensionsUsed"] = c.required;
    f.doc["extensionsRequired"] = c.required;
    const std::string path = f.Write("required.gltf");
    const orbtest::ImportRun import(path, 0);
    EXPECT_EQ(import.ok, c.loads) << import.messages;
    EXPECT_EQ(import.result.root != nullptr, c.loads);
    std::string errors;
    for (const std::string& name : c.refused)
      errors += "OrbGltfReader Error: '" + path + "' requires the extension " + name +
                ", which the import does not support\n";
    if (!c.loads) errors += "OrbGltfReader Error: loading gltf file '" + path + "' failed";
    EXPECT_EQ(import.messages, errors);
  }
}

// Extensions that are only used may be ignored: the file still shows what it
// is meant to, less what the extension adds.
TEST(ImportExtensions, UsedButNotRequiredExtensionsAreIgnored) {
  GltfFixture f;
  const int positions = f.AddFloats(orbtest::kTrianglePositions, "VEC3");
  f.AddMesh({{"POSITION", positions}});
  f.AddScene({f.AddNode({{"mesh", 0}})});
  f.doc["extensionsUsed"] = {"KHR_materials_unlit", "KHR_lights_punctual"};
  const orbtest::ImportRun import(f.Write("used.gltf"), 0);
  EXPECT_TRUE(import.ok) << import.messages;
}
