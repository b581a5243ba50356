/*
 * Gives the two values that tie a replay to its game: a build name joined from version and build
 * macros, and a 64-bit hash over the content folder.
 */
#include "replay/GameIdentity.h"
#include <algorithm>
#include <filesystem>
#include <vector>
#include "platform/core/Content.h"
#include "platform/io/AtomicFile.h"

#ifndef HEXFALL_BUILD
// Used when the build system passes no value, so BuildId still compiles.
#define HEXFALL_BUILD "unknown"
#endif

namespace hexfall {

std::string BuildId() { return std::string(HEXFALL_VERSION) + "+" + HEXFALL_BUILD; }

namespace {
void Mix(uint64_t& h, const uint8_t* p, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;  // FNV-1a
    }
}
}  // namespace

uint64_t ContentDigest() {
    // The static runs the scan on the first call; later calls return that value even if files
    // change meanwhile.
    static const uint64_t digest = [] {
        namespace fs = std::filesystem;
        const fs::path root = platform::ContentPath("");
        std::vector<std::string> files;
        std::error_code ec;
        for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec))
            if (it->is_regular_file(ec)) files.push_back(fs::relative(it->path(), root, ec).generic_string());
        // Directory order differs between systems, and the hash depends on order.
        std::sort(files.begin(), files.end());
        uint64_t h = 14695981039346656037ull;
        for (const std::string& f : files) {
            // The extra byte is the string's closing zero. It parts path from contents, so "ab"
            // holding "c" differs from "a" holding "bc".
            Mix(h, reinterpret_cast<const uint8_t*>(f.data()), f.size() + 1);
            auto bytes = platform::ReadFileBytes((root / f).string());
            if (bytes) Mix(h, bytes.value().data(), bytes.value().size());
        }
        return h;
    }();
    return digest;
}

}  // namespace hexfall
