/*
 * Checks which folder is chosen for the player's data by changing the real process environment for
 * each case and restoring it afterwards. The environment belongs to the whole process, so nothing
 * else may read or change these variables meanwhile.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/store/DataDir.h"

namespace ws {
namespace {

// Sets (or unsets) an environment variable for one scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
    // Copied before the change, because setenv may invalidate the pointer from getenv. An unset
    // variable leaves old_ empty, which the destructor tells apart from one set to "".
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      setenv(name, value->c_str(), 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  // Borrowed, so the name must outlive this object; the string literals used below do.
  const char* name_;
  std::optional<std::string> old_;
};

TEST(DataDir, OverrideThenXdgDataHomeThenHome) {
  struct Case {
    const char* what;
    std::string override_dir;
    std::optional<std::string> xdg;
    std::string home;
    std::string expected;
  };
  const Case cases[] = {
      {"override wins", "/saves/here", "/xdg", "/home/p", "/saves/here"},
      {"xdg data home", "", "/xdg", "/home/p", "/xdg/wavestrike"},
      {"no xdg", "", std::nullopt, "/home/p", "/home/p/.local/share/wavestrike"},
      {"empty xdg", "", "", "/home/p", "/home/p/.local/share/wavestrike"},
      {"relative xdg is ignored", "", "data", "/home/p", "/home/p/.local/share/wavestrike"},
  };
  for (const Case& c : cases) {
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
    ScopedEnv home("HOME", c.home);
    EXPECT_EQ(PlayerDataDir(c.override_dir), c.expected) << c.what;
  }
  EXPECT_EQ(PlayerStorePath("/saves/here"), "/saves/here/settings.sqlite");
}

}  // namespace
}  // namespace ws
