/*
 * Wraps a POSIX memory stream; open_memstream keeps buffer_ and size_ updated at each flush.
 */
#include "support/captured_output.h"

#include <cstdlib>

namespace morva::testing {

CapturedOutput::CapturedOutput() : file_(open_memstream(&buffer_, &size_)) {}

CapturedOutput::~CapturedOutput() {
    std::fclose(file_);
    std::free(buffer_);
}

}  // namespace morva::testing
