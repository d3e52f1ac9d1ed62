// Number texts and reading numbers from text.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

#include "text/numbers.hpp"

namespace fairwick::text {
namespace {

TEST(NumberText, SinglePrecisionForms) {
  const struct {
    float value;
    const char* text;
  } cases[] = {
      {14.9f, " 14.9"},
      {72, " 72"},
      {-1.25f, "-1.25"},
      {1.0f / 3, " .3333333"},
      {2.0f / 3, " .6666667"},
      {9999999, " 9999999"},
      {10000000, " 1E+07"},
      {12345678, " 1.234568E+07"},
      {0.0000001f, " .0000001"},
      {0.00000001f, " 1E-08"},
      {0.000012345f, " 1.2345E-05"},
      {0.5f, " .5"},
      {-0.5f, "-.5"},
      {0, " 0"},
      {0.05f, " .05"},
      {5.011998f, " 5.011998"},
      {100, " 100"},
      {FLT_MAX, " 3.402823E+38"},
      {-1e-30f, "-1E-30"},
  };
  for (const auto& c : cases) EXPECT_EQ(number_text(c.value), c.text) << c.value;
}

// A whole number reads as its single-precision text would, on both sides of seven digits.
TEST(NumberText, WholeNumbersAsTheirSinglePrecisionForm) {
  for (const int n : {0, 1, -1, 9, 10, 99, 100, -100, 9999999, -9999999, 10000000, -10000000, 16777217,
                      std::numeric_limits<int>::max(), std::numeric_limits<int>::min()})
    EXPECT_EQ(number_text(n), number_text(static_cast<float>(n))) << n;
}

TEST(NumberText, RoundsHalfUpOnTheEighthDigit) {
  // 12345665 is exact in single precision: the eighth digit is a 5 with nothing after it.
  EXPECT_EQ(number_text(12345665.0f), " 1.234567E+07");
  // Seven nines and .6 read into single precision.
  EXPECT_EQ(number_text(to_single(text_value("9999999.6"))), " 1E+07");
}

TEST(NumberText, DoublePrecisionForms) {
  EXPECT_EQ(number_text_double(14.9), " 14.9");
  EXPECT_EQ(number_text_double(72), " 72");
  EXPECT_EQ(number_text_double(1.0 / 3), " .3333333333333333");
  EXPECT_EQ(number_text_double(-2.5), "-2.5");
  EXPECT_EQ(number_text_double(1e20), " 1D+20");
  EXPECT_EQ(number_text_double(1e-200), " 1D-200");
}

TEST(NumberText, StoredFormDropsOnlyTheBlank) {
  EXPECT_EQ(stored_number_text(14.42f), "14.42");
  EXPECT_EQ(stored_number_text(0.5f), ".5");
  EXPECT_EQ(stored_number_text(-1.3f), "-1.3");
}

TEST(TextValue, ReadsTheNumberAtTheStart) {
  const struct {
    const char* text;
    double value;
  } cases[] = {
      {"", 0},     {"S", 0},           {"ABC", 0},    {"14.9", 14.9}, {"  12  ", 12},
      {"8 5", 85}, {"\t\n-1.5", -1.5}, {"+3", 3},     {"12ABC", 12},  {"1.2.3", 1.2},
      {".5", 0.5}, {"-.5", -0.5},      {"1E3", 1000}, {"2d2", 200},   {"1e-2", 0.01},
      {"5E", 5},   {"-", 0},           {".", 0},      {"01", 1},      {"1E+", 1},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(text_value(c.text), c.value) << '"' << c.text << '"';
}

TEST(TextValue, HugeNumbersDoNotBreakAnything) {
  EXPECT_TRUE(overflows_single(text_value("1E39")));
  EXPECT_FALSE(overflows_single(text_value("3.4E38")));
  EXPECT_EQ(to_single(text_value("1E999999999999999")), FLT_MAX);
  EXPECT_EQ(to_single(text_value("-1E400")), -FLT_MAX);
  EXPECT_GT(text_value(std::string(5000, '9') + "E-4990"), 1e9);
}

// The program's own rounding must agree with the library's in every case it can meet: halves,
// either sign, the edges around 2^52, values already whole and those that are no numbers.
TEST(RoundHalfEven, AgreesWithTheLibrary) {
  const double inf = std::numeric_limits<double>::infinity();
  const double cases[] = {
      0.0,          -0.0,       0.4,        -0.4,        0.5,          -0.5,         1.5,
      -1.5,         2.5,        -2.5,       36.5,        37.5,         -36.5,        0.49999999999999994,
      1e-300,       -1e-300,    12345.678,  -98765.4321, 0x1p52 - 0.5, 0x1p52 - 1.5, -(0x1p52 - 0.5),
      0x1p52,       0x1p52 + 1, 0x1p53 + 2, 1e300,       -1e300,       inf,          -inf,
      4294967296.5, 1e9 + 0.5};
  for (const double v : cases) {
    const double want = std::nearbyint(v);
    const double got = round_half_even(v);
    EXPECT_EQ(got, want) << v;
    EXPECT_EQ(std::signbit(got), std::signbit(want)) << v;
  }
  EXPECT_TRUE(std::isnan(round_half_even(std::numeric_limits<double>::quiet_NaN())));
  // Single-precision values as the league's tables hold them.
  for (float f = -40.0f; f <= 40.0f; f += 0.25f) {
    EXPECT_EQ(round_half_even(static_cast<double>(f)), std::nearbyint(static_cast<double>(f))) << f;
  }
}

}  // namespace
}  // namespace fairwick::text
