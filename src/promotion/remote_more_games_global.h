#pragma once
// Replaces the second more-games link, on Android, by the link the maker's promotion server
// holds for this build's account: a page 1, 2 or 3 drawn at random, whose whole body is the
// link. It asks when it starts; every scene carries one, so each scene load asks again.
#include <string>

#include "platform/World.h"
#include "promotion/PromotionSite.h"

namespace ws {

class remote_more_games_global : public Behaviour {
 public:
  enum class account_is : int {};  // the more-games accounts 0 to 20; their bases are build settings

  account_is account_name_is = account_is{0};
  std::string serverUrl;
  std::string account_string;

  // A page longer than this is not a link: it is refused and the old link kept.
  static constexpr size_t kMaxPageBytes = 2048;

  void Start() override;

  void fetch_new_url();
  void MoreApps();
  Routine WaitForRequest(PendingReply request);

  static void Register(Ops<remote_more_games_global>& ops);
};

}  // namespace ws
