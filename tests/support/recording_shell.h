/*
 * Implements the shell interface in memory for tests: each request the core makes is stored in a
 * public field a test can read, and a few fields feed values back to the core, such as the window
 * geometry, the caption and whether opening an external target works.
 */
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "platform/memory_pane.h"
#include "platform/shell.h"

namespace morva::testing {

// A shell that remembers what the core asked of it.
class RecordingShell : public Shell {
public:
    void setCaption(const std::string& text) override { captionText = text; }
    std::string caption() const override { return captionText; }
    WindowGeometry windowGeometry() const override { return geometry; }
    void setWindowMeasure(WindowMeasure measure, double twips) override;
    void setChannelLabel(const std::string& text) override { channelLabel = text; }

    void trayMinimize() override;
    void trayRestore() override;
    void traySetTip(const std::string& tip) override;

    void whisperWindowOpen(int slot, const std::string& caption) override;
    void whisperWindowActivate(int slot) override { activations.push_back(slot); }
    // operator[] makes a pane for a slot not seen before, so asking for any slot's pane always
    // returns one.
    Pane& whisperWindowPane(int slot) override { return whisperPanes[slot]; }

    void setFavoriteCaption(int entry, const std::string& caption) override {
        // at() throws std::out_of_range for an entry outside 0 to 4, so a bad index fails the test
        // instead of writing past the array.
        favoriteCaptions.at(entry) = caption;
    }
    void enableFavorite(int entry) override { favoriteEnabled.at(entry) = true; }
    void setWhisperWindowEntryEnabled(bool enabled) override { whisperEntryEnabled = enabled; }
    void relayout(bool whispersPaneShown) override { relayouts.push_back(whispersPaneShown); }

    // The target is recorded even when openWorks is false, so a test can check what was tried.
    bool openExternal(const std::string& target) override {
        opened.push_back(target);
        return openWorks;
    }
    void endProgram() override { ++ends; }

    // Returned as it stands by windowGeometry(); a test may change it before the core reads it.
    WindowGeometry geometry{12495, 8340, 1200, 2400};
    std::string captionText;
    std::string channelLabel = "Channel [0]";
    bool inTray = false;
    std::string trayTip;
    std::map<int, std::string> whisperCaptions;
    std::vector<int> activations;
    // std::map keeps each pane at a fixed address, so a reference returned by whisperWindowPane
    // stays valid while more slots are added.
    std::map<int, MemoryPane> whisperPanes;
    std::array<std::string, 5> favoriteCaptions;
    std::array<bool, 5> favoriteEnabled{};
    bool whisperEntryEnabled = false;
    // One entry per relayout call, in call order.
    std::vector<bool> relayouts;
    std::vector<std::string> opened;
    // Whether the desktop has a program that opens what it is asked to.
    bool openWorks = true;
    // Counts endProgram calls; nothing is ended.
    int ends = 0;
};

}  // namespace morva::testing
