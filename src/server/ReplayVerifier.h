#pragma once
// Re-simulates one replay in a child process: the game binary of the same tree
// (`hexfall replay FILE --verify --report R.json`), started fresh with a wall-time limit and
// memory, CPU, file-size and open-file limits, in its own process group and killed with the
// worker. A hostile replay can make that child hang, crash or run out of memory; the worker
// only reads its exit status and report.
#include <string>
#include "server/Store.h"

namespace server {

struct VerifierLimits {
    int wallSeconds = 30;
    int memoryMegabytes = 1024;  // address space; 0 for none (sanitizer builds reserve terabytes)
};

struct Verdict {
    enum class Kind {
        Verified,     // the replay reproduces its recorded result: `figures` are the replayed ones
        Rejected,     // it does not, it cannot be read, or it is another build's: `reason` says
        Unavailable,  // the verifier itself could not run: the job is tried again later
    };
    Kind kind = Kind::Unavailable;
    std::string reason;
    RunFigures figures;
};

class ReplayVerifier {
public:
    ReplayVerifier(std::string verifierPath, std::string scratchFolder, VerifierLimits limits);

    Verdict Verify(const std::vector<uint8_t>& replay, const std::string& name) const;

private:
    std::string verifierPath_;
    std::string scratchFolder_;
    VerifierLimits limits_;
};

}  // namespace server
