#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/device/LinkOpener.h"

namespace ws {

class Log;

enum class RuntimePlatform { Android, IPhonePlayer, WindowsPlayer, Editor, Other };
enum class NetworkReachability { NotReachable, ViaCarrier, ViaLocalArea };
enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

struct SleepTimeout {
  static constexpr int NeverSleep = -1;
  static constexpr int SystemSetting = -2;
};

enum class DayOfWeek { Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

struct DateTime {
  int year = 1970, month = 1, day = 1;  // month and day count from 1
  int hour = 0, minute = 0, second = 0;
  DayOfWeek dayOfWeek = DayOfWeek::Thursday;
  // The calendar date and time of a count of seconds since 1970-01-01 00:00:00.
  static DateTime FromUnix(int64_t seconds);
  friend bool operator==(const DateTime&, const DateTime&) = default;
};

// The application and the device it runs on: settings the game reads, a few requests it
// makes. Everything is plain data a runner or test sets.
class Application {
 public:
  RuntimePlatform platform = RuntimePlatform::Android;  // the game ships on Android
  NetworkReachability internetReachability = NetworkReachability::ViaLocalArea;
  std::string identifier = "com.wavestrike.game";
  // A debug build of the game: on only when the runner is told so (--debug-build), never
  // from how the binary was compiled. Test ads, the debug picture folder, "Undefined" texts.
  bool isDebugBuild = false;
  int screenWidth = 1280;
  int screenHeight = 720;
  ScreenOrientation orientation = ScreenOrientation::AutoRotation;
  int sleepTimeout = SleepTimeout::SystemSetting;
  int targetFrameRate = -1;  // the platform's default
  bool quitRequested = false;

  // Seconds since the Unix epoch; the system clock when empty.
  std::function<int64_t()> clock;
  // Local time as an offset from UTC in minutes; the system's time zone when empty.
  std::optional<int> utcOffsetMinutes;
  // Headless runs and tests keep the links; the desktop app installs an XdgLinkOpener.
  std::shared_ptr<LinkOpener> linkOpener = std::make_shared<RecordingLinkOpener>();
  // Told of every checked link handed to the opener, and whether its handler started (the
  // event trace listens here). Refused links are not handed on.
  std::function<void(const std::string& url, bool started)> onLinkOpened;

  void Quit() { quitRequested = true; }

  // Opens http, https and store (market, itms-apps) links; anything else is refused with a
  // warning in the log. True when the link's handler started.
  bool OpenURL(std::string_view url, Log& log);
  // Empty when the link may be opened; otherwise why not.
  static std::string CheckLink(std::string_view url);
  // The links kept by the default recording opener (empty with another opener).
  std::vector<std::string> recordedLinks() const;

  int64_t UnixTime() const;
  DateTime Now() const;  // local
  DateTime UtcNow() const;
};

}  // namespace ws
