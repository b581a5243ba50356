/*
 * Polls the store for replay jobs and settles each one as verified or rejected, or hands it back
 * when the verifier was unavailable. Run loops over RunOnce, whose result tells it whether to take
 * the idle pause. The store decides through CompleteJob whether this worker's result still counts.
 */
#include "server/VerificationWorker.h"
#include <chrono>
#include <thread>
#include "server/ServerLog.h"
#include "server/StoreError.h"

namespace server {

VerificationWorker::VerificationWorker(Store& store, const ReplayVerifier& verifier, std::string workerId,
                                       WorkerSettings settings)
    : store_(store), verifier_(verifier), workerId_(std::move(workerId)), settings_(settings) {}

bool VerificationWorker::RunOnce() {
    const auto job = store_.ClaimJob(workerId_, settings_.leaseSeconds);
    if (!job) return false;
    Verdict verdict;
    // With a limit of 3, a job claimed with attempts at 3 is still verified; at 4 it is rejected
    // without running the verifier.
    if (job->attempts > settings_.maxAttempts) {
        verdict = Verdict{Verdict::Kind::Rejected,
                          "the replay could not be verified in " + std::to_string(settings_.maxAttempts) + " attempts", {}};
    } else {
        // The attempt number gives each retry of the same replay a different name.
        verdict = verifier_.Verify(job->replay, job->digest.substr(0, 16) + "-" + std::to_string(job->attempts));
    }
    if (verdict.kind == Verdict::Kind::Unavailable) {
        // Not the replay's fault: the job goes back, uncounted, and this worker pauses.
        ServerLog::Error("worker " + workerId_ + ": " + verdict.reason + " (run " + job->digest + ")");
        store_.ReleaseJob(job->runId, workerId_);
        std::this_thread::sleep_for(std::chrono::seconds(settings_.unavailablePauseSeconds));
        // True although nothing was completed: the pause has been taken here, so Run adds no idle
        // pause.
        return true;
    }
    const RunStatus status = verdict.kind == Verdict::Kind::Verified ? RunStatus::Verified : RunStatus::Rejected;
    if (store_.CompleteJob(job->runId, workerId_, status, verdict.reason, verdict.figures)) {
        ++completed_;
    } else {
        ServerLog::Info("worker " + workerId_ + ": lease on run " + job->digest + " was lost; its result is another's");
    }
    return true;
}

// `stop` is read only between rounds, so a job or pause under way finishes first. After a
// StoreError `worked` is still false, and the idle pause follows the one-second one.
void VerificationWorker::Run(const std::atomic<bool>& stop) {
    while (!stop.load()) {
        bool worked = false;
        try {
            worked = RunOnce();
        } catch (const StoreError& error) {
            ServerLog::Error("worker " + workerId_ + ": " + error.what());
            std::this_thread::sleep_for(std::chrono::seconds(1));
        }
        if (!worked) std::this_thread::sleep_for(std::chrono::milliseconds(settings_.idleMilliseconds));
    }
}

}  // namespace server
