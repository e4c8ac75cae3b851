// wsprintf and wvsprintf: each conversion, flag, width and precision, the
// 16-bit cut of numbers without "l", and the 1024-byte output limit.
#include <cstdarg>
#include <string>

#include <gtest/gtest.h>

#include "win/strings.h"

namespace {

std::string format(LPCSTR pattern, ...) {
    char buffer[1100];
    va_list arguments;
    va_start(arguments, pattern);
    const INT length = wvsprintf(buffer, pattern, arguments);
    va_end(arguments);
    EXPECT_EQ(length, static_cast<INT>(std::string(buffer).size()));
    return std::string(buffer, static_cast<std::size_t>(length));
}

struct Case {
    const char* pattern;
    std::string actual;
    std::string expected;
};

TEST(Wsprintf, FormatsEachConversionAsWindowsDoes) {
    const LPCSTR noText = nullptr;
    const Case cases[] = {
        {"%d", format("%d", 1234), "1234"},
        {"%d", format("%d", -1), "-1"},
        {"%i", format("%i", -32768), "-32768"},
        {"%d cut to 16 bits", format("%d", 40000), "-25536"},
        {"%d cut to 16 bits", format("%d", 0x12345), "9029"},
        {"%u", format("%u", -1), "65535"},
        {"%u cut to 16 bits", format("%u", 0x10001), "1"},
        {"%x", format("%x", 0xBEEF), "beef"},
        {"%X", format("%X", 0xbeef), "BEEF"},
        {"%x cut to 16 bits", format("%x", 0x12345), "2345"},
        {"%ld", format("%ld", static_cast<LONG>(100000)), "100000"},
        {"%li", format("%li", static_cast<LONG>(-100000)), "-100000"},
        {"%lu", format("%lu", static_cast<DWORD>(0xFFFFFFFF)), "4294967295"},
        {"%lx", format("%lx", static_cast<DWORD>(0xDEADBEEF)), "deadbeef"},
        {"%lX", format("%lX", static_cast<DWORD>(0xDEADBEEF)), "DEADBEEF"},
        {"%ld minimum", format("%ld", static_cast<LONG>(-2147483647 - 1)), "-2147483648"},
        {"%5d", format("%5d", 42), "   42"},
        {"%-5d", format("%-5d|", 42), "42   |"},
        {"%05d", format("%05d", 42), "00042"},
        {"%05d negative", format("%05d", -42), "-0042"},
        {"%-05d", format("%-05d|", 42), "42   |"},
        {"%.3d", format("%.3d", 7), "007"},
        {"%6.3d", format("%6.3d", -7), "  -007"},
        {"%02d", format("%02d/%02d/%02d", 3, 9, 126), "03/09/126"},
        {"%#x", format("%#x", 255), "0xff"},
        {"%#X", format("%#X", 255), "0XFF"},
        {"%#06x", format("%#06x", 255), "0x00ff"},
        {"%#8lx", format("%#8lx", static_cast<DWORD>(0xABC)), "   0xabc"},
        {"%c", format("%c", 'A'), "A"},
        {"%3c", format("%3c|%-3c|", 'x', 'y'), "  x|y  |"},
        {"%s", format("%s", "abc"), "abc"},
        {"%5s", format("%5s", "abc"), "  abc"},
        {"%-5s", format("%-5s|", "abc"), "abc  |"},
        {"%.2s", format("%.2s", "abc"), "ab"},
        {"%5.1s", format("%5.1s", "abc"), "    a"},
        {"%s null", format("%s", noText), "(null)"},
        {"%%", format("100%% %s", "done"), "100% done"},
        {"unknown type", format("%q%d", 5), "q5"},
        {"lone % at the end", format("50%"), "50"},
        {"several", format("\x1b[N%s\x1b[D%s\x1b[R", "ACME", "5551234"),
         "\x1b[NACME\x1b[D5551234\x1b[R"},
        {"mixed widths", format("%s=%d,%lu,%c", "k", -3, static_cast<DWORD>(70000), 'z'),
         "k=-3,70000,z"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.actual, c.expected) << "format " << c.pattern;
    }
}

TEST(Wsprintf, OutputStopsAt1024BytesWithItsNul) {
    const std::string longText(2000, 'a');
    char buffer[1100];
    std::fill(std::begin(buffer), std::end(buffer), 'Z');
    EXPECT_EQ(wsprintf(buffer, "%s%d", longText.c_str(), 7), 1023);
    EXPECT_EQ(std::string(buffer), std::string(1023, 'a'));
    EXPECT_EQ(buffer[1024], 'Z'); // nothing beyond the limit is touched

    std::fill(std::begin(buffer), std::end(buffer), 'Z');
    EXPECT_EQ(wsprintf(buffer, "%2000d", 5), 1023);
    EXPECT_EQ(buffer[1022], ' ');
    EXPECT_EQ(buffer[1023], '\0');
    EXPECT_EQ(buffer[1024], 'Z');
}

TEST(Wsprintf, ReturnsTheLengthOfWhatItStored) {
    char buffer[64];
    EXPECT_EQ(wsprintf(buffer, "%s-%u", "qv", 12), 5);
    EXPECT_STREQ(buffer, "qv-12");
    EXPECT_EQ(wsprintf(buffer, ""), 0);
    EXPECT_STREQ(buffer, "");
}

} // namespace
