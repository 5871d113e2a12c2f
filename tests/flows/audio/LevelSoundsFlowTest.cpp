// The level as a player hears it: every announcer line and effect of scene "1" comes at the
// event it belongs to, played by the bot or by the level's own controls, and the loudest
// second of a level, mixed from the real clips, never reaches full scale.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "app/Bot.h"
#include "audio/interactive_sound_player.h"
#include "hud/InGameGUI.h"
#include "level/AirStrikeJet.h"
#include "level/EnemyWaveSystem.h"
#include "level/GameManager.h"
#include "level/LevelContent.h"
#include "platform/TraceJson.h"
#include "platform/World.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/kit/EnemyDamage.h"
#include "platform/kit/FPSPlayer.h"
#include "platform/kit/Weapon.h"
#include "platform/kit/WeaponSwitcher.h"
#include "platform/ui/Widgets.h"
#include "scenes/LevelEndScreens.h"
#include "scenes/LevelScene.h"
#include "scenes/SceneAudio.h"
#include "scenes/Scenes.h"
#include "startup/SavedKeys.h"

namespace ws::test {
namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kAnnouncer = "InteractiveSound";
constexpr const char* kCamera = "Player/FirstPersonRig/Main Camera";

bool StartsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

// Scene "1" for a level, its trace, and the frame loop (with or without the bot).
struct Level {
  World w;
  TraceCollector trace;
  explicit Level(int level, bool tutorials_done = true) {
    w.prefs().SetInt(keys::kLanguageSelected, 1);
    if (tutorials_done) {
      w.prefs().SetInt(keys::kTutFirstLevel, 1);
      w.prefs().SetInt(keys::kTutSecondLevel, 1);
    }
    w.traceSink = &trace;
    RegisterScenes(w);
    GameManager::level_no = level;
    w.LoadSceneNow("1");
    w.Step();
  }
  void Start() {
    ASSERT_TRUE(w.Find("InGameGUI/StartPanel/StartButton")->GetComponent<Button>()->Press());
    w.Step();
  }
  std::vector<Json> Events(const std::string& name) const {
    std::vector<Json> out;
    for (auto& e : trace.events)
      if (e["event"] == name) out.push_back(e);
    return out;
  }
  // The clips started on one source, in order, from the trace event at `from` on.
  std::vector<std::string> Clips(const std::string& source, size_t from = 0) const {
    std::vector<std::string> out;
    for (size_t i = from; i < trace.events.size(); ++i) {
      const Json& e = trace.events[i];
      if (e["event"] == "sound_played" && e["source"] == source) out.push_back(e["clip"]);
    }
    return out;
  }
  size_t Count(const std::string& source, const std::string& clip_prefix, size_t from = 0) const {
    size_t n = 0;
    for (const std::string& c : Clips(source, from)) n += StartsWith(c, clip_prefix);
    return n;
  }
  size_t Mark() const { return trace.events.size(); }
  void StepSeconds(double s) {
    for (int i = 0; i < static_cast<int>(std::lround(s * 60)); ++i) w.Step();
  }
  EnemyWaveSystem& Waves() { return *w.FindObjectOfType<EnemyWaveSystem>(); }
  std::vector<EnemyDamage*> Alive() {
    std::vector<EnemyDamage*> out;
    for (auto& ref : Waves().EnemySpawned)
      if (GameObject* e = ref.get())
        if (auto* d = e->GetComponent<EnemyDamage>(); d && !d->dead) out.push_back(d);
    return out;
  }
  // A shot from the gun into a soldier: at his chest, or at his head.
  void Shoot(EnemyDamage& d, bool head) {
    const Vector3 p = d.transform().position();
    d.ApplyHit(1000, {p.x, p.y + (head ? 1.6f : 1.0f), p.z});
  }
  bool VoiceSilent() { return !w.Find(kAnnouncer)->GetComponent<AudioSource>()->isPlaying(); }
};

// Plays the level with the bot until its result screen has been up for four seconds; with
// `mix`, also mixes every frame's sound the way the output device does.
struct Mixed {
  std::vector<float> sum;  // the plain sum of every source, mono at 22,050 Hz
  std::vector<float> out;  // what the device is given
};
bool PlayToTheResultScreen(Level& L, bool lose, Mixed* mix = nullptr, long max_frames = 60L * 60 * 10) {
  Bot bot(L.w, lose);
  const MixFormat format{22050, 1};
  std::vector<MixVoice> voices;
  std::vector<float> block;
  long after_result = -1;
  for (long f = 0; f < max_frames && after_result < 240; ++f) {
    if (after_result < 0) bot.Tick();  // the bot would leave the result screen at once
    L.w.Step();
    if (after_result < 0 && !L.Events("result_screen").empty()) after_result = 0;
    if (after_result >= 0) ++after_result;
    if (!mix) continue;
    // This frame's audio: from the audio clock now to the next frame.
    const double t = L.w.audioTime();
    const auto n = static_cast<size_t>(std::lround((t + L.w.frameSeconds()) * format.frequency)) -
                   static_cast<size_t>(std::lround(t * format.frequency));
    voices.clear();
    CollectVoices(L.w, voices);
    block.resize(n);
    SumVoices(voices, t, format, block);
    mix->sum.insert(mix->sum.end(), block.begin(), block.end());
    MixVoices(voices, t, format, block);
    mix->out.insert(mix->out.end(), block.begin(), block.end());
  }
  return after_result >= 0;
}

// ---- a won level, as the bot plays it

TEST(LevelSounds, AWonLevelCallsItsWavesCountsItsMenAndEndsOnTheVictory) {
  GameManager::level_no = 10;
  const std::vector<int> waves = LoadLevelContent().Level(10)->waves;
  ASSERT_GE(waves.size(), 3u);
  Level L(10);
  ASSERT_TRUE(PlayToTheResultScreen(L, false));
  ASSERT_EQ(L.Events("result_screen").at(0)["won"], true);

  // The start: "Open fire!". Each later wave but the last: a wave call; the last: "Kill them all!".
  const std::vector<std::string> voice = L.Clips(kAnnouncer);
  ASSERT_FALSE(voice.empty());
  EXPECT_EQ(L.Count(kAnnouncer, "open_fire"), 1u);
  EXPECT_EQ(L.Count(kAnnouncer, "wave_"), waves.size() - 2);
  EXPECT_EQ(L.Count(kAnnouncer, "kill_them_all_"), 1u);

  // The men left after each death, as the trace counts them: 1 to 5 by number, and the
  // all-clear at the end of every wave but the last.
  std::vector<std::string> expected_counts;
  const auto deaths = L.Events("enemy_died");
  int walls = 0;
  for (const Json& d : deaths) {
    const int alive = d["alive"];
    if (alive > 0 && alive <= 5) expected_counts.push_back("mans_left_" + std::to_string(alive));
    if (alive == 0 && ++walls < static_cast<int>(waves.size())) expected_counts.push_back("mans_left_0");
  }
  std::vector<std::string> counts;
  for (const std::string& c : voice)
    if (StartsWith(c, "mans_left_")) counts.push_back(c);
  EXPECT_EQ(counts, expected_counts);
  EXPECT_FALSE(L.w.log().Contains(LogLevel::Warning, "check mans left array"));

  // Every wave finds the player: one alarm (the clip twice) and one warning each.
  EXPECT_EQ(L.Count(kAnnouncer, "spotted"), 2 * waves.size());
  EXPECT_EQ(L.Count(kAnnouncer, "you_are_spotted_"), waves.size());
  // The bot aims for the chest: every third kill without a head shot brings the advice.
  EXPECT_GE(L.Count(kAnnouncer, "shoot_for_head"), 1u);
  // The distant fighting goes on while the level is fought.
  EXPECT_GE(L.Count(kAnnouncer, "fire"), 1u);

  // The last death: the effects player's "Mission accomplished", and on the won screen the
  // music switches to the other tune with the victory fanfare over it.
  EXPECT_EQ(L.Count(kCamera, "mission_accomplished_"), 1u);
  const std::vector<std::string> music = L.Clips(scene_audio::kLevelMusic);
  ASSERT_GE(music.size(), 3u);
  EXPECT_EQ(music.front(), "level_music_2") << "an even level plays the second tune";
  EXPECT_EQ(music[music.size() - 2], "level_music_1");
  EXPECT_EQ(music.back(), "victory");
  EXPECT_TRUE(L.w.Find(scene_audio::kLevelMusic)->GetComponent<AudioSource>()->isPlaying());
}

TEST(LevelSounds, TheWalkerSoundsAFootstepEveryStride) {
  GameManager::level_no = 1;
  Level L(1, false);  // the tutorial: a bot that does not fire walks up to the enemy
  ASSERT_TRUE(PlayToTheResultScreen(L, true));
  auto& feet = *L.w.Find("Player/Footsteps")->GetComponent<AudioSource>();
  const size_t steps = L.Count("Player/Footsteps", "footstep");
  // One step as the player sets off and one each stride after: the bot walks straight at
  // the tutorial enemy, then stands and fights.
  const Json p = L.Events("level_started").at(0)["position"];
  const Vector3 from{p[0], p[1], p[2]};
  const float walked = Vector3::Distance(from, L.w.FindWithTag("Player")->transform().position());
  const float stride = 2.4f;
  ASSERT_GT(walked, 2 * stride);
  EXPECT_EQ(steps, static_cast<size_t>(walked / stride) + 1);
  EXPECT_FALSE(feet.plays().front().oneShot) << "the footstep source is replayed, not layered";
}

// ---- a lost level

TEST(LevelSounds, UnderFireTheHealthMarksAreCalledAndTheFailedScreenTaunts) {
  GameManager::level_no = 10;
  Level L(10);
  ASSERT_TRUE(PlayToTheResultScreen(L, true));
  ASSERT_EQ(L.Events("result_screen").at(0)["won"], false);
  // Half the health gone: the effects player's call; a quarter left: the announcer's.
  EXPECT_EQ(L.Count(kCamera, "under_heavy_fire"), 1u);
  const std::vector<std::string> voice = L.Clips(kAnnouncer);
  auto at = [&](const std::string& clip) { return std::find(voice.begin(), voice.end(), clip) - voice.begin(); };
  ASSERT_EQ(L.Count(kAnnouncer, "under_heavy_fire"), 1u);
  EXPECT_EQ(at("you_not_forjob") + 1, at("under_heavy_fire")) << "the remark, then the call";
  EXPECT_EQ(L.Count(kCamera, "player_killed_"), 1u);
  // Standing still, nobody was killed: the loser's jingle and the taunt, and the other tune.
  EXPECT_EQ(voice.back(), "you_are_notgood");
  EXPECT_EQ(voice[voice.size() - 2], "looser");
  EXPECT_EQ(L.Clips(scene_audio::kLevelMusic).back(), "level_music_1");
}

TEST(LevelSounds, TheFailedScreenRemarkFitsHowTheLevelWasLost) {
  struct Case {
    const char* name;
    bool on_the_clock;
    int kills;
    bool in_last_wave;
    std::vector<std::string> heard;
  } cases[] = {
      {"the countdown ran out", true, 2, false, {"generic_mission_fail", "fail_music", "you_not_forjob"}},
      {"killed nobody", false, 0, false, {"looser", "you_are_notgood"}},
      {"fell in the last wave", false, 5, true, {"fail_music", "try_again"}},
      {"fell in an earlier wave", false, 2, false, {"fail_music", "try_some_time"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameManager::level_no = 10;
    Level L(10);
    L.Start();
    L.StepSeconds(3);  // the start's calls are over
    const size_t mark = L.Mark();
    if (c.in_last_wave) L.Waves().WaveSpawned = static_cast<int>(L.Waves().MyLevels[10].NumOfWaves.size());
    auto* gm = L.w.FindObjectOfType<GameManager>();
    if (c.on_the_clock) {
      gm->game_lost_called();
    } else {
      L.w.FindWithTag("Player")->GetComponent<FPSPlayer>()->ApplyDamage(1e6f);
    }
    GameManager::soldier_killed = c.kills;
    L.StepSeconds(4);
    std::vector<std::string> heard;  // the fighting's ambience aside
    for (const std::string& clip : L.Clips(kAnnouncer, mark))
      if (clip != "fire" && clip != "random_military")
        heard.push_back(StartsWith(clip, "generic_mission_fail_") ? "generic_mission_fail" : clip);
    EXPECT_EQ(heard, c.heard);
    // Shown again after a look into the store, the screen stays quiet.
    const size_t again = L.Mark();
    L.w.FindObjectOfType<InGameGUI>()->level_fail_panel->SetActive(false);
    L.w.FindObjectOfType<InGameGUI>()->level_fail_panel->SetActive(true);
    EXPECT_EQ(L.Count(kAnnouncer, "", again) + L.Count(scene_audio::kLevelMusic, "", again), 0u);
  }
}

// ---- the fight's remarks, shot by shot

TEST(LevelSounds, KillsAreRemarkedOnShotByShot) {
  GameManager::level_no = 10;
  Level L(10);
  L.Start();
  ASSERT_EQ(L.Alive().size(), 4u);
  L.StepSeconds(3);  // the start's calls have ended

  // Three chest-shot kills in a row: the counts, then the advice a beat after the third
  // (through the announcer's queue, so it may wait for the remark before it).
  for (int i = 0; i < 3; ++i) {
    L.Shoot(*L.Alive().front(), false);
    L.StepSeconds(0.8);  // the death completes
  }
  EXPECT_EQ(L.Count(kAnnouncer, "mans_left_3") + L.Count(kAnnouncer, "mans_left_2") + L.Count(kAnnouncer, "mans_left_1"), 3u);
  size_t mark = L.Mark();
  L.StepSeconds(4);
  EXPECT_EQ(L.Count(kAnnouncer, "shoot_for_head", mark), 1u);
  for (int f = 0; f < 600 && !L.VoiceSilent(); ++f) L.w.Step();
  ASSERT_TRUE(L.VoiceSilent());

  // The last man of the wave, shot in the head: a golden shot, not a plain head shot.
  mark = L.Mark();
  L.Shoot(*L.Alive().front(), true);
  EXPECT_EQ(L.Count(kAnnouncer, "golden_bullet_", mark), 1u);
  EXPECT_EQ(L.Count(kAnnouncer, "head_shot", mark), 0u);
  // The wave's end: the all-clear at once, the next wave's call a beat later.
  L.StepSeconds(0.8);
  EXPECT_EQ(L.Count(kAnnouncer, "mans_left_0", mark), 1u);
  mark = L.Mark();
  L.StepSeconds(1.3);
  EXPECT_EQ(L.Count(kAnnouncer, "wave_", mark), 1u);

  // A head shot with men still standing is a plain head shot.
  mark = L.Mark();
  L.Shoot(*L.Alive().front(), true);
  EXPECT_EQ(L.Count(kAnnouncer, "head_shot", mark), 1u);
  EXPECT_EQ(L.Count(kAnnouncer, "golden_bullet_", mark), 0u);
}

TEST(LevelSounds, SixMissesInARowBringTheWarningNotToWasteBullets) {
  GameManager::level_no = 10;
  Level L(10);
  L.Start();
  GameObject* cam = L.w.Find(kCamera);
  auto* gun = cam->GetComponentInChildren<WeaponSwitcher>()->CurrentWeapon();
  ASSERT_NE(gun, nullptr);
  auto fire = [&](int shots) {
    for (int f = 0; f < 60 * 10 && shots > 0; ++f) {
      shots -= gun->Fire();
      L.w.Step();
    }
    ASSERT_EQ(shots, 0);
  };
  auto sky = [&] { cam->transform().set_localEulerAngles({-89, 0, 0}); };  // nothing to hit up there
  const size_t mark = L.Mark();
  sky();
  fire(5);
  // A soldier in the sights: the hit starts the count again.
  cam->transform().set_localEulerAngles({0, 0, 0});
  EnemyDamage* target = L.Alive().front();
  const Vector3 ahead = cam->transform().position() + cam->transform().forward() * 6;
  target->transform().set_position({ahead.x, L.w.FindWithTag("Player")->transform().position().y, ahead.z});
  const float health = target->hitPoints;
  fire(1);
  ASSERT_LT(target->hitPoints, health);
  sky();
  fire(5);
  EXPECT_EQ(L.Count(kAnnouncer, "dont_waste_bullet_", mark), 0u);
  fire(1);
  EXPECT_EQ(L.Count(kAnnouncer, "dont_waste_bullet_", mark), 1u);
}

TEST(LevelSounds, AnAirStrikeIsCalledInAndItsBlastHeard) {
  GameManager::level_no = 10;
  Level L(10);
  L.w.prefs().SetInt(keys::kAirStrikeCount, 2);
  L.Start();
  const size_t mark = L.Mark();
  ASSERT_TRUE(L.w.Find("InGameGUI/InGamePanel/AirStrikeButton")->GetComponent<Button>()->Press());
  L.w.Step();
  L.w.Step();
  auto* jet = L.w.FindObjectOfType<AirStrikeJet>();
  ASSERT_NE(jet, nullptr);
  EXPECT_EQ(L.Count(kCamera, "air_strike", mark), 1u);
  EXPECT_EQ(L.Count(kAnnouncer, "request_air_support", mark), 1u);
  // Three soldiers where the bombs fall: the big blast and a cry over it.
  const Vector3 target = jet->transform().position() + jet->transform().forward() * (jet->strikeDistance - jet->travelled);
  int placed = 0;
  for (EnemyDamage* d : L.Alive())
    if (placed < 3) {
      d->transform().set_position(target);
      ++placed;
    }
  L.StepSeconds(1);
  ASSERT_EQ(L.Events("air_strike").size(), 1u);
  EXPECT_EQ(L.Events("air_strike")[0]["hit"], 3);
  EXPECT_EQ(L.Count(kAnnouncer, "heli_destroy", mark), 1u);
  EXPECT_EQ(L.Count(kAnnouncer, "enemy_death_", mark), 1u);

  // A strike that catches nobody: the plain blast, and no cry.
  const size_t second = L.Mark();
  L.StepSeconds(4);
  ASSERT_TRUE(L.w.Find("InGameGUI/InGamePanel/AirStrikeButton")->GetComponent<Button>()->Press());
  L.StepSeconds(2);
  EXPECT_EQ(L.Count(kAnnouncer, "barrel_blast", second), 1u);
  EXPECT_EQ(L.Count(kAnnouncer, "enemy_death_", second), 0u);
}

TEST(LevelSounds, TheMedicKitAndTheResumeHaveTheirEffects) {
  GameManager::level_no = 10;
  Level L(10);
  L.Start();
  L.w.FindWithTag("Player")->GetComponent<FPSPlayer>()->ApplyDamage(60);  // low enough for a kit
  L.w.Step();
  size_t mark = L.Mark();
  ASSERT_TRUE(L.w.Find("InGameGUI/InGamePanel/MedicKitButton")->GetComponent<Button>()->Press());
  EXPECT_EQ(L.Count(kCamera, "medic", mark), 1u);
  ASSERT_TRUE(L.w.Find("InGameGUI/GamePlayCanvas/PauseButton")->GetComponent<Button>()->Press());
  L.w.Step();
  mark = L.Mark();
  ASSERT_TRUE(L.w.Find("InGameGUI/PausePanel/ResumeButton")->GetComponent<Button>()->Press());
  EXPECT_EQ(L.Count(kCamera, "open_fire", mark), 1u);
}

// ---- headroom

// The run's loudest second, from the clips the level really plays at the volumes it plays
// them: its plain sum passes full scale (else this would prove nothing), the device's never does.
TEST(LevelSounds, ALevelsLoudestSecondNeverReachesFullScale) {
  GameManager::level_no = 10;
  Level L(10);
  L.w.prefs().SetFloat(keys::kSoundValue, 1.0f);  // the loudest the player can set
  L.w.prefs().SetFloat(keys::kMusicValue, 1.0f);
  Mixed mix;
  ASSERT_TRUE(PlayToTheResultScreen(L, false, &mix));
  const size_t second = 22050;
  ASSERT_GT(mix.sum.size(), 10 * second);
  size_t loudest = 0;
  double best = -1;
  for (size_t s = 0; s + second <= mix.sum.size(); s += second / 4) {
    double energy = 0;
    for (size_t i = s; i < s + second; ++i) energy += double(mix.sum[i]) * mix.sum[i];
    if (energy > best) {
      best = energy;
      loudest = s;
    }
  }
  float sum_peak = 0, out_peak = 0;
  for (size_t i = loudest; i < loudest + second; ++i) {
    sum_peak = std::max(sum_peak, std::fabs(mix.sum[i]));
    out_peak = std::max(out_peak, std::fabs(mix.out[i]));
  }
  EXPECT_GT(sum_peak, 1.0f) << "the loudest second sums past full scale";
  EXPECT_LT(out_peak, 1.0f);
  EXPECT_GT(out_peak, 0.5f) << "and stays loud";
  float whole_run = 0;
  for (float x : mix.out) whole_run = std::max(whole_run, std::fabs(x));
  EXPECT_LT(whole_run, 1.0f);
}

}  // namespace
}  // namespace ws::test
