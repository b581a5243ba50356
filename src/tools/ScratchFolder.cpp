/*
 * Keeps a folder under the system's temporary directory for as long as the object lives; the
 * destructor deletes it with everything inside.
 */
#include "tools/ScratchFolder.h"
#include <stdlib.h>
#include <filesystem>
#include <vector>

namespace hexfall {

ScratchFolder::ScratchFolder() {
    std::error_code ec;
    std::string tmpl = (std::filesystem::temp_directory_path(ec) / "hexfall-run-XXXXXX").string();
    // mkdtemp overwrites the X's in place, so it needs a writable, null-terminated copy. On
    // failure path_ stays empty, which the other methods check for.
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    if (mkdtemp(buf.data())) path_ = buf.data();
}

ScratchFolder::~ScratchFolder() {
    std::error_code ec;
    // The error_code overload reports failure without throwing, as a destructor must.
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

bool ScratchFolder::CopyFilesFrom(const std::string& folder, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (path_.empty()) {
        error = "there is no scratch folder";
        return false;
    }
    if (!fs::is_directory(folder, ec)) return true;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
        // Regular files only: a FIFO would block the copy, and a folder is no file of ours.
        if (!entry.is_regular_file(ec)) continue;
        fs::copy_file(entry.path(), fs::path(path_) / entry.path().filename(), fs::copy_options::overwrite_existing, ec);
        if (ec) {
            error = "cannot copy " + entry.path().string() + ": " + ec.message();
            return false;
        }
    }
    // If the folder could not be opened, the loop body never ran and ec still holds the cause.
    if (ec) {
        error = "cannot read " + folder + ": " + ec.message();
        return false;
    }
    return true;
}

}  // namespace hexfall
