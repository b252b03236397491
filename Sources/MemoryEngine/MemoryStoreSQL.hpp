#pragma once

#include <string>
#include <string_view>

namespace wayrune::MemoryStoreSQL {

// The twelve rule columns in the order `MemoryStore::decodeRule` reads them, and the
// table; callers append their WHERE and ORDER BY.
inline constexpr std::string_view selectRuleColumns =
    "SELECT id, category, source_type, scope, value, action, folder_path,\n"
    "       is_pinned, hit_count, created_at, last_used_at, note\n"
    "FROM memory_rules\n";

// The most recent window-title rule of an application (bound: scope, then action); served
// by the partial index idx_memory_rules_recent_title.
inline std::string selectLatestWindowRule() {
    return std::string(selectRuleColumns) +
           "WHERE scope = ? AND action = ? AND source_type = 'windowTitle'\n"
           "ORDER BY last_used_at DESC, rowid DESC LIMIT 1;";
}

}  // namespace wayrune::MemoryStoreSQL
