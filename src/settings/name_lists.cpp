/*
 * Gives the access, safe and filter lists their file format, their loading and saving, and their
 * look-ups, each reached through the NameList that Settings holds. Access and safe changes go
 * through editSaved, so they change only when the file write succeeds. The filter list is edited
 * in memory and saved by its caller. Name comparisons use SameUserName; filter matching uses
 * LikeMatch on lower-cased text.
 */
#include "settings/name_lists.h"

#include <algorithm>
#include <iterator>

#include "platform/text_case.h"
#include "platform/user_name.h"
#include "settings/like_match.h"
#include "settings/settings.h"

namespace morva {

namespace {

// Removes only the first matching entry, so a name added twice needs two removals. A name not in
// the list leaves the list as it was, and the caller's save still rewrites the file.
void removeFirstNoCase(std::vector<std::string>& entries, std::string_view name) {
    const auto found =
        std::ranges::find_if(entries, [name](const std::string& e) { return SameUserName()(e, name); });
    if (found != entries.end()) entries.erase(found);
}

}  // namespace

// Empty lines inside the file become empty entries. For example, "a\r\n\nb" gives "a", "", "b":
// the CR LF ends "a", the lone LF ends an empty line, and "b" is taken after the loop.
std::vector<std::string> ParseListFile(std::string_view bytes) {
    std::vector<std::string> entries;
    std::size_t start = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r' && bytes[i] != '\n') continue;
        entries.emplace_back(bytes.substr(start, i - start));
        // A CR followed by LF is one line end, not two, so files written with CR LF produce no
        // empty entries between lines.
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < bytes.size()) entries.emplace_back(bytes.substr(start));
    return entries;
}

std::string FormatListFile(const std::vector<std::string>& entries) {
    std::string bytes;
    // Entries are written as they are; an entry that holds a CR or LF would read back as more than
    // one entry.
    for (const auto& entry : entries) bytes += entry + "\r\n";
    return bytes;
}

bool ContainsNoCase(const std::vector<std::string>& entries, std::string_view name) {
    return std::ranges::any_of(entries, [name](const std::string& e) { return SameUserName()(e, name); });
}

bool MatchesSafeEntry(std::string_view name, std::string_view entry) {
    // Only "*" turns an entry into a pattern, so an entry such as "a?b" is compared as a plain
    // name, without its "?" acting as a wildcard.
    if (entry.find('*') != std::string_view::npos) return NameMatches(name, entry);
    return SameUserName()(entry, name);
}

bool MatchesAnyFilter(const std::vector<std::string>& patterns, std::string_view text) {
    // Unlike name patterns, filter patterns keep every LikeMatch element, so "#" and "[list]" are
    // special here. Each pattern is lower-cased again on every call.
    const std::string lowered = LowerCase(text);
    return std::ranges::any_of(patterns,
                               [&lowered](const std::string& p) { return LikeMatch(lowered, LowerCase(p)); });
}

void Acceslist(Settings& settings) {
    // Cleared first because load appends.
    ClearAcces(settings);
    settings.accesNames().load();
}

void Safelist(Settings& settings) {
    ClearSafelist(settings);
    settings.safeNames().load();
}

void Shitlist(Settings& settings) {
    // No clear here, so a second call adds the file's lines again after the ones already held.
    settings.filterPatterns().load();
}

void ReloadFilterList(Settings& settings) {
    settings.filterPatterns().reload();
}

bool WriteAccesList(Settings& settings) {
    return settings.accesNames().save();
}

bool WriteSafelist(Settings& settings) {
    return settings.safeNames().save();
}

bool WriteFilter(Settings& settings) {
    return settings.filterPatterns().save();
}

bool AddAcces(Settings& settings, const std::string& name) {
    // Duplicates are not checked; the same name can be added, and saved, more than once.
    return settings.accesNames().editSaved([&](auto& entries) { entries.push_back(name); });
}

bool RemoveAcces(Settings& settings, std::string_view name) {
    return settings.accesNames().editSaved([&](auto& entries) { removeFirstNoCase(entries, name); });
}

void ClearAcces(Settings& settings) {
    settings.accesNames().clear();
}

bool AddSafe(Settings& settings, const std::string& entry) {
    return settings.safeNames().editSaved([&](auto& entries) { entries.push_back(entry); });
}

bool RemoveSafe(Settings& settings, std::string_view name) {
    return settings.safeNames().editSaved([&](auto& entries) { removeFirstNoCase(entries, name); });
}

void ClearSafelist(Settings& settings) {
    settings.safeNames().clear();
}

void AddFilter(Settings& settings, const std::string& pattern) {
    settings.filterPatterns().append(pattern);
}

void RemoveFilterAt(Settings& settings, int position) {
    settings.filterPatterns().removeAt(position);
}

bool IsAcces(const Settings& settings, std::string_view name) {
    // The master test compares with SameUserName, so the master matches in any case.
    return name.empty() || SameUserName()(name, settings.config().Master) ||
           ContainsNoCase(settings.accesNames().entries(), name);
}

bool IsSafe(const Settings& settings, std::string_view name) {
    return IsAcces(settings, name) ||
           std::ranges::any_of(settings.safeNames().entries(),
                               [name](const std::string& e) { return MatchesSafeEntry(name, e); });
}

bool IsFiltered(const Settings& settings, std::string_view text) {
    return MatchesAnyFilter(settings.filterPatterns().entries(), text);
}

}  // namespace morva
