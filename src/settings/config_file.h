#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "settings/ini_text.h"

namespace morva {

class Output;

// A snapshot of config.bot for reading many keys at once; a missing file reads as empty.
class ConfigSnapshot {
public:
    explicit ConfigSnapshot(const std::filesystem::path& path);
    std::optional<std::string> lookup(const std::string& section, const std::string& key) const;
    std::string read(const std::string& section, const std::string& key) const;
    // Every key of a section, for reading many keys of one section in one pass.
    std::vector<std::pair<std::string, std::string>> entries(const std::string& section) const;

private:
    IniSections sections_;
};

// config.bot of a profile: its keys read and written one at a time, and what the last load read, so
// that a change made by someone else is seen.
class ConfigFile {
public:
    ConfigFile(std::filesystem::path path, Output& output) : path_(std::move(path)), output_(output) {}

    const std::filesystem::path& path() const { return path_; }
    ConfigSnapshot snapshot() const { return ConfigSnapshot(path_); }
    // Why the file, which is there, cannot be read; nothing when it can be, or is missing.
    std::optional<std::string> unreadable() const;
    // Writes key=value, creating what is missing (a new file is readable by its owner only); the file
    // is replaced whole or not at all, never when it exists but could not be read. Returns false when
    // the file could not be written, after an error line (one for a run of failures).
    bool WriteConfig(const std::string& section, const std::string& key, const std::string& value);

    // Whether the file on disk is not what the last load read (saves of the program's own aside).
    bool changedOnDisk() const;
    // Remembers the file as it is on disk, for changedOnDisk; a load calls it.
    void noteRead();

private:
    std::string bytesOnDisk() const;
    // Why the file could not take a new value, or nothing when it did.
    std::optional<std::string> writeValue(const std::string& section, const std::string& key,
                                          const std::string& value);

    std::filesystem::path path_;
    Output& output_;
    // The file as the last load read it, with the program's own saves since.
    std::string asRead_;
    // The last save failed (and was reported).
    bool saveFailing_ = false;
};

}  // namespace morva
