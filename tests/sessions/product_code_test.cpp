/*
 * Checks that ProductCode reads the same code from a chat tag, with or without brackets, or from a
 * statistics string, and writes it back as a bracketed tag.
 */
#include "sessions/product_code.h"

#include <gtest/gtest.h>

namespace morva {
namespace {

// FromStatistics reverses the first word, e.g. "RATS 0 0 0" gives STAR and "XRB" gives BRX. An
// empty code gives an empty tag rather than "[]", while a lone "[" is kept as the code itself.
TEST(ProductCode, ReadsTheCodeFromATagOrFromStatistics) {
    const struct {
        ProductCode read;
        const char* code;
        const char* tag;
    } cases[] = {
        {ProductCode::FromTag("[STAR]"), "STAR", "[STAR]"},
        // A server that leaves out the brackets names the same product.
        {ProductCode::FromTag("STAR"), "STAR", "[STAR]"},
        {ProductCode::FromTag("[BRX]"), "BRX", "[BRX]"},
        {ProductCode::FromTag("["), "[", "[[]"},
        {ProductCode::FromTag("[]"), "", ""},
        {ProductCode::FromTag(""), "", ""},
        {ProductCode::FromStatistics("RATS 0 0 0"), "STAR", "[STAR]"},
        {ProductCode::FromStatistics("XRB"), "BRX", "[BRX]"},
        {ProductCode::FromStatistics(""), "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        EXPECT_EQ(c.read.code(), c.code);
        EXPECT_EQ(c.read.tag(), c.tag);
    }
}

}  // namespace
}  // namespace morva
