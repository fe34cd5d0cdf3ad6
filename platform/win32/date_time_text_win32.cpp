// The general date-time text on Windows: the user's short date and long
// time formats (GetDateFormatW, GetTimeFormatW), at the local time of the moment.

#include "platform/forms/date_time_text.h"

#include "platform/win32/win32_impl.h"

std::string GeneralDateTimeText(std::chrono::sys_seconds moment) {
  // FILETIME counts 100 ns from 1601-01-01; the epoch is 11644473600 s later.
  const unsigned long long ticks =
      (static_cast<unsigned long long>(moment.time_since_epoch().count()) + 11644473600ULL) * 10000000ULL;
  FILETIME utc{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
  SYSTEMTIME universal{}, local{};
  FileTimeToSystemTime(&utc, &universal);
  SystemTimeToTzSpecificLocalTime(nullptr, &universal, &local);

  wchar_t date[128] = {};
  GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &local, nullptr, date, 128);
  std::wstring text = date;
  if (local.wHour != 0 || local.wMinute != 0 || local.wSecond != 0) {
    wchar_t time[128] = {};
    GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &local, nullptr, time, 128);
    text += L' ';
    text += time;
  }
  return win32::Cp932Lossy(text);
}
