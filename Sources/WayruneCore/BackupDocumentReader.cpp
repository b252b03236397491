#include "WayruneCore/BackupDocumentReader.hpp"

#include <array>
#include <streambuf>

#include "WayruneCore/RuleExportBundle.hpp"
#include "WayruneCore/Unicode.hpp"
#include "WayruneCore/WayruneError.hpp"

namespace wayrune {

namespace {

// Passes a stream's bytes on until `limit` of them have gone by, then ends as if the
// document did, and remembers that it was cut.
class LimitedBuffer final : public std::streambuf {
public:
    LimitedBuffer(std::streambuf& source, std::uint64_t limit) : source_(source), left_(limit) {}
    bool wasCut() const { return cut_; }

protected:
    int_type underflow() override {
        if (gptr() < egptr()) {
            return traits_type::to_int_type(*gptr());
        }
        const auto wanted = static_cast<std::streamsize>(
            std::min<std::uint64_t>(buffer_.size(), left_ == 0 ? 1 : left_));
        const std::streamsize got = source_.sgetn(buffer_.data(), wanted);
        if (got <= 0) {
            return traits_type::eof();
        }
        if (left_ == 0) {
            cut_ = true;
            return traits_type::eof();
        }
        left_ -= static_cast<std::uint64_t>(got);
        setg(buffer_.data(), buffer_.data(), buffer_.data() + got);
        return traits_type::to_int_type(*gptr());
    }

private:
    std::streambuf& source_;
    std::uint64_t left_;
    bool cut_ = false;
    std::array<char, 64 * 1024> buffer_{};
};

enum class Records { none, rules, favorites, blacklist };

Records recordsOf(const std::string& key) {
    if (key == "rules") {
        return Records::rules;
    }
    if (key == "favorites") {
        return Records::favorites;
    }
    if (key == "blacklist") {
        return Records::blacklist;
    }
    return Records::none;
}

}  // namespace

RuleExportBundle readBackupDocument(std::istream& input, std::uint64_t maxBytes,
                                    const BackupRecordHandlers& handlers) {
    if (input.rdbuf() == nullptr) {
        throw WayruneError::invalidInput("backup cannot be read");
    }
    LimitedBuffer limited(*input.rdbuf(), maxBytes);
    std::istream bounded(&limited);
    Records current = Records::none;
    std::size_t index = 0;

    // A record is complete when its value ends at depth 2 (inside one of the three lists
    // of the top object); it is decoded, handed out and dropped from the document, so the
    // lists stay empty however long they are.
    const auto callback = [&](int depth, nlohmann::json::parse_event_t event,
                              nlohmann::json& parsed) {
        using Event = nlohmann::json::parse_event_t;
        if (depth == 1 && event == Event::key) {
            current = recordsOf(parsed.get<std::string>());
            index = 0;
            return true;
        }
        const bool recordEnds =
            event == Event::object_end || event == Event::array_end || event == Event::value;
        if (depth != 2 || !recordEnds || current == Records::none) {
            return true;
        }
        const std::string at = "[" + std::to_string(index++) + "]";
        try {
            switch (current) {
                case Records::rules:
                    handlers.rule(MemoryRule::fromJSON(parsed, JSONDateForm::iso8601));
                    break;
                case Records::favorites:
                    handlers.favorite(FavoriteFolder::fromJSON(parsed, JSONDateForm::iso8601));
                    break;
                case Records::blacklist:
                    handlers.blacklistEntry(
                        BlacklistEntry::fromJSON(parsed, JSONDateForm::iso8601));
                    break;
                case Records::none:
                    break;
            }
        } catch (const WayruneError& error) {
            if (error.kind() != WayruneError::Kind::invalidInput) {
                throw;
            }
            const char* list = current == Records::rules       ? "rules"
                               : current == Records::favorites ? "favorites"
                                                               : "blacklist";
            throw WayruneError::invalidInput("RuleExportBundle \"" + std::string(list) + "\"" + at +
                                             ": " + error.message());
        }
        return false;
    };

    nlohmann::json document;
    try {
        document = nlohmann::json::parse(bounded, callback);
    } catch (const nlohmann::json::exception& error) {
        if (limited.wasCut()) {
            throw WayruneError::invalidInput("backup is larger than " + std::to_string(maxBytes) +
                                             " bytes");
        }
        // The parser's message quotes the token it stopped at, which may be the whole file.
        throw WayruneError::invalidInput("backup is not JSON: " +
                                         unicode::excerpt(error.what(), 160));
    }
    if (limited.wasCut()) {
        throw WayruneError::invalidInput("backup is larger than " + std::to_string(maxBytes) +
                                         " bytes");
    }
    return RuleExportBundle::fromJSON(document, JSONDateForm::iso8601);
}

}  // namespace wayrune
