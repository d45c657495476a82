#pragma once
// Children are looked up by name without walking the list; these checks
// hold every look-up to what a walk over the list in order answers (the
// first child of the name).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "scene/Clip.h"

namespace Engine::Testing {

// "c07" for ("c", 7).
inline std::string Numbered(const char* prefix, int n) {
    return prefix + std::string(n < 10 ? "0" : "") + std::to_string(n);
}

// The answer by definition: the position of the first child named `name`.
inline int32_t FirstByWalk(const Clip& parent, const std::string& name) {
    for (int32_t i = 0; i < parent.GetChildCount(); ++i)
        if (parent.GetChildAt(i)->GetName() == name) return i;
    return -1;
}

// Every look-up by name on `parent`, for every probe and every child's name.
inline void ExpectLookupsFollowTheList(const std::shared_ptr<Clip>& parent,
                                       std::vector<std::string> probes, const std::string& what) {
    for (const std::shared_ptr<Clip>& child : parent->GetChildren())
        probes.push_back(child->GetName());
    for (const std::string& name : probes) {
        const int32_t first = FirstByWalk(*parent, name);
        EXPECT_EQ(parent->IndexOfChildNamed(name), first) << what << " \"" << name << "\"";
        const char* component = name.c_str();
        EXPECT_EQ(parent->FindChildByNames(&component, 1),
                  first < 0 ? nullptr : parent->GetChildAt(first))
            << what << " \"" << name << "\"";
    }
}

}  // namespace Engine::Testing
