#include "settings/name_lists.h"

#include <algorithm>
#include <iterator>

#include "platform/text_case.h"
#include "settings/like_match.h"
#include "settings/settings.h"

namespace morva {

namespace {

void removeFirstNoCase(std::vector<std::string>& entries, std::string_view name) {
    const auto found =
        std::ranges::find_if(entries, [name](const std::string& e) { return EqualsNoCase(e, name); });
    if (found != entries.end()) entries.erase(found);
}

}  // namespace

std::vector<std::string> ParseListFile(std::string_view bytes) {
    std::vector<std::string> entries;
    std::size_t start = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r' && bytes[i] != '\n') continue;
        entries.emplace_back(bytes.substr(start, i - start));
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < bytes.size()) entries.emplace_back(bytes.substr(start));
    return entries;
}

std::string FormatListFile(const std::vector<std::string>& entries) {
    std::string bytes;
    for (const auto& entry : entries) bytes += entry + "\r\n";
    return bytes;
}

bool ContainsNoCase(const std::vector<std::string>& entries, std::string_view name) {
    return std::ranges::any_of(entries, [name](const std::string& e) { return EqualsNoCase(e, name); });
}

bool MatchesSafeEntry(std::string_view name, std::string_view entry) {
    if (entry.find('*') != std::string_view::npos) return NameMatches(name, entry);
    return EqualsNoCase(entry, name);
}

bool MatchesAnyFilter(const std::vector<std::string>& patterns, std::string_view text) {
    const std::string lowered = LowerCase(text);
    return std::ranges::any_of(patterns,
                               [&lowered](const std::string& p) { return LikeMatch(lowered, LowerCase(p)); });
}

void Acceslist(Settings& settings) {
    ClearAcces(settings);
    settings.AccesNames.load(settings.ProfileDir, settings.output);
}

void Safelist(Settings& settings) {
    ClearSafelist(settings);
    settings.SafeNames.load(settings.ProfileDir, settings.output);
}

void Shitlist(Settings& settings) {
    settings.FilterPatterns.load(settings.ProfileDir, settings.output);
}

void ReloadFilterList(Settings& settings) {
    settings.FilterPatterns.reload(settings.ProfileDir, settings.output);
}

bool WriteAccesList(Settings& settings) {
    return settings.AccesNames.save(settings.ProfileDir, settings.output);
}

bool WriteSafelist(Settings& settings) {
    return settings.SafeNames.save(settings.ProfileDir, settings.output);
}

bool WriteFilter(Settings& settings) {
    return settings.FilterPatterns.save(settings.ProfileDir, settings.output);
}

bool AddAcces(Settings& settings, const std::string& name) {
    return settings.AccesNames.editSaved(settings.ProfileDir, settings.output,
                                         [&](auto& entries) { entries.push_back(name); });
}

bool RemoveAcces(Settings& settings, std::string_view name) {
    return settings.AccesNames.editSaved(settings.ProfileDir, settings.output,
                                         [&](auto& entries) { removeFirstNoCase(entries, name); });
}

void ClearAcces(Settings& settings) {
    settings.AccesNames.clear();
}

bool AddSafe(Settings& settings, const std::string& entry) {
    return settings.SafeNames.editSaved(settings.ProfileDir, settings.output,
                                        [&](auto& entries) { entries.push_back(entry); });
}

bool RemoveSafe(Settings& settings, std::string_view name) {
    return settings.SafeNames.editSaved(settings.ProfileDir, settings.output,
                                        [&](auto& entries) { removeFirstNoCase(entries, name); });
}

void ClearSafelist(Settings& settings) {
    settings.SafeNames.clear();
}

void AddFilter(Settings& settings, const std::string& pattern) {
    settings.FilterPatterns.append(pattern);
}

void RemoveFilterAt(Settings& settings, int position) {
    settings.FilterPatterns.removeAt(position);
}

bool IsAcces(const Settings& settings, std::string_view name) {
    return name.empty() || EqualsNoCase(name, settings.BotConfig.Master) ||
           ContainsNoCase(settings.AccesNames.entries(), name);
}

bool IsSafe(const Settings& settings, std::string_view name) {
    return IsAcces(settings, name) ||
           std::ranges::any_of(settings.SafeNames.entries(),
                               [name](const std::string& e) { return MatchesSafeEntry(name, e); });
}

bool IsFiltered(const Settings& settings, std::string_view text) {
    return MatchesAnyFilter(settings.FilterPatterns.entries(), text);
}

}  // namespace morva
