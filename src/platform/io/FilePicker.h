#pragma once
// Asking the player for one of their files, where the host has a picker (platform::kCanPickFiles:
// the page's). The picker is the browser's own and answers later, frames after Ask, with a copy
// of the chosen file's bytes in the page's memory; a cancelled picker never answers. A file
// dropped on the page is answered the same way, while drops are taken.
#include <cstddef>
#include <optional>
#include <string>

namespace platform {

class FilePicker {
public:
    struct Choice {
        std::string path;     // the copy of the chosen file, when it could be read
        std::string problem;  // why it could not, else ""
    };

    // Opens the picker on the files `accept` names, as a file input takes it (".hxr,text/plain");
    // a file larger than `maxBytes` is not read. An answer not yet taken is dropped: it was to
    // another question.
    static void Ask(const std::string& accept, size_t maxBytes);
    // While taken, a file dropped on the page is an answer too.
    static void TakeDrops(size_t maxBytes);
    static void StopTakingDrops();
    // The page's answer (web/pre.js, through hexfall_file_chosen), kept until taken.
    static void Answer(Choice choice);
    static std::optional<Choice> TakeChoice();

private:
    static inline std::optional<Choice> choice_;
};

}  // namespace platform
