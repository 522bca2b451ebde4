#include "core/today.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace velumar::core {
namespace {
std::optional<Date> chosen;
}

Date Today() {
    if (chosen)
        return *chosen;
    // The tests' own day, so that the checks of a plain start give the
    // same answer on Christmas as on any day.
    if (const char* test = std::getenv("VELUMAR_TEST_TODAY")) {
        Date d;
        if (std::sscanf(test, "%d-%d-%d", &d.year, &d.month, &d.day) == 3)
            return d;
    }
    // The local day: a birthday starts at the user's midnight, not at UTC's.
    const std::time_t now = std::time(nullptr);
    const std::tm* local = std::localtime(&now);
    if (!local)
        return {1970, 1, 1};
    return {local->tm_year + 1900, local->tm_mon + 1, local->tm_mday};
}

namespace testing {
void SetToday(std::optional<Date> day) { chosen = day; }
}  // namespace testing

}  // namespace velumar::core
