#pragma once
// Reading and writing particle description files. Any failure while reading
// (an unreadable file, malformed XML, a wrong root, a class version above 5,
// a damaged archive, or any other error raised on the way) makes a reader
// return false; the description is then left as the reader left it.
#include <string>

namespace Particles {

class TParticleSystemInfo;

// The XML form, through the pak file system.
bool LoadParticleInfoXml(TParticleSystemInfo& info, const std::string& path);
// The 32-bit little-endian binary form, through the pak file system.
bool LoadParticleInfoBinary(TParticleSystemInfo& info, const std::string& path);

// Class version 5 in either form, for tools and tests.
bool WriteParticleInfoXml(const TParticleSystemInfo& info, std::string& bytes);
bool WriteParticleInfoBinary(const TParticleSystemInfo& info, std::string& bytes);

}  // namespace Particles
