// Reads the input as a properties file into a text table.
#include <cstdint>
#include <map>
#include <string>

#include "foundation/PropertiesParser.h"
#include "fuzz/FuzzMemoryFile.h"

namespace {
// Keeps one text per id; when an id repeats, the later text replaces the earlier.
class TableSink : public Engine::ITextSink {
public:
    void StoreText(const std::string& id, const std::wstring& text) override { mTexts[id] = text; }
    std::map<std::string, std::wstring> mTexts;
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& path = FuzzSupport::WriteMemoryFile(data, size);
    TableSink sink;
    Engine::PropertiesParser parser(&sink);
    // The parse result is not checked; GetError is called either way, so that both paths run.
    parser.ParsePropertiesFile(path);
    parser.GetError();
    return 0;
}
