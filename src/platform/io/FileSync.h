#pragma once
// Makes files just written survive the process. On the desktop the atomic write has already
// flushed them to disk; in the browser the data folder lives in memory and is copied to the
// page's IndexedDB, which this starts (asynchronously: the page coalesces the copies).
namespace platform {

void PersistWrittenFiles();

// The browser refused to keep the copy (its storage quota, or storage turned off for the
// site). The page reports the first refusal; the game takes it, once, to tell the player.
void ReportStoreRefused();
bool StoreRefusedPending();
void TakeStoreRefused();

}  // namespace platform
