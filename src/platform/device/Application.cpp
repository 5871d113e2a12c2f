/*
 * Turns Unix seconds into calendar dates, in UTC or local time, and vets links before handing them
 * to an opener. Both clock readings start from UnixTime and end in DateTime::FromUnix, local time
 * being the same count shifted by an offset. OpenURL goes through CheckLink first, so a refused
 * link reaches neither the opener nor the callback.
 */
#include "platform/device/Application.h"

#include <ctime>

#include "platform/Log.h"

namespace ws {

namespace {

// Days since 1970-01-01 to a proleptic Gregorian date (the classic era algorithm).
void CivilFromDays(int64_t z, int& y, int& m, int& d) {
  // Moves day 0 to 0000-03-01, so that the leap day ends the counted year. Day 0 of 1970 gives era
  // 4, yoe 369, doy 306 and mp 10, which is January; January and February then add one to the
  // year, making 1970.
  z += 719468;
  int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  int64_t doe = z - era * 146097;
  int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  int64_t mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0));
}

// Division truncates towards zero, so a negative inexact quotient is lowered by one: second -1
// falls on day -1, leaving 86399 seconds, or 23:59:59.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0 && (a < 0) != (b < 0)) ? 1 : 0); }

bool IsSchemeChar(char c, bool first) {
  bool alpha = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  if (first) return alpha;
  return alpha || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// Control characters would garble the log line that quotes a refused link.
std::string Printable(std::string_view s) {
  std::string out;
  // The cast keeps UTF-8 bytes intact: where char is signed they are negative and would all become
  // '?'.
  for (char c : s.substr(0, 200)) out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
  if (s.size() > 200) out += "...";
  return out;
}

}  // namespace

DateTime DateTime::FromUnix(int64_t seconds) {
  int64_t days = FloorDiv(seconds, 86400);
  int64_t rest = seconds - days * 86400;
  DateTime t;
  CivilFromDays(days, t.year, t.month, t.day);
  t.hour = static_cast<int>(rest / 3600);
  t.minute = static_cast<int>(rest / 60 % 60);
  t.second = static_cast<int>(rest % 60);
  // The remainder lies between -6 and 6, so adding 11 keeps it positive: day 0 gives 4, Thursday,
  // and day -1 gives 3.
  t.dayOfWeek = static_cast<DayOfWeek>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
  return t;
}

int64_t Application::UnixTime() const {
  return clock ? clock() : static_cast<int64_t>(std::time(nullptr));
}

DateTime Application::UtcNow() const { return DateTime::FromUnix(UnixTime()); }

DateTime Application::Now() const {
  int64_t now = UnixTime();
  if (utcOffsetMinutes) return DateTime::FromUnix(now + int64_t{*utcOffsetMinutes} * 60);
  std::time_t t = static_cast<std::time_t>(now);
  std::tm local{};
  if (!localtime_r(&t, &local)) return DateTime::FromUnix(now);
  // tm_gmtoff is in seconds east of UTC and includes daylight saving at that moment.
  return DateTime::FromUnix(now + local.tm_gmtoff);
}

std::string Application::CheckLink(std::string_view url) {
  if (url.empty()) return "the link is empty";
  for (char c : url)
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f)
      return "the link contains spaces or control characters";
  size_t colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0) return "the link has no scheme";
  for (size_t i = 0; i < colon; ++i)
    if (!IsSchemeChar(url[i], i == 0)) return "the link has no scheme";
  std::string scheme = Lower(url.substr(0, colon));
  std::string_view rest = url.substr(colon + 1);
  if (scheme == "http" || scheme == "https") {
    if (rest.substr(0, 2) != "//" || rest.size() == 2 || rest[2] == '/')
      return "the web link has no host";
    return {};
  }
  if (scheme == "market" || scheme == "itms-apps") {
    if (rest.empty()) return "the store link is empty after its scheme";
    return {};
  }
  return "the scheme '" + scheme + "' is not opened (only http, https, market and itms-apps)";
}

bool Application::OpenURL(std::string_view url, Log& log) {
  std::string why = CheckLink(url);
  if (!why.empty()) {
    log.Warning("OpenURL refused \"" + Printable(url) + "\": " + why);
    return false;
  }
  if (!linkOpener) {
    log.Warning("OpenURL: no link opener for \"" + std::string(url) + "\"");
    return false;
  }
  std::string error;
  const bool started = linkOpener->Open(std::string(url), error);
  if (!started) log.Warning("OpenURL could not start the link handler for \"" + std::string(url) + "\": " + error);
  // Told of failed starts too, with false.
  if (onLinkOpened) onLinkOpened(std::string(url), started);
  return started;
}

std::vector<std::string> Application::recordedLinks() const {
  // A null opener, or one of another kind, fails the cast and gives an empty list.
  if (auto* rec = dynamic_cast<RecordingLinkOpener*>(linkOpener.get())) return rec->links;
  return {};
}

}  // namespace ws
