#pragma once
// On-disk constants of pak archives, shared by the reader and the writer.
#include <cstddef>
#include <cstdint>

namespace Engine {

// Every byte of an archive (header, directory and data) is XORed with this key.
constexpr uint8_t kPakArchiveKey = 0xF7;

constexpr uint32_t kPakMagic = 0xBAC04AC0;
constexpr uint32_t kPakVersion = 0;

// A directory record whose flags byte has this bit set ends the directory.
constexpr uint8_t kPakFlagEndOfDirectory = 0x80;

// Character reads of an entry drop carriage returns and stop lines at line
// feeds; both are recognised by their scrambled (raw) byte.
constexpr uint8_t kPakRawDroppedByte = '\r' ^ kPakArchiveKey;
constexpr uint8_t kPakRawLineEndByte = '\n' ^ kPakArchiveKey;

// XORs `size` bytes in place with the archive key.
void ScramblePakBytes(void* data, size_t size);

}  // namespace Engine
