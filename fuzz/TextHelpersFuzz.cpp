// The text helpers that take text from data files and the system: scene text
// escapes, "$(NAME)" variables, event parameter strings, the Latin-1 and
// UTF-8 conversions and the case-folding lookup of native paths.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "foundation/ITextTable.h"
#include "foundation/ParameterStrings.h"
#include "foundation/Strings.h"
#include "foundation/TextVariables.h"
#include "foundation/UnescapeText.h"
#include "platform/win32/Latin1Text.h"
#include "platform/win32/PathEncoding.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

// Two variables, one of whose texts names the other.
class FuzzTexts : public Engine::ITextTable {
public:
    bool TryGetText(const std::string& id, std::wstring& text) override {
        if (id == "A")
            text = L"$(B)x";
        else if (id == "B")
            text = L"\u00e9\u20ac";
        else
            return false;
        return true;
    }
};

// A folder with a few names in mixed case for the native path lookup to
// find; made once, removed at exit.
const std::string& PathRoot() {
    static std::string root;
    if (root.empty()) {
        root = (std::filesystem::temp_directory_path() / ("fuzz-paths-" + std::to_string(getpid())))
                   .string();
        std::filesystem::create_directories(root + "/Data/Images");
        std::ofstream(root + "/Data/Images/Box.PNG") << "x";
        std::ofstream(root + "/Data/readme.TXT") << "x";
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(root, ignored);
        });
    }
    return root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::wstring wide = Platform::Utf8ToWide(text);

    std::wstring unescaped = wide;
    Engine::UnescapeText(unescaped);
    Check(unescaped.size() <= wide.size());

    static FuzzTexts texts;
    Engine::SetTextTable(&texts);
    Engine::ExpandVariables(text);
    Engine::ExpandVariablesW(wide);
    Engine::SetTextTable(nullptr);
    Check(Engine::ExpandVariables(text) == text);

    Engine::ParameterList parameters;
    std::string error;
    if (!Engine::ParseParameters(parameters, text, &error)) Check(parameters.empty());
    Engine::ReportEvent("fuzz", text);

    // Latin-1 survives the trip through UTF-8; decoded text is stable.
    Check(Platform::Utf8ToLatin1(Platform::Latin1ToUtf8(text)) == text);
    Platform::Utf8ToLatin1(text);
    Check(Platform::Utf8ToWide(Platform::WideToUtf8(wide)) == wide);

    Platform::NativePath(Platform::Utf8ToWide(PathRoot()) + L"/" + wide);
    return 0;
}
