#pragma once
// The generated files of the sample levels, the Clinic and the cutscenes:
// flat shapes (figures whose transparent pixels make their hit maps),
// short tones for the sound effects, and the particle descriptions with
// their texture. The paths are the ones the manifest names.
#include <filesystem>

namespace DataGen {

// False, with a message on stderr, when a file cannot be written.
bool WriteLevelArt(const std::filesystem::path& root);

}  // namespace DataGen
