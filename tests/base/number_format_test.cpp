#include "base/number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kestrune {
namespace {

TEST(NumberFormat, Integers) {
  EXPECT_EQ(FormatInt(0), "0");
  EXPECT_EQ(FormatInt(-42), "-42");
  EXPECT_EQ(FormatInt(9100), "9100");
  EXPECT_EQ(FormatInt(std::numeric_limits<int64_t>::min()), "-9223372036854775808");
}

TEST(NumberFormat, FixedMatchesTheCFormatsByteForByte) {
  struct Case {
    double value;
    int decimals;
    const char* expected;
  };
  // Expected texts are what "%.Nf" prints with correct rounding of the exact binary value.
  const Case cases[] = {
      {0.6, 1, "0.6"},        {0.0, 1, "0.0"},          {-0.0, 1, "-0.0"},         {0.25, 1, "0.2"},
      {0.35, 1, "0.3"},       {0.05, 1, "0.1"},         {1.0, 1, "1.0"},           {-1.25, 1, "-1.2"},
      {1920.0, 0, "1920"},    {2.5, 0, "2"},            {3.5, 0, "4"},             {0.5, 0, "0"},
      {1.7777777777, 6, "1.777778"}, {1.0, 6, "1.000000"}, {1e20, 0, "100000000000000000000"},
      {123456.789, 2, "123456.79"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatFixed(c.value, c.decimals), c.expected) << c.value << " " << c.decimals;
  EXPECT_EQ(FormatFixed(std::numeric_limits<double>::quiet_NaN(), 1), "nan");
  EXPECT_EQ(FormatFixed(-std::numeric_limits<double>::infinity(), 1), "-inf");
  EXPECT_EQ(FormatFixed(std::numeric_limits<double>::max(), 0).size(), 309u);
}

}  // namespace
}  // namespace kestrune
