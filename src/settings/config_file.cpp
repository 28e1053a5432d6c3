#include "settings/config_file.h"

#include "output/add_chat.h"
#include "output/palette.h"
#include "platform/files.h"

namespace morva {

ConfigSnapshot::ConfigSnapshot(const std::filesystem::path& path)
    : sections_(ReadWholeFile(path).bytes.value_or("")) {}

std::optional<std::string> ConfigSnapshot::lookup(const std::string& section, const std::string& key) const {
    return sections_.lookup(section, key);
}

std::string ConfigSnapshot::read(const std::string& section, const std::string& key) const {
    return lookup(section, key).value_or("");
}

std::vector<std::pair<std::string, std::string>> ConfigSnapshot::entries(const std::string& section) const {
    return sections_.entries(section);
}

std::string ConfigFile::bytesOnDisk() const {
    return ReadWholeFile(path_).bytes.value_or("");
}

std::optional<std::string> ConfigFile::unreadable() const {
    const FileContent content = ReadWholeFile(path_);
    if (content.bytes || content.missing) return std::nullopt;
    return content.error;
}

bool ConfigFile::changedOnDisk() const {
    return bytesOnDisk() != asRead_;
}

void ConfigFile::noteRead() {
    asRead_ = bytesOnDisk();
}

// A save over the file as it was read is the program's own change, not one to read back.
std::optional<std::string> ConfigFile::writeValue(const std::string& section, const std::string& key,
                                                  const std::string& value) {
    const FileContent content = ReadWholeFile(path_);
    if (!content.bytes && !content.missing) return "it could not be read (" + content.error + ")";
    std::string written = IniWrite(content.bytes.value_or(""), section, key, value);
    // The file holds the account's password: a new one is the user's alone.
    auto failure = ReplaceFileAtomically(path_, written, 0600);
    if (!failure && content.bytes.value_or("") == asRead_) asRead_ = std::move(written);
    return failure;
}

bool ConfigFile::WriteConfig(const std::string& section, const std::string& key, const std::string& value) {
    const auto failure = writeValue(section, key, value);
    // The window saves its size often: a lasting failure is told once, until a save works again.
    if (failure && !saveFailing_) {
        AddChat(output_,
                {{ColorError, "Bot: config.bot was not saved: " + path_.string() + ": " + *failure + "."}});
    }
    saveFailing_ = failure.has_value();
    return !failure;
}

}  // namespace morva
