#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace morva {

// Cuts a stream of typed bytes into lines at LF (a CR before it goes too). A line holds at most
// MaxLine bytes: past that the rest up to its line end is dropped, and onCut runs once for the line,
// at the moment it is cut. Each byte is looked at once, however a line comes in pieces, so endless
// input without a line end costs neither memory nor a search over what came before.
class LineSplitter {
public:
    static constexpr std::size_t MaxLine = 64 * 1024;

    LineSplitter(std::function<void(const std::string&)> onLine, std::function<void()> onCut)
        : onLine_(std::move(onLine)), onCut_(std::move(onCut)) {}

    void feed(std::string_view bytes);
    // The end of the input: a last line without a line end is handed on too.
    void end();

private:
    void take(std::string_view part);
    void finishLine();

    std::function<void(const std::string&)> onLine_;
    std::function<void()> onCut_;
    std::string pending_;
    bool cut_ = false;
};

}  // namespace morva
