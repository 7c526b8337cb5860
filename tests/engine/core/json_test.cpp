/*
 * Checks that strings and numbers are written as valid JSON even when the input has no direct JSON
 * form.
 */
#include <gtest/gtest.h>

#include "engine/core/reflect.h"

namespace dabble::test {
namespace {

TEST(JsonTest, StringsAreAlwaysValidJson) {
  struct Case {
    std::string in;
    std::string out;
  };
  // The explicit length of 5 keeps the embedded nul, where a plain literal would end. Valid UTF-8
  // passes through unchanged, while bytes of a broken sequence are escaped one at a time, so a cut
  // three-byte character gives two escapes.
  const Case cases[] = {
      {"plain", "\"plain\""},
      {"q\"b\\n\n\t", "\"q\\\"b\\\\n\\n\\t\""},
      {std::string("nul\0x", 5), "\"nul\\u0000x\""},
      {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xa8",
       "\"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xa8\""},
      {"bad\xff", "\"bad\\u00ff\""},                        // not UTF-8 at all
      {"cut\xe2\x82", "\"cut\\u00e2\\u0082\""},             // truncated sequence
      {"long\xc0\xaf", "\"long\\u00c0\\u00af\""},           // overlong encoding
      {"sur\xed\xa0\x80", "\"sur\\u00ed\\u00a0\\u0080\""},  // UTF-16 surrogate
  };
  for (const Case& c : cases) {
    std::string out;
    AppendJsonString(out, c.in);
    EXPECT_EQ(out, c.out);
  }
}

TEST(JsonTest, NumbersAndNonFinite) {
  std::string out;
  AppendJsonNumber(out, 1.5);
  out += ',';
  // This division gives infinity, which JSON cannot express, so null is written in its place.
  AppendJsonNumber(out, 1.0 / 0.0);
  out += ',';
  AppendJsonNumber(out, 123456789);
  EXPECT_EQ(out, "1.5,null,123456789");
}

}  // namespace
}  // namespace dabble::test
