/*
 * Keeps one list file and its in-memory entries in step. The read step reports a file that exists
 * but could not be read, and load and reload set loaded_ from whether the last read worked. The
 * write step refuses while loaded_ is false, so save and editSaved never replace a file whose
 * contents were not taken in. Each failure becomes one error-colored chat line built from the
 * list's error prefix and its path.
 */
#include "settings/name_list.h"

#include <algorithm>
#include <iterator>

#include "output/add_chat.h"
#include "output/palette.h"
#include "settings/name_lists.h"

namespace morva {

void NameList::error(const std::string& line) const {
    AddChat(output_, {{ColorError, line}});
}

void NameList::removeAt(int position) {
    // The test for below 1 comes first, so a negative never becomes a huge size_t. With 3 entries,
    // position 3 erases index 2 and position 4 does nothing.
    if (position < 1 || static_cast<std::size_t>(position) > entries_.size()) return;
    entries_.erase(entries_.begin() + (position - 1));
}

FileContent NameList::read() const {
    FileContent content = ReadWholeFile(path_);
    // A missing file has no bytes but is not an error, so it stays silent.
    if (!content.bytes && !content.missing)
        error(std::string(names_.loadError) + ": " + path_.string() + ": " + content.error + ".");
    return content;
}

// A missing file is an empty list: writing it later loses nothing.
void NameList::load() {
    const FileContent content = read();
    loaded_ = content.bytes || content.missing;
    if (content.bytes) std::ranges::move(ParseListFile(*content.bytes), std::back_inserter(entries_));
}

void NameList::reload() {
    const bool wasLoaded = loaded_;
    const FileContent content = read();
    loaded_ = content.bytes || content.missing;
    // A list that already loaded keeps its entries, so edits made in memory survive the reload.
    // Only a list whose earlier read failed is replaced from the file.
    if (!wasLoaded && content.bytes) entries_ = ParseListFile(*content.bytes);
}

bool NameList::save() const {
    return write(entries_);
}

bool NameList::write(const std::vector<std::string>& entries) const {
    // Writing after a failed read would replace the file's unread lines with whatever the memory
    // holds.
    if (!loaded_) {
        error(std::string(names_.saveError) + ": " + path_.string() +
              " could not be read, so it is not written over.");
        return false;
    }
    if (const auto reason = ReplaceFileAtomically(path_, FormatListFile(entries))) {
        error(std::string(names_.saveError) + ": " + path_.string() + ": " + *reason + ".");
        return false;
    }
    return true;
}

}  // namespace morva
