/*
 * Builds ids by drawing a random fraction and printing its digits in base 36 or decimal. Each
 * thread has its own engine, seeded on first use, so draws need no lock. Nothing here compares a
 * new id with existing ones.
 */
#include "document/RandomIds.h"

#include <charconv>
#include <cmath>
#include <random>

namespace quillory {

namespace {
constexpr char kDigits36[] = "0123456789abcdefghijklmnopqrstuvwxyz";

std::mt19937_64& generator()
{
    thread_local std::mt19937_64 engine{std::random_device{}()};
    return engine;
}
} // namespace

double randomFraction()
{
    // Dropping 12 of 64 bits leaves 52, so the largest result is 1 - 2^-52 and 1.0 cannot occur.
    return static_cast<double>(generator()() >> 12) * 0x1p-52;
}

std::string fractionBase36Digits(double fraction)
{
    // Emits digits until the text identifies the double uniquely, rounding the last digit
    // like the usual radix conversion of script engines.
    std::string digits;
    if (!(fraction > 0.0) || fraction >= 1.0)
        return digits;
    // Half the gap to the next double: once the remainder is smaller, further digits cannot change
    // which double is meant. For 0.5 the first step gives 18, the digit "i", with remainder 0, and
    // the loop ends.
    double delta = 0.5 * (std::nextafter(fraction, 2.0) - fraction);
    delta = std::max(std::nextafter(0.0, 1.0), delta);
    if (fraction < delta)
        return digits;
    do {
        fraction *= 36;
        delta *= 36;
        int digit = static_cast<int>(fraction);
        digits.push_back(kDigits36[digit]);
        fraction -= digit;
        if (fraction > 0.5 || (fraction == 0.5 && (digit & 1))) {
            if (fraction + delta > 1) {
                // Round up, carrying into earlier digits.
                for (std::size_t i = digits.size(); i-- > 0;) {
                    const char* at = std::char_traits<char>::find(kDigits36, 36, digits[i]);
                    int value = static_cast<int>(at - kDigits36) + 1;
                    if (value < 36) {
                        digits[i] = kDigits36[value];
                        break;
                    }
                    // A "z" overflows to 36, so it is dropped and the carry moves left: "az"
                    // becomes "b".
                    digits.pop_back();
                }
                break;
            }
        }
    } while (fraction >= delta);
    return digits;
}

std::string shortestDecimal(double value)
{
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return std::string(buffer, result.ptr);
}

std::string integerBase36(std::uint64_t value)
{
    std::string text;
    // Testing after the first digit makes 0 print as "0"; 36 gives "10".
    do {
        text.insert(text.begin(), kDigits36[value % 36]);
        value /= 36;
    } while (value != 0);
    return text;
}

std::string newItemId()
{
    return fractionBase36Digits(randomFraction()).substr(0, 9);
}

std::string newSlotId(char pageLetter)
{
    return std::string{pageLetter, '-'} + shortestDecimal(randomFraction());
}

std::string newReflowSlotId()
{
    return "slot-" + fractionBase36Digits(randomFraction());
}

} // namespace quillory

namespace quillory {
std::string newProjectKey(std::int64_t nowMs)
{
    // A negative time is raised to 0 first, as the unsigned cast would make it huge.
    return "proj_" + integerBase36(static_cast<std::uint64_t>(std::max<std::int64_t>(0, nowMs))) + "_"
           + fractionBase36Digits(randomFraction()).substr(0, 6);
}
} // namespace quillory
