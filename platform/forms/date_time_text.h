#pragma once

// A moment as the class library's general date-time conversion writes it in
// the user's regional settings: the short date, and unless the moment is
// exactly midnight local time one space and the long time, in digits and
// the locale's separators ("2005/06/09 18:02:14" in Japanese). CP932.

#include <chrono>
#include <string>

std::string GeneralDateTimeText(std::chrono::sys_seconds moment);
