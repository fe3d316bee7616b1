#pragma once

#include <chrono>
#include <string>

namespace engine {

using Day = std::chrono::year_month_day;  // a calendar day, without time of day

// "2024-12-10": as the file keeps a date, and as the names of files dated by day sort.
std::string isoDate(Day day);
// "10/12/2024": as the program shows a date and its users type one.
std::string brazilianDate(Day day);

}  // namespace engine
