#pragma once
// A small side file whose disk space is claimed while there is room, so that a record can
// still be put down in it once the disk is full: it is written over in place, never grown.
// The record is framed with its length and a checksum, so one cut off part-way (the
// process killed mid-write) reads as damaged, never as a record.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>
#include "platform/io/Result.h"

namespace platform {

constexpr size_t kSlotBytes = 4096;
constexpr size_t kSlotHeaderBytes = 16;  // magic, length, checksum

// Makes `path` an empty slot of kSlotBytes, unless it is one already (what it holds is kept).
Status ReserveSlot(const std::string& path);
// Puts `payload` (at most kSlotBytes - kSlotHeaderBytes) in the slot and flushes it. Needs
// no new space when the slot was reserved; otherwise creates or grows the file.
Status WriteSlot(const std::string& path, const std::vector<uint8_t>& payload);
// The payload. NotFound when there is no slot or it is empty; Damaged when cut off or changed.
Result<std::vector<uint8_t>> ReadSlot(const std::string& path);
// Empties the slot and keeps its space. Nothing to do when there is no slot.
Status ClearSlot(const std::string& path);

}  // namespace platform
