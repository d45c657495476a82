#pragma once
// Text conversions of the profile files. Each pair is matched: whatever one
// side produces, the other reads back unchanged.
#include <string>

namespace Engine {

// The file's bytes. Like the archive library's UTF-8 facet, each wide unit is
// one sequence of up to six bytes; units no UTF-8 form can hold are written as
// U+FFFD. Decoding stops at the first malformed sequence, where a stream read
// through the library's facet would fail as well.
std::string EncodeProfileText(const std::wstring& text);
std::wstring DecodeProfileText(const std::string& bytes);

// Stored keys: narrow keys are written as the text their UTF-8 spells. A byte
// that is not part of valid UTF-8 becomes U+DC80 + (byte - 0x80), and reads
// back as that byte, so every key survives a save and a load.
std::wstring KeyToStoredText(const std::string& key);
std::string StoredTextToKey(const std::wstring& text);

}  // namespace Engine
