#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files.h"

namespace morva {

class Output;

// The texts of one list file: its name and the starts of its read and write error lines.
struct ListFileNames {
    const char* fileName;
    const char* loadError;
    const char* saveError;
};

// One list file of the profile (acces.bot, safelist.bot, filter.bot): its entries, whether they are
// the file's, and the error lines of its reads and writes. A list whose file exists but could not be
// read is never written over it, so a passing read error cannot empty the file.
class NameList {
public:
    NameList(const std::filesystem::path& folder, ListFileNames names, Output& output)
        : path_(folder / names.fileName), names_(names), output_(output) {}

    const std::vector<std::string>& entries() const { return entries_; }
    bool loaded() const { return loaded_; }
    const char* fileName() const { return names_.fileName; }

    // In memory only.
    void append(std::string entry) { entries_.push_back(std::move(entry)); }
    void clear() { entries_.clear(); }
    // position counts from 1; a position outside the list changes nothing.
    void removeAt(int position);

    // Appends what the file holds; a missing file adds nothing, without a word.
    void load();
    // Reads the file again only to learn whether it can be read; a list that was not the file's becomes
    // the file's once it can.
    void reload();
    // Replaces the file whole with entries and says true, or leaves it and prints an error line.
    bool save() const;
    // Changes the list only when its file takes the change, so the list and the file never part.
    template <class Edit>
    bool editSaved(Edit edit) {
        if (!loaded_) return false;
        std::vector<std::string> edited = entries_;
        edit(edited);
        if (!write(edited)) return false;
        entries_ = std::move(edited);
        return true;
    }

private:
    // The file as read, told when it exists but could not be read.
    FileContent read() const;
    bool write(const std::vector<std::string>& entries) const;
    void error(const std::string& line) const;

    std::filesystem::path path_;
    ListFileNames names_;
    Output& output_;
    std::vector<std::string> entries_;
    bool loaded_ = true;
};

}  // namespace morva
