#pragma once

#include <string>
#include <string_view>

namespace morva {

// The code of the program a member uses ("STAR", "W2BN"), as the server names it. Panes, the member
// list and scripts show it as a tag in brackets.
class ProductCode {
public:
    ProductCode() = default;
    explicit ProductCode(std::string_view code) : code_(code) {}

    // From a text-protocol event line's tag: the text between its brackets, or all of it without them.
    static ProductCode FromTag(std::string_view tag);
    // From a packet's statistics string, which starts with the code written backwards ("RATS").
    static ProductCode FromStatistics(std::string_view statistics);

    const std::string& code() const { return code_; }
    // "[STAR]"; nothing for a member whose product the server did not name.
    std::string tag() const { return code_.empty() ? std::string() : "[" + code_ + "]"; }
    bool operator==(const ProductCode&) const = default;

private:
    std::string code_;
};

}  // namespace morva
