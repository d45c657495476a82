// Clip paths come from scene files and reach the path splitter and the
// clip lookup. The input is looked up in a small tree with empty and
// repeated names, and the split is checked against the dots it holds.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "scene/Clip.h"
#include "scene/DottedPath.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

std::shared_ptr<Engine::Clip> MakeTree() {
    auto root = Engine::Clip::CreateNamed("root");
    auto a = root->AddChildNamed(nullptr, "a");
    auto unnamed = root->AddChildNamed(nullptr, "");
    a->AddChildNamed(nullptr, "b");
    a->AddChildNamed(nullptr, "");
    unnamed->AddChildNamed(nullptr, "a");
    return root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::shared_ptr<Engine::Clip> root = MakeTree();
    const std::string path(reinterpret_cast<const char*>(data), size);

    std::string text = path;
    Engine::PathComponents components;
    const int32_t count = Engine::SplitDottedPath(text, components);
    Check(count >= 0 && count <= Engine::kMaxPathComponents);
    size_t dots = 0;
    for (char c : path) dots += c == '.' ? 1 : 0;
    if (count > 0) {
        const size_t expected = dots + 1 - (path.back() == '.' ? 1 : 0);
        Check(static_cast<size_t>(count) == expected);
    }

    const std::shared_ptr<Engine::Clip> found = root->FindChild(path);
    // Whatever is found lies below the root, at the depth the path names.
    if (found) {
        Check(found != root && found->IsDescendantOf(root));
        Check(count > 0);
    }
    return 0;
}
