// The formatting of the script's printf: one floating-point conversion takes
// the value as the C library renders it, "%%" is a percent sign, every other
// conversion is shown as written, and the result is cut at 255 bytes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "render/script_printf.h"

using render::formatScriptText;
using render::kPrintfBufferSize;

namespace {

std::string format(const char* text, const double* value) {
    char out[kPrintfBufferSize];
    std::memset(out, 'Z', sizeof out);
    const std::size_t length = formatScriptText(out, text, value);
    EXPECT_EQ(length, std::strlen(out)) << text;
    return out;
}

// What the C library makes of a conversion with one double.
std::string library(const char* conversion, double value) {
    char out[512];
    std::snprintf(out, sizeof out, conversion, value);
    return out;
}

}  // namespace

TEST(PrintfFormat, OneFloatingPointConversionTakesTheValue) {
    struct Case {
        const char* format;
        double value;
        std::string expected;
    } cases[] = {
        {"%.1f", 2.25, library("%.1f", 2.25)},  // the library's rounding of the double 2.25
        {"t = %f s", 1.5, "t = 1.500000 s"},
        {"%8.3f|", -3.14159, library("%8.3f|", -3.14159)},
        {"%-+08.2e|", 12345.678, library("%-+08.2e|", 12345.678)},
        {"%#G", 0.0001, library("%#G", 0.0001)},
        {"% g", 100000000.0, library("% g", 100000000.0)},
        {"%E", 2.0, library("%E", 2.0)},
        {"%F", INFINITY, "INF"},
        {"%lf", 2.5, "2.500000"},
        {"%.f", 7.6, "8"},
        {"FPS: %05.1f%%", 59.94, library("FPS: %05.1f%%", 59.94)},
    };
    for (const Case& c : cases) EXPECT_EQ(format(c.format, &c.value), c.expected) << c.format;
    EXPECT_EQ(format("%.1f", nullptr), "%.1f");  // no value: shown as written
}

TEST(PrintfFormat, EverythingElseIsShownAsWritten) {
    const double value = 42;
    struct Case {
        const char* format;
        std::string expected;
    } cases[] = {
        {"Hola mundo", "Hola mundo"},
        {"100%% seguro", "100% seguro"},
        {"%d", "%d"},
        {"%s", "%s"},
        {"%5.2d and %x", "%5.2d and %x"},
        {"%n%p%c%u%i%o%a", "%n%p%c%u%i%o%a"},
        {"%f %f", "42.000000 %f"},          // only the first conversion takes the value
        {"%s %f", "%s 42.000000"},
        {"%*f", "%*f"},                     // a width from the arguments
        {"%1$f", "%1$f"},                   // a numbered argument
        {"%1000f", "%1000f"},               // width beyond three digits
        {"%.1000f", "%.1000f"},
        {"%Lf", "%Lf"},
        {"%", "%"},
        {"50%", "50%"},
        {"%-%", "%-%"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(format(c.format, &value), c.expected) << c.format;
    EXPECT_EQ(format("%d %s %% %f", nullptr), "%d %s % %f");
}

TEST(PrintfFormat, TheResultIsCutAt255Bytes) {
    const double one = 1;
    const std::string wide = format("%300f", &one);
    EXPECT_EQ(wide.size(), 255u);
    EXPECT_EQ(wide, library("%300f", 1.0).substr(0, 255));
    const std::string precise = format("ab%.290f", &one);
    EXPECT_EQ(precise.size(), 255u);
    EXPECT_EQ(precise.substr(0, 4), "ab1.");
    // 200 characters of text and then a 100-wide number: the number is cut.
    const std::string text = std::string(200, 'x') + "%100f";
    const std::string cut = format(text.c_str(), &one);
    EXPECT_EQ(cut, std::string(200, 'x') + library("%100f", 1.0).substr(0, 55));
}
