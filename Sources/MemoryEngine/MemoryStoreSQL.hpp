#pragma once

#include <string_view>

namespace wayrune::MemoryStoreSQL {

// The twelve rule columns in the order `MemoryStore::decodeRule` reads them, and the
// table; callers append their WHERE and ORDER BY.
inline constexpr std::string_view selectRuleColumns =
    "SELECT id, category, source_type, scope, value, action, folder_path,\n"
    "       is_pinned, hit_count, created_at, last_used_at, note\n"
    "FROM memory_rules\n";

}  // namespace wayrune::MemoryStoreSQL
