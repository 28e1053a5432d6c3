#include "settings/name_list.h"

#include <algorithm>
#include <iterator>

#include "output/add_chat.h"
#include "output/palette.h"
#include "settings/name_lists.h"

namespace morva {

namespace {
void error(Output& output, const std::string& line) {
    AddChat(output, {{ColorError, line}});
}
}  // namespace

void NameList::removeAt(int position) {
    if (position < 1 || static_cast<std::size_t>(position) > entries_.size()) return;
    entries_.erase(entries_.begin() + (position - 1));
}

FileContent NameList::read(const std::filesystem::path& folder, Output& output) const {
    const auto path = folder / fileName_;
    FileContent content = ReadWholeFile(path);
    if (!content.bytes && !content.missing)
        error(output, std::string(loadError_) + ": " + path.string() + ": " + content.error + ".");
    return content;
}

// A missing file is an empty list: writing it later loses nothing.
void NameList::load(const std::filesystem::path& folder, Output& output) {
    const FileContent content = read(folder, output);
    loaded_ = content.bytes || content.missing;
    if (content.bytes) std::ranges::move(ParseListFile(*content.bytes), std::back_inserter(entries_));
}

void NameList::reload(const std::filesystem::path& folder, Output& output) {
    const bool wasLoaded = loaded_;
    const FileContent content = read(folder, output);
    loaded_ = content.bytes || content.missing;
    if (!wasLoaded && content.bytes) entries_ = ParseListFile(*content.bytes);
}

bool NameList::save(const std::filesystem::path& folder, Output& output) const {
    return write(folder, output, entries_);
}

bool NameList::write(const std::filesystem::path& folder, Output& output,
                     const std::vector<std::string>& entries) const {
    const auto path = folder / fileName_;
    if (!loaded_) {
        error(output, std::string(saveError_) + ": " + path.string() +
                          " could not be read, so it is not written over.");
        return false;
    }
    if (const auto reason = ReplaceFileAtomically(path, FormatListFile(entries))) {
        error(output, std::string(saveError_) + ": " + path.string() + ": " + *reason + ".");
        return false;
    }
    return true;
}

}  // namespace morva
