#pragma once

#include <cstdio>
#include <string>

namespace morva::testing {

// A stream into memory. What it shows is only what has been flushed to it, so a test sees exactly
// what has reached the stream.
class CapturedOutput {
public:
    CapturedOutput();
    ~CapturedOutput();
    CapturedOutput(const CapturedOutput&) = delete;
    CapturedOutput& operator=(const CapturedOutput&) = delete;

    std::FILE* file() { return file_; }
    std::string flushed() const { return std::string(buffer_, size_); }

private:
    char* buffer_ = nullptr;
    std::size_t size_ = 0;
    std::FILE* file_;
};

}  // namespace morva::testing
