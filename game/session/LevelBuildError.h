#pragma once
// The level build's error: the level file lacks something the build needs.
// The message names the file and the missing item.
#include <stdexcept>
#include <string>

class TLevelBuildError : public std::runtime_error {
public:
    TLevelBuildError(const std::string& levelFile, const std::string& item)
        : std::runtime_error("Level '" + levelFile + "' cannot be played: " + item),
          mLevelFile(levelFile),
          mItem(item) {}

    const std::string& GetLevelFile() const { return mLevelFile; }
    const std::string& GetItem() const { return mItem; }

private:
    std::string mLevelFile;
    std::string mItem;
};
