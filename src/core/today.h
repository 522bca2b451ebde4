// "Today" for everything that asks which day it is: the calendar of the
// local clock, read in one place so that a test can choose the day (and
// libfaketime can choose it from outside). Plain C++, no Qt.
#pragma once

#include "core/days.h"

#include <optional>

namespace velumar::core {

Date Today();

namespace testing {
// While set, Today() answers this day; std::nullopt gives the clock back.
void SetToday(std::optional<Date> day);
}  // namespace testing

}  // namespace velumar::core
