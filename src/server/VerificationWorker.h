#pragma once
// Takes verification jobs from the store and writes their results: claim (a lease), verify in a
// child process, complete (only while the lease is still this worker's). A worker that dies
// leaves its lease to run out; the job is then taken again, and a result is written once.
#include <atomic>
#include <string>
#include "server/ReplayVerifier.h"
#include "server/Store.h"

namespace server {

struct WorkerSettings {
    int leaseSeconds = 60;      // longer than the verifier's wall limit
    int maxAttempts = 3;        // a job whose verifier could not finish this often is refused
    int idleMilliseconds = 50;  // the pause between polls of an empty queue
    int unavailablePauseSeconds = 5;  // after the verifier itself failed to start
};

class VerificationWorker {
public:
    VerificationWorker(Store& store, const ReplayVerifier& verifier, std::string workerId, WorkerSettings settings);

    // Verifies jobs until `stop` is set.
    void Run(const std::atomic<bool>& stop);
    // Takes and finishes at most one job; false when the queue had none.
    bool RunOnce();

    int64_t completed() const { return completed_; }

private:
    Store& store_;
    const ReplayVerifier& verifier_;
    std::string workerId_;
    WorkerSettings settings_;
    int64_t completed_ = 0;
};

}  // namespace server
