#pragma once
// Sound files as the tests need them, written byte by byte: WAV with any
// chunks in any order, AU with any header; Ogg Vorbis and tones come from
// the tone writer. Every sound is generated.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tools/tonegen/ToneWriter.h"

namespace SoundTest {

inline std::string Le16(uint32_t v) {
    return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
}
inline std::string Le32(uint32_t v) {
    return Le16(v & 0xFFFF) + Le16(v >> 16);
}
inline std::string Be32(uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>((v >> 16) & 0xFF),
            static_cast<char>((v >> 8) & 0xFF), static_cast<char>(v & 0xFF)};
}

inline std::string Samples16(const std::vector<int16_t>& samples) {
    std::string bytes;
    for (int16_t s : samples) bytes += Le16(static_cast<uint16_t>(s));
    return bytes;
}

// A chunk: id, body, and the size its header states (the body's size
// unless given).
struct Chunk {
    std::string id;
    std::string body;
    int64_t statedSize = -1;
};

inline Chunk Fmt(uint16_t channels, uint32_t rate, uint16_t bits, uint16_t tag = 1) {
    const uint16_t align = static_cast<uint16_t>(channels * bits / 8);
    return {"fmt ", Le16(tag) + Le16(channels) + Le32(rate) + Le32(rate * align) + Le16(align) +
                        Le16(bits)};
}
inline Chunk Data(const std::string& bytes) {
    return {"data", bytes};
}
inline Chunk Xor(uint8_t key) {
    return {"xor ", std::string(1, static_cast<char>(key))};
}
inline Chunk Dep(const std::string& name, uint32_t low, uint32_t high) {
    return {"dep ", Le16(static_cast<uint32_t>(name.size())) + name + Le32(low) + Le32(high)};
}

inline std::string Wav(const std::vector<Chunk>& chunks) {
    std::string body = "WAVE";
    for (const Chunk& c : chunks) {
        const auto size = static_cast<uint32_t>(c.statedSize >= 0 ? c.statedSize : c.body.size());
        body += c.id + Le32(size) + c.body;
    }
    return "RIFF" + Le32(static_cast<uint32_t>(body.size())) + body;
}

inline std::string Au(uint32_t encoding, uint32_t rate, uint32_t channels, const std::string& data,
                      uint32_t offset = 24) {
    std::string header = ".snd" + Be32(offset) + Be32(static_cast<uint32_t>(data.size())) +
                         Be32(encoding) + Be32(rate) + Be32(channels);
    header.resize(offset, '\0');
    return header + data;
}

using ToneWriter::EncodeOgg;
using ToneWriter::Tone;

}  // namespace SoundTest
