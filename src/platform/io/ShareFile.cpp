/*
 * Reads a whole file into memory and hands it on under its own file name, without its folders. In
 * the browser the bytes become a File object for the page to offer; elsewhere they are written
 * into the folder that ShareFolder picks.
 */
#include "platform/io/ShareFile.h"
#include <cstdlib>
#include <filesystem>
#include "platform/io/AtomicFile.h"
#include "platform/io/DataFolder.h"
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace platform {

namespace fs = std::filesystem;

// The first folder that is set and exists wins. The last choice is returned unchecked, so
// ShareFile creates it when needed.
std::string ShareFolder() {
    std::error_code ec;
    if (const char* xdg = std::getenv("XDG_DOWNLOAD_DIR"); xdg && *xdg && fs::is_directory(xdg, ec)) return xdg;
    if (const char* home = std::getenv("HOME"); home && *home && fs::is_directory(fs::path(home) / "Downloads", ec))
        return (fs::path(home) / "Downloads").string();
    return PersistentDataPath() + "/shared";
}

Result<std::string> ShareFile(const std::string& path) {
    using R = Result<std::string>;
    auto bytes = ReadFileBytes(path);
    if (!bytes) return R::Fail(bytes.ioError());
    const std::string name = fs::path(path).filename().string();
#ifdef __EMSCRIPTEN__
    // The page offers it: a share sheet that takes files, else a download.
    EM_ASM({
        const bytes = HEAPU8.slice($0, $0 + $1);
        const name = UTF8ToString($2);
        const file = new File([bytes], name, {type: 'application/octet-stream'});
        if (navigator.canShare && navigator.canShare({files: [file]})) {
            // A rejected share, such as a sheet the player closes, is dropped here, and the caller
            // has its success already.
            navigator.share({files: [file], title: name}).catch(() => {});
            return;
        }
        const a = document.createElement('a');
        a.href = URL.createObjectURL(file);
        a.download = name;
        document.body.appendChild(a);
        a.click();
        setTimeout(() => { URL.revokeObjectURL(a.href); a.remove(); }, 1000);
    }, bytes.value().data(), bytes.value().size(), name.c_str());
    return R::Ok("your browser");
#else
    const std::string folder = ShareFolder();
    std::error_code ec;
    // The error code is not looked at: without the folder the write below fails, and that failure
    // is reported.
    fs::create_directories(folder, ec);
    if (auto st = WriteFileAtomic(folder + "/" + name, bytes.value(), false); !st) return R::Fail(st.error());
    return R::Ok(fs::path(folder).filename().string());
#endif
}

}  // namespace platform
