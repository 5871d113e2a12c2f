/*
 * Sounds the announcer's clips through a single audio source that Start looks up. Many methods
 * check the mute flag, choose a clip and hand it to Layer, which plays it as a one-shot over
 * whatever is already sounding. The other remarks go through generic_player, which remembers the
 * current clip and can hold one follow-up for play_queued to sound after a wait. That path shares
 * current_clip, queued_clip and is_queued, so a change to one of its two methods has to be checked
 * against the other.
 */
#include "audio/interactive_sound_player.h"

#include "platform/Random.h"
#include "startup/GameManager1.h"

namespace ws {

namespace {
constexpr const char* kTag = "interactive_sound";  // how the level outcome finds the announcer
constexpr float kFireMinScale = 0.01f;
constexpr float kFireMaxScale = 0.5f;
constexpr int kFireOneIn = 3;

bool Muted() { return GameManager1::isSoundMute; }
}  // namespace

// The strings are what callers by name use, and they are independent of the C++ identifiers: after
// renaming a method, its old string must stay if anything still sends it.
void interactive_sound_player::Register(Ops<interactive_sound_player>& ops) {
  using P = interactive_sound_player;
  ops.add("play_enemy_die_sound", &P::play_enemy_die_sound)
      .add("play_mans_left", &P::play_mans_left)
      .add("play_fail", &P::play_fail)
      .add("play_success", &P::play_success)
      .add("play_looser", &P::play_looser)
      .add("play_mission_accomplished", &P::play_mission_accomplished)
      .add("play_open_fire", &P::play_open_fire)
      .add("play_random_military_sound", &P::play_random_military_sound)
      .add("play_request_air_support", &P::play_request_air_support)
      .add("play_under_heavyfire", &P::play_under_heavyfire)
      .add("play_spotted_sound", &P::play_spotted_sound)
      .add("play_generic_mission_fail", &P::play_generic_mission_fail)
      .add("play_wave_sound", &P::play_wave_sound)
      .add("play_youare_notforjob", &P::play_youare_notforjob)
      .add("play_you_spotted", &P::play_you_spotted)
      .add("play_youare_notgood", &P::play_youare_notgood)
      .add("play_dont_waste_bulet", &P::play_dont_waste_bulet)
      .add("play_golden_shot", &P::play_golden_shot)
      .add("play_head_shot", &P::play_head_shot)
      .add("play_kill_em_all", &P::play_kill_em_all)
      .add("play_kill_them_all", &P::play_kill_them_all)
      .add("play_shoot_for_head", &P::play_shoot_for_head)
      .add("play_try_again", &P::play_try_again)
      .add("try_some_othertime", &P::try_some_othertime)
      .add("barrel_shot_sound", &P::barrel_shot_sound)
      .add("play_fire_sound", &P::play_fire_sound)
      .add("heli_destroy_sound_func", &P::heli_destroy_sound_func);
  ops.field("audio_player", &P::audio_player)
      .field("mans_left", &P::mans_left)
      .field("dont_waste_bullet", &P::dont_waste_bullet)
      .field("golden_bullet", &P::golden_bullet)
      .field("head_shot", &P::head_shot)
      .field("kill_them_all", &P::kill_them_all)
      .field("looser", &P::looser)
      .field("mission_accom", &P::mission_accom)
      .field("open_fire", &P::open_fire)
      .field("random_military_sound", &P::random_military_sound)
      .field("request_air_support", &P::request_air_support)
      .field("shoot_for_head", &P::shoot_for_head)
      .field("try_again", &P::try_again)
      .field("try_some_time", &P::try_some_time)
      .field("under_heavy_fire", &P::under_heavy_fire)
      .field("you_are_notgood", &P::you_are_notgood)
      .field("you_not_forjob", &P::you_not_forjob)
      .field("you_are_spotted", &P::you_are_spotted)
      .field("generic_mission_fail", &P::generic_mission_fail)
      .field("spotted_sound", &P::spotted_sound)
      .field("wave_sounds", &P::wave_sounds)
      .field("fire_sound", &P::fire_sound)
      .field("generic_vol", &P::generic_vol)
      .field("is_queued", &P::is_queued)
      .field("queued_clip", &P::queued_clip)
      .field("current_clip", &P::current_clip)
      .field("barrel_blast", &P::barrel_blast)
      .field("fail_music", &P::fail_music)
      .field("success_music", &P::success_music)
      .field("enemy_die_sound", &P::enemy_die_sound)
      .field("heli_destroy_sound", &P::heli_destroy_sound);
}

void interactive_sound_player::Awake() { gameObject().set_tag(kTag); }

// Replaces whatever was assigned to the registered audio_player field. On an object without a
// source it becomes null, and Layer then stays silent.
void interactive_sound_player::Start() { audio_player = GetComponent<AudioSource>(); }

// Takes a null clip or a missing source as nothing to play, so callers can pass on the null that
// Pick gives for an empty list. It leaves current_clip alone, which means a layered sound does not
// change how long a queued remark waits.
void interactive_sound_player::Layer(const AudioClipPtr& clip, float scale) {
  if (AudioSource* source = audio_player.get(); source && clip) source->PlayOneShot(clip, scale);
}

// The list size is the exclusive upper bound of the draw: three clips give index 0, 1 or 2. The
// result can still be null if the chosen slot holds no clip.
AudioClipPtr interactive_sound_player::Pick(const std::vector<AudioClipPtr>& list) {
  if (list.empty()) return nullptr;
  return list[static_cast<size_t>(world().random().Range(0, static_cast<int>(list.size())))];
}

// Mute is tested before Pick, so a muted call takes no random number, unlike play_wave_sound. The
// same order holds for the other picked lines that test mute and draw in one statement.
void interactive_sound_player::play_enemy_die_sound() {
  if (!Muted()) Layer(Pick(enemy_die_sound), 5);
}

// The count is used directly as the index: with five clips, 0 to 4 are announced, while 5 logs the
// warning, as does a negative count or an empty slot. A muted call returns before this check, so
// it does not report a list that is too short.
void interactive_sound_player::play_mans_left(int no) {
  if (Muted()) return;
  if (no >= 0 && static_cast<size_t>(no) < mans_left.size() && mans_left[static_cast<size_t>(no)])
    Layer(mans_left[static_cast<size_t>(no)], generic_vol);
  else
    world().log().Warning("check mans left array! there is a problem");  // a scene with too few clips
}

void interactive_sound_player::play_fail() {
  if (!Muted()) Layer(fail_music, 1);
}

void interactive_sound_player::play_success() {
  if (!Muted()) Layer(success_music, 1);
}

void interactive_sound_player::play_looser() {
  if (!Muted()) Layer(looser, 1);
}

void interactive_sound_player::play_mission_accomplished() {
  if (!Muted()) Layer(Pick(mission_accom), 5);
}

// Needs no mute test of its own, since generic_player makes one before it touches the queue.
void interactive_sound_player::play_open_fire() { generic_player(open_fire); }

void interactive_sound_player::play_random_military_sound() {
  if (!Muted()) Layer(random_military_sound, 1);
}

void interactive_sound_player::play_request_air_support() {
  if (!Muted()) Layer(request_air_support, 1);
}

void interactive_sound_player::play_under_heavyfire() {
  if (Muted()) return;
  generic_player(you_not_forjob);
  Layer(under_heavy_fire, 1);
}

void interactive_sound_player::play_spotted_sound() {
  if (Muted()) return;
  generic_player(spotted_sound);
  Layer(spotted_sound, 1);
}

void interactive_sound_player::play_generic_mission_fail() {
  if (!Muted()) Layer(Pick(generic_mission_fail), 2);
}

// The draw comes first, so a muted run draws the same numbers as one with sound.
void interactive_sound_player::play_wave_sound() {
  AudioClipPtr clip = Pick(wave_sounds);
  if (!Muted()) Layer(clip, 2);
}

void interactive_sound_player::play_youare_notforjob() { generic_player(you_not_forjob); }

void interactive_sound_player::play_you_spotted() {
  if (!Muted()) Layer(Pick(you_are_spotted), 2);
}

void interactive_sound_player::play_youare_notgood() { generic_player(you_are_notgood); }

void interactive_sound_player::play_dont_waste_bulet() {
  if (!Muted()) Layer(Pick(dont_waste_bullet), 2);
}

void interactive_sound_player::play_golden_shot() {
  if (Muted()) return;
  // This line is dropped, neither layered nor queued, when the source is already playing. The test
  // stands before Pick, so a dropped line takes no random number either.
  if (AudioSource* source = audio_player.get(); source && source->isPlaying()) return;
  Layer(Pick(golden_bullet), 2);
}

void interactive_sound_player::play_head_shot() {
  if (!Muted()) Layer(head_shot, 1);
}

void interactive_sound_player::play_kill_em_all() {
  if (!Muted()) Layer(Pick(kill_them_all), 2);
}

// Both names are registered, so callers by name can use either and get the same lines.
void interactive_sound_player::play_kill_them_all() { play_kill_em_all(); }

void interactive_sound_player::play_shoot_for_head() { generic_player(shoot_for_head); }

void interactive_sound_player::play_try_again() { generic_player(try_again); }

void interactive_sound_player::try_some_othertime() { generic_player(try_some_time); }

void interactive_sound_player::barrel_shot_sound() {
  if (!Muted()) Layer(barrel_blast, 1);
}

// Distant gunfire now and then, each time at another loudness.
void interactive_sound_player::play_fire_sound() {
  if (Muted()) return;
  Random& random = world().random();
  // Drawn before the one-in-three test, so each unmuted call takes two random numbers whether or
  // not a shot is heard. Moving it inside the test would shift the later draws from the same
  // generator.
  const float scale = random.Range(kFireMinScale, kFireMaxScale);
  // The draw gives 0, 1 or 2 and only 0 fires, so about a third of the calls sound, at a scale
  // between 0.01 and 0.5.
  if (random.Range(0, kFireOneIn) == 0) Layer(fire_sound, scale);
}

void interactive_sound_player::heli_destroy_sound_func() {
  if (!Muted()) Layer(heli_destroy_sound, 3);
}

// Plays a remark at once when no current clip is remembered or the source is quiet. If one is
// sounding and the waiting place is free, the new remark is held back for the full length of the
// current clip: with a 3-second remark started at 0, one arriving at second 1 sounds at about
// second 4.
void interactive_sound_player::generic_player(AudioClipPtr sound_name) {
  if (Muted()) return;
  AudioSource* source = audio_player.get();
  if (current_clip && source && source->isPlaying() && !is_queued) {
    // Claims the single waiting place; play_queued gives it back once the wait is over.
    is_queued = true;
    // Moving is fine here because this branch returns; the path below still needs sound_name
    // twice.
    queued_clip = std::move(sound_name);
    // The whole of the remark that is sounding, not what is left of it.
    StartCoroutine(play_queued(current_clip->length));
    return;
  }
  // A null clip stored here plays nothing, and it also makes the next remark sound without
  // waiting, since the test above needs a current clip.
  current_clip = sound_name;
  Layer(sound_name, generic_vol);
}

// Holds a queued remark back, then frees the waiting place and makes that remark the current one,
// so a remark queued behind it waits for this clip's length and not for the earlier one's. It
// reads queued_clip only after the wait, so the field must stay unchanged until then.
Routine interactive_sound_player::play_queued(float time_to_wait) {
  co_await wait_seconds(time_to_wait);
  is_queued = false;
  current_clip = queued_clip;
  Layer(queued_clip, generic_vol);
}

}  // namespace ws
