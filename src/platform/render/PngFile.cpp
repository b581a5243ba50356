/*
 * Turns an SDL surface into PNG bytes held in memory, then hands them to WriteFileAtomic, so the
 * encoder itself never touches the disk. The path is checked first, and each failure comes back as
 * a sentence to show, with an empty string meaning success. The encoder writes through an
 * SDL_RWops whose callbacks work on a MemorySink, which lives on the caller's stack and must
 * outlast the stream.
 */
#include "platform/render/PngFile.h"
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>
#include <fmt/format.h>
#include "platform/io/AtomicFile.h"

namespace platform {
namespace {

// Takes a mode from stat, which follows links, so a link is named by what it points to.
const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

// An SDL stream that collects what is written to it.
struct MemorySink {
    std::vector<uint8_t> bytes;
    // May lie past the end of bytes after a seek; the next write of at least one byte then fills
    // the gap with zeros.
    size_t at = 0;
    static MemorySink& Of(SDL_RWops* rw) { return *static_cast<MemorySink*>(rw->hidden.unknown.data1); }
};

// The stream borrows the sink: closing frees only the SDL_RWops, and the bytes stay readable
// afterwards.
SDL_RWops* OpenSink(MemorySink& sink) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &sink;
    rw->size = [](SDL_RWops* r) -> Sint64 { return Sint64(MemorySink::Of(r).bytes.size()); };
    rw->seek = [](SDL_RWops* r, Sint64 offset, int whence) -> Sint64 {
        MemorySink& s = MemorySink::Of(r);
        Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? Sint64(s.at) : Sint64(s.bytes.size());
        if (base + offset < 0) return SDL_SetError("seek before the start");
        s.at = size_t(base + offset);
        return Sint64(s.at);
    };
    rw->read = [](SDL_RWops* r, void* out, size_t size, size_t count) -> size_t {
        MemorySink& s = MemorySink::Of(r);
        if (size == 0) return 0;
        // Counts whole items only: with 10 bytes held, at 4 and size 4, one item is read and 2
        // bytes remain. The inner min stops the unsigned subtraction from wrapping when at is past
        // the end.
        size_t n = std::min(count, (s.bytes.size() - std::min(s.at, s.bytes.size())) / size);
        std::memcpy(out, s.bytes.data() + s.at, n * size);
        s.at += n * size;
        return n;
    };
    rw->write = [](SDL_RWops* r, const void* in, size_t size, size_t count) -> size_t {
        MemorySink& s = MemorySink::Of(r);
        size_t n = size * count;
        // Grows but never shrinks, so going back to patch earlier bytes keeps the rest: 8 bytes,
        // at 6, writing 4 gives 10.
        if (s.bytes.size() < s.at + n) s.bytes.resize(s.at + n);
        std::memcpy(s.bytes.data() + s.at, in, n);
        s.at += n;
        return count;
    };
    rw->close = [](SDL_RWops* r) -> int {
        SDL_FreeRW(r);
        return 0;
    };
    return rw;
}

}  // namespace

std::string PngPathProblem(const std::string& path) {
    namespace fs = std::filesystem;
    if (path.empty()) return "no path given";
    struct stat st {};
    // stat, not open: opening a FIFO waits for a reader that never comes.
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        if (S_ISDIR(st.st_mode)) return "it is a folder";
        return fmt::format("it is {}, not a regular file", KindOf(st.st_mode));
    }
    // A link is written through, so its target's folder is where the file is made.
    auto resolved = ResolveFileLinks(path);
    if (!resolved) return resolved.error();
    std::error_code ec;
    fs::path folder = fs::path(resolved.value()).parent_path();
    // A bare name such as "shot.png" has no parent part and means the current folder.
    if (folder.empty()) folder = ".";
    // Built with fmt: g++ 12's -O3 warns falsely (-Wrestrict) on "x" + std::string.
    if (!fs::exists(folder, ec)) return fmt::format("folder '{}' does not exist", folder.string());
    if (!fs::is_directory(folder, ec)) return fmt::format("'{}' is not a folder", folder.string());
    // The picture is written beside its name first: that file must be possible.
    const std::string probe = fmt::format("{}.tmp{}", resolved.value(), long(::getpid()));
    // O_EXCL makes open fail on an existing name, so the unlink below removes only a file made
    // here.
    int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (errno == EEXIST) return "";  // our own leftover; the write replaces it
        return fmt::format("no file can be made in '{}' ({})", folder.string(), std::strerror(errno));
    }
    ::close(fd);
    ::unlink(probe.c_str());
    return "";
}

std::string WritePngFile(SDL_Surface* surface, const std::string& path) {
    if (!surface) return "there is no picture";
    if (std::string why = PngPathProblem(path); !why.empty()) return why;
    MemorySink sink;
    SDL_RWops* rw = OpenSink(sink);
    if (!rw) return fmt::format("cannot encode the PNG ({})", SDL_GetError());
    // The last argument has SDL_image close the stream, so rw must not be used or closed after
    // this call.
    if (IMG_SavePNG_RW(surface, rw, 1) != 0) return fmt::format("cannot encode the PNG ({})", IMG_GetError());
    Status written = WriteFileAtomic(path, sink.bytes, false);
    return written ? "" : written.error();
}

}  // namespace platform
