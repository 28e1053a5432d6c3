#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files.h"

namespace morva {

class Output;

// One list file of the profile (acces.bot, safelist.bot, filter.bot): its entries, whether they are
// the file's, and the error lines of its reads and writes. A list whose file exists but could not be
// read is never written over it, so a passing read error cannot empty the file.
class NameList {
public:
    NameList(const char* fileName, const char* loadError, const char* saveError)
        : fileName_(fileName), loadError_(loadError), saveError_(saveError) {}

    const std::vector<std::string>& entries() const { return entries_; }
    bool loaded() const { return loaded_; }
    const char* fileName() const { return fileName_; }

    // In memory only.
    void append(std::string entry) { entries_.push_back(std::move(entry)); }
    void clear() { entries_.clear(); }
    // position counts from 1; a position outside the list changes nothing.
    void removeAt(int position);

    // Appends what the file in folder holds; a missing file adds nothing, without a word.
    void load(const std::filesystem::path& folder, Output& output);
    // Reads the file again only to learn whether it can be read; a list that was not the file's becomes
    // the file's once it can.
    void reload(const std::filesystem::path& folder, Output& output);
    // Replaces the file whole with entries and says true, or leaves it and prints an error line.
    bool save(const std::filesystem::path& folder, Output& output) const;
    // Changes the list only when its file takes the change, so the list and the file never part.
    template <class Edit>
    bool editSaved(const std::filesystem::path& folder, Output& output, Edit edit) {
        if (!loaded_) return false;
        std::vector<std::string> edited = entries_;
        edit(edited);
        if (!write(folder, output, edited)) return false;
        entries_ = std::move(edited);
        return true;
    }

private:
    // The file as read, told when it exists but could not be read.
    FileContent read(const std::filesystem::path& folder, Output& output) const;
    bool write(const std::filesystem::path& folder, Output& output,
               const std::vector<std::string>& entries) const;

    const char* fileName_;
    const char* loadError_;
    const char* saveError_;
    std::vector<std::string> entries_;
    bool loaded_ = true;
};

}  // namespace morva
