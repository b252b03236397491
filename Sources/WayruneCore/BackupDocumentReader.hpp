#pragma once

#include <cstdint>
#include <functional>
#include <istream>
#include <string>

#include "WayruneCore/BlacklistEntry.hpp"
#include "WayruneCore/Concurrency/Cancellation.hpp"
#include "WayruneCore/FavoriteFolder.hpp"
#include "WayruneCore/MemoryRule.hpp"

namespace wayrune {

// Reads a rule backup (the document `RuleExportBundle::toBackupJSON` writes) from a
// stream one record at a time, so that a backup of any number of rules costs the memory of
// one record: each rule, favourite and blacklist entry goes to its handler as soon as it
// is decoded, in the order of the document (its keys are sorted, so the version comes
// last). What it returns, the bundle's other fields with empty lists, is known only once
// the document has ended.
//
// Throws `WayruneError::invalidInput` when the document is not JSON, is longer than
// `maxBytes`, or any part of it fails to decode, with a message carrying at most a short
// excerpt of the document; whatever a handler throws passes through. Records handed out
// before a failure were handed out: the caller undoes them (the store imports in one
// transaction).
struct BackupRecordHandlers {
    std::function<void(MemoryRule)> rule;
    std::function<void(FavoriteFolder)> favorite;
    std::function<void(BlacklistEntry)> blacklistEntry;
};

struct RuleExportBundle;

// How a backup import is bounded, watched and stopped.
struct BackupImportProgress {
    // Larger than any backup a user makes (a million rules take about 280 MB), small
    // enough that a file that is no backup is refused rather than read.
    static constexpr std::uint64_t defaultMaxBytes = 512ULL * 1024 * 1024;

    std::uint64_t maxBytes = defaultMaxBytes;
    // Records between two reports and two looks at `cancel`.
    std::int64_t interval = 1000;
    // Hears the count of records read so far; called on the importing thread.
    std::function<void(std::int64_t)> report;
    CancelToken cancel;
};

RuleExportBundle readBackupDocument(std::istream& input, std::uint64_t maxBytes,
                                    const BackupRecordHandlers& handlers);

}  // namespace wayrune
