// Reads the input as an XML file item by item. The first byte picks the
// encoding mode, the force flag and attribute skipping.
#include <cstdint>
#include <string>

#include "foundation/XMLParser.h"
#include "fuzz/FuzzMemoryFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const uint8_t options = data[0];
    const std::string& path = FuzzSupport::WriteMemoryFile(data + 1, size - 1);
    Engine::XMLParser parser;
    if (!parser.OpenFile(path, options % 6, (options & 0x08) != 0)) return 0;
    parser.SetIgnoreAttributes((options & 0x10) != 0);
    Engine::XMLItem item((options & 0x20) != 0);
    int count = 0;
    while (parser.NextItem(item)) {
        const char* value = nullptr;
        item.GetAttribute("a", value);
        item.GetText();
        if ((options & 0x40) && item.mType == Engine::XMLItemType::Start && ++count % 3 == 0)
            parser.SkipToEndTag(item);
    }
    parser.GetCurrentLine();
    parser.HasFailed();
    return 0;
}
