#pragma once

#include <optional>
#include <string>

#include "SettingsUI/Favicons/FaviconDecoder.hpp"
#include "SettingsUI/Favicons/FaviconStoreDiscovery.hpp"
#include "WayruneCore/Concurrency/Cancellation.hpp"

namespace wayrune::FaviconDatabaseReader {

// The file URI that opens `file` read-only: "file:" and the absolute path with every byte
// outside the unreserved characters and "/" percent-encoded (so "?", "#" and "%" in a
// folder name stay part of the path), then "?mode=ro".
std::string readOnlyURI(const std::filesystem::path& file);

// The best icon the store holds for pages of `host` (a normalised host: lower case, no
// port, no leading "www."), decoded to a thumbnail. The database belongs to a browser: it
// is opened read-only and query-only, with temporary storage in memory and a 50 ms busy
// time-out, and never written. The origins are bound as parameters. Up to three ranked
// candidates are tried until one decodes; for Firefox, when none of its pages' icons does,
// up to three of the origin's root icons (its "/favicon.ico") next.
//
// Nothing, never an exception, when the file cannot be opened, is locked, lacks the
// expected tables (views in their place count as lacking), holds no usable icon, when the
// lookup exceeds its budget of 100 million SQLite instructions, or when `cancel` fires; a
// statement still running when it fires is interrupted within 1000 SQLite instructions. Opens and
// closes its own connection; safe to call from any thread.
std::optional<FaviconBitmap> readIcon(const std::string& host, const FaviconStore& store,
                                      const FaviconDecoder& decoder,
                                      const CancelToken& cancel = {});

}  // namespace wayrune::FaviconDatabaseReader
