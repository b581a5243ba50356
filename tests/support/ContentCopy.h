#pragma once
// A copy of the shipped content folder that a test may break, with the shipped assets and fonts
// beside it, so the copy is a complete data folder (for HEXFALL_DATA or SetGameDataDir).
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include "platform/core/Content.h"
#include "support/TempDir.h"

namespace testing_support {

class ContentCopy {
public:
    ContentCopy() {
        namespace fs = std::filesystem;
        std::string shipped = platform::GameDataDir();
        fs::copy(shipped + "/content", dir_.path() + "/content", fs::copy_options::recursive);
        for (const char* linked : {"assets", "fonts"})
            if (fs::exists(shipped + "/" + linked)) fs::create_directory_symlink(shipped + "/" + linked, dir_.path() + "/" + linked);
    }
    const std::string& path() const { return dir_.path(); }
    // Replaces the link to the shipped assets with a copy of them that a test may change.
    void OwnAssets() {
        namespace fs = std::filesystem;
        std::string assets = dir_.path() + "/assets";
        fs::path shipped = fs::read_symlink(assets);
        fs::remove(assets);
        fs::copy(shipped, assets, fs::copy_options::recursive);
    }
    // Replaces the first `from` in content/<file> (to the end of the file when `to` is null);
    // fails the test when it is not there.
    void Replace(const std::string& file, const std::string& from, const char* to) {
        std::string p = dir_.path() + "/content/" + file;
        std::ifstream in(p);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << file << ": " << from;
        if (to) text.replace(at, from.size(), to);
        else text.erase(at);
        std::ofstream(p, std::ios::trunc) << text;
    }

private:
    TempDir dir_;
};

}  // namespace testing_support
