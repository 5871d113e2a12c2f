// Makes every sound the game's scenes name, into one folder of 22,050 Hz mono WAV files:
//   wavestrike_make_clips content/audio
// Effects, jingles and music are synthesised here; voice lines are spoken by espeak-ng when it
// is installed (started directly, no shell) and fall back to a tone of about the same length
// when it is not. Each file carries its recipe in its comment tag, so a file whose recipe has
// not changed is left alone and a second run costs only the header reads.
// WAVESTRIKE_NO_SPEECH=1 in the environment makes the tones even when espeak-ng is there.
#include <sndfile.h>
#include <spawn.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// POSIX leaves it to the program to declare this. Both posix_spawnp calls pass it on, so espeak-ng
// runs with this process's environment.
extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;
// Raise when a synthesiser below changes, so every file is made again.
constexpr const char* kVersion = "clips-1";

using Buffer = std::vector<float>;

// Rounds to the nearest sample instead of cutting off: 0.25 s is 5512.5 samples and becomes 5513.
// Start times and lengths both go through here, so every sound sits on whole samples.
size_t Frames(double seconds) { return static_cast<size_t>(std::lround(seconds * kRate)); }

// A fixed noise source: the same files on every machine.
struct Noise {
  // Must not be zero: the shifts and XORs below would then give zero for ever. From a non-zero
  // start they never reach it.
  uint32_t state = 0x2545F491u;
  // One xorshift step, then the 32-bit state is scaled to -1..1. Clips that need noise make their
  // own Noise, so a clip's samples do not depend on which others were made before it.
  float next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state) / 2147483648.0f - 1.0f;
  }
};

enum class Wave { Sine, Square, Saw, Triangle };

float Osc(Wave w, double phase) {
  double p = phase - std::floor(phase);
  switch (w) {
    case Wave::Sine: return static_cast<float>(std::sin(2 * kPi * p));
    case Wave::Square: return p < 0.5 ? 0.6f : -0.6f;
    case Wave::Saw: return static_cast<float>(2 * p - 1) * 0.7f;
    case Wave::Triangle: return static_cast<float>(p < 0.5 ? 4 * p - 1 : 3 - 4 * p);
  }
  return 0;
}

// Only ever lengthens, with silence. A short sound can therefore be mixed into a longer buffer
// without cutting it, and sounds may be added in any order.
void Fit(Buffer& b, size_t n) {
  if (b.size() < n) b.resize(n, 0.0f);
}

// A note from f0 gliding to f1, with a short attack and an exponential fall of `decay` per second.
void Tone(Buffer& b, double at, double dur, double f0, double f1, float gain, Wave w = Wave::Sine,
          double attack = 0.005, double decay = 3.0) {
  const size_t start = Frames(at), n = Frames(dur);
  Fit(b, start + n);
  double phase = 0;
  for (size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double f = f0 + (f1 - f0) * (t / dur);
    // Adding up the phase sample by sample keeps the wave continuous while the pitch glides;
    // working it out as f times t would make a glide overshoot its end pitch.
    phase += f / kRate;
    // The level climbs in a straight line to 1 at the end of the attack and falls from there. With
    // a decay of 3, one second later it is at exp(-3), about 0.05.
    double env = t < attack ? t / attack : std::exp(-decay * (t - attack));
    const double tail = dur - t;
    if (tail < 0.01) env *= tail / 0.01;  // no click at the end
    // Adds to what is there, so overlapping notes mix. The sum may pass 1 here; Normalise brings
    // it back before the file is written.
    b[start + i] += static_cast<float>(gain * env) * Osc(w, phase);
  }
}

// Noise through a one-pole low-pass whose cut-off glides from c0 to c1 (0..1 of the band).
void Hiss(Buffer& b, double at, double dur, double c0, double c1, float gain, double attack, double decay,
          Noise& noise) {
  const size_t start = Frames(at), n = Frames(dur);
  Fit(b, start + n);
  float low = 0;
  for (size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const float c = static_cast<float>(c0 + (c1 - c0) * (t / dur));
    // Moves `low` a fraction c of the way towards the new noise value. At c = 1 the noise passes
    // unchanged; a small c gives a duller and also quieter sound, so gain and cut-off have to be
    // tuned together. The noise source is the caller's, so several bursts in one clip carry on the
    // sequence and do not repeat the same samples.
    low += c * (noise.next() - low);
    double env = t < attack ? t / attack : std::exp(-decay * (t - attack));
    const double tail = dur - t;
    if (tail < 0.01) env *= tail / 0.01;
    b[start + i] += static_cast<float>(gain * env) * low;
  }
}

// Note 69 is 440 Hz and 12 steps double the pitch, so 57 gives 220 Hz and 60 about 261.6 Hz.
// Fractions of a step cannot be asked for, as the note is an int.
double Midi(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// Scales the whole clip so its loudest sample, of either sign, lands on `peak`. Gains inside a
// recipe therefore set only the balance between its parts, not the loudness of the file. A silent
// or empty buffer is left as it is, which avoids dividing by zero.
void Normalise(Buffer& b, float peak = 0.89f) {
  float top = 0;
  for (float s : b) top = std::max(top, std::fabs(s));
  if (top <= 0) return;
  for (float& s : b) s *= peak / top;
}

// ---- effects

Buffer Click() {
  Buffer b;
  Noise n;
  Tone(b, 0, 0.05, 1800, 1500, 0.8f, Wave::Sine, 0.001, 60);
  Hiss(b, 0, 0.02, 0.6, 0.3, 0.4f, 0.0005, 120, n);
  return b;
}

Buffer Back() {
  Buffer b;
  Tone(b, 0, 0.08, 900, 900, 0.7f, Wave::Triangle, 0.002, 25);
  Tone(b, 0.07, 0.12, 600, 560, 0.7f, Wave::Triangle, 0.002, 20);
  return b;
}

// The second note starts at 0.08 s while the first is in its last 0.01 s, the stretch over which
// Tone fades it out, so the two join without a gap.
Buffer Coin() {
  Buffer b;
  Tone(b, 0, 0.09, 988, 988, 0.6f, Wave::Square, 0.002, 8);
  Tone(b, 0.08, 0.35, 1319, 1319, 0.6f, Wave::Square, 0.002, 7);
  return b;
}

// Notes start every 0.07 s but last 0.25 s, so up to four ring together and the run blurs into a
// chord. The clip ends at 0.28 + 0.25 = 0.53 s.
Buffer Upgrade() {
  Buffer b;
  const int notes[] = {60, 64, 67, 72, 76};
  for (int i = 0; i < 5; ++i) Tone(b, i * 0.07, 0.25, Midi(notes[i]), Midi(notes[i]), 0.5f, Wave::Triangle, 0.003, 9);
  return b;
}

Buffer Equip() {
  Buffer b;
  Noise n;
  Hiss(b, 0, 0.06, 0.9, 0.5, 0.8f, 0.0005, 60, n);
  Tone(b, 0.01, 0.25, 2500, 2450, 0.35f, Wave::Sine, 0.001, 18);
  Hiss(b, 0.12, 0.05, 0.8, 0.4, 0.6f, 0.0005, 70, n);
  return b;
}

// The second tone starts and ends at 1.5 times the pitch of the first, a fifth above, but 0.1 s
// later; both end at 0.6 s.
Buffer Medic() {
  Buffer b;
  Tone(b, 0, 0.6, 420, 840, 0.6f, Wave::Sine, 0.05, 3);
  Tone(b, 0.1, 0.5, 630, 1260, 0.3f, Wave::Sine, 0.05, 3);
  return b;
}

// The attacks of 0.9 s and 0.8 s are what make it swell: noise and tone keep getting louder for
// over a third of the clip while cut-off and pitch climb.
Buffer AirStrike() {
  Buffer b;
  Noise n;
  Hiss(b, 0, 2.2, 0.05, 0.5, 0.9f, 0.9, 1.6, n);
  Tone(b, 0, 2.2, 220, 900, 0.25f, Wave::Saw, 0.8, 1.5);
  return b;
}

Buffer PlayButton() {
  Buffer b;
  for (int note : {55, 62, 67}) Tone(b, 0, 0.5, Midi(note), Midi(note), 0.4f, Wave::Triangle, 0.01, 5);
  Tone(b, 0.12, 0.4, Midi(74), Midi(74), 0.4f, Wave::Triangle, 0.01, 5);
  return b;
}

Buffer Locked() {
  Buffer b;
  Tone(b, 0, 0.12, 150, 140, 0.6f, Wave::Square, 0.002, 6);
  Tone(b, 0.14, 0.14, 140, 120, 0.6f, Wave::Square, 0.002, 6);
  return b;
}

Buffer Alarm() {
  Buffer b;
  for (int i = 0; i < 4; ++i) Tone(b, i * 0.2, 0.2, i % 2 ? 660 : 880, i % 2 ? 660 : 880, 0.5f, Wave::Square, 0.005, 1);
  return b;
}

// Start times in seconds, grouped as bursts of three, two and four shots. Each shot lasts 0.25 s,
// longer than the gaps inside a burst, so their tails overlap; the last one ends at 1.52 s.
Buffer Gunfire() {
  Buffer b;
  Noise n;
  const double shots[] = {0, 0.11, 0.22, 0.5, 0.61, 1.0, 1.09, 1.18, 1.27};
  for (double at : shots) Hiss(b, at, 0.25, 0.25, 0.08, 0.9f, 0.002, 22, n);
  return b;
}

Buffer Explosion(double seconds, bool metal) {
  Buffer b;
  Noise n;
  Hiss(b, 0, seconds, 0.5, 0.03, 1.0f, 0.004, 3.0, n);
  Tone(b, 0, seconds * 0.6, 70, 35, 0.8f, Wave::Sine, 0.004, 4);
  // Three falling clanks at 0.3, 0.7 and 1.1 s, starting at 1200, 1000 and 800 Hz. The last ends
  // at 1.6 s, so with `metal` the clip is at least that long even if `seconds` is less.
  if (metal)
    for (int i = 0; i < 3; ++i) Tone(b, 0.3 + i * 0.4, 0.5, 1200 - i * 200, 1100 - i * 200, 0.2f, Wave::Triangle, 0.002, 8);
  return b;
}

Buffer Military() {
  Buffer b;
  Noise n;
  Hiss(b, 0, 3.0, 0.04, 0.04, 0.3f, 0.3, 0.2, n);  // wind
  for (int i = 0; i < 6; ++i) Tone(b, 0.2 + i * 0.45, 0.3, 90, 70, 0.7f, Wave::Sine, 0.003, 10);  // drums
  for (double at : {0.6, 1.7, 2.3}) Hiss(b, at, 0.2, 0.2, 0.08, 0.5f, 0.002, 25, n);  // distant shots
  return b;
}

Buffer Footstep() {
  Buffer b;
  Noise n;
  Hiss(b, 0, 0.14, 0.15, 0.05, 0.9f, 0.002, 30, n);
  Tone(b, 0, 0.1, 110, 80, 0.5f, Wave::Sine, 0.002, 30);
  return b;
}

// ---- music: a bar-by-bar chord loop with bass, a lead line and drums

struct Song {
  // Beats per minute; must be above zero, since Music divides by it. A bar is four beats.
  double bpm;
  std::vector<int> chords;  // root note per bar (minor triads unless major)
  std::vector<int> lead;    // one note per beat, 0 = rest
  bool major = false;
  Wave leadWave = Wave::Square;
};

Buffer Music(const Song& s) {
  Buffer b;
  Noise n;
  // Seconds per beat. At 96 beats a minute this is 0.625, so a bar takes 2.5 s and four bars take
  // 10 s.
  const double beat = 60.0 / s.bpm;
  for (size_t bar = 0; bar < s.chords.size(); ++bar) {
    const double t0 = bar * 4 * beat;
    const int root = s.chords[bar];
    const int third = root + (s.major ? 4 : 3);
    // Root, third and fifth held for the whole bar. The third is 4 semitones up for major and 3
    // for minor, the fifth 7 up. The low gain leaves room for the other parts, since all of them
    // are summed.
    for (int note : {root, third, root + 7}) Tone(b, t0, 4 * beat, Midi(note), Midi(note), 0.12f, Wave::Triangle, 0.05, 0.4);
    for (int k = 0; k < 8; ++k) {  // eighth-note bass
      // Two octaves below the chord, with the fifth on every fourth eighth-note. For root 57 that
      // is 33, 33, 33, 40, twice per bar.
      const int note = root - 24 + (k % 4 == 3 ? 7 : 0);
      Tone(b, t0 + k * beat / 2, beat / 2, Midi(note), Midi(note), 0.35f, Wave::Saw, 0.005, 6);
    }
    for (int k = 0; k < 4; ++k) {
      Tone(b, t0 + k * beat, 0.18, 120, 45, 0.7f, Wave::Sine, 0.002, 18);  // kick
      // The odd k are the second and fourth beats of the bar; the kick above falls on all four and
      // the hat below halfway between beats.
      if (k % 2) Hiss(b, t0 + k * beat, 0.15, 0.7, 0.4, 0.35f, 0.001, 28, n);  // snare
      Hiss(b, t0 + (k + 0.5) * beat, 0.04, 0.95, 0.95, 0.12f, 0.001, 80, n);  // hat
    }
  }
  for (size_t i = 0; i < s.lead.size(); ++i)
    if (s.lead[i]) Tone(b, i * beat, beat * 0.95, Midi(s.lead[i]), Midi(s.lead[i]), 0.18f, s.leadWave, 0.01, 2.5);
  b.resize(Frames(s.chords.size() * 4 * beat));  // loops cleanly
  return b;
}

// Plays the notes `step` seconds apart, each a tenth longer than the step so that neighbours
// overlap. The last one falls more slowly, is doubled an octave below and, with `ring_last`, holds
// for 1.4 s. Six notes at 0.16 s: the last starts at 0.8 s and the clip ends at 2.2 s. No notes
// give an empty buffer.
Buffer Jingle(const std::vector<int>& notes, double step, Wave w, bool ring_last) {
  Buffer b;
  for (size_t i = 0; i < notes.size(); ++i) {
    const bool last = i + 1 == notes.size();
    const double dur = last && ring_last ? 1.4 : step * 1.1;
    Tone(b, i * step, dur, Midi(notes[i]), Midi(notes[i]), 0.5f, w, 0.01, last ? 1.5 : 4);
    if (last) Tone(b, i * step, dur, Midi(notes[i] - 12), Midi(notes[i] - 12), 0.4f, Wave::Triangle, 0.01, 1.5);
  }
  return b;
}

// Three notes falling by a semitone, then a long one that slides two semitones further down. It
// starts at 1.35 s, which is the next 0.45 s step.
Buffer Sad() {
  Buffer b;
  const int notes[] = {62, 61, 60};
  for (int i = 0; i < 3; ++i) Tone(b, i * 0.45, 0.5, Midi(notes[i]), Midi(notes[i]), 0.5f, Wave::Saw, 0.02, 2);
  Tone(b, 1.35, 1.4, Midi(59), Midi(57), 0.5f, Wave::Saw, 0.02, 1.2);
  return b;
}

// ---- the table of every clip

struct Recipe {
  // Becomes the file name, with .wav added, so it must be unique: a second recipe of the same name
  // would write over the first one's file.
  std::string name;
  std::string speech;  // a voice line: espeak-ng says this; empty for a synthesised sound
  // Empty for voice lines. main looks at `speech` first and calls this only when that is empty, so
  // a recipe without speech must set it; calling an empty std::function throws.
  std::function<Buffer()> make;
};

std::vector<Recipe> Recipes() {
  std::vector<Recipe> r = {
      {"click", "", Click},
      {"back", "", Back},
      {"buy", "", Coin},
      {"upgrade", "", Upgrade},
      {"equip", "", Equip},
      {"medic", "", Medic},
      {"air_strike", "", AirStrike},
      {"play", "", PlayButton},
      {"locked", "", Locked},
      {"spotted", "", Alarm},
      {"fire", "", Gunfire},
      {"barrel_blast", "", [] { return Explosion(1.6, false); }},
      {"heli_destroy", "", [] { return Explosion(2.6, true); }},
      {"random_military", "", Military},
      {"footstep", "", Footstep},
      {"success_music", "", [] { return Jingle({60, 64, 67, 72, 76, 79}, 0.16, Wave::Square, true); }},
      {"victory", "", [] { return Jingle({67, 67, 67, 72, 76, 79, 84}, 0.2, Wave::Saw, true); }},
      {"fail_music", "", [] { return Jingle({69, 65, 62, 57}, 0.35, Wave::Triangle, true); }},
      {"looser", "", Sad},
      {"menu_music", "",
       [] {
         return Music({96, {57, 53, 48, 55}, {69, 0, 72, 71, 69, 0, 64, 0, 65, 0, 69, 67, 64, 0, 0, 0,
                                              64, 0, 67, 65, 64, 0, 60, 0, 62, 0, 67, 66, 67, 0, 0, 0},
                       false, Wave::Triangle});
       }},
      {"level_music_1", "",
       [] {
         return Music({128, {52, 52, 48, 50}, {64, 64, 67, 64, 71, 69, 67, 64, 64, 64, 67, 64, 72, 71, 69, 67,
                                               60, 60, 64, 60, 67, 65, 64, 60, 62, 62, 66, 62, 69, 67, 66, 62},
                       false, Wave::Square});
       }},
      {"level_music_2", "",
       [] {
         return Music({140, {45, 48, 43, 40}, {69, 0, 69, 72, 0, 72, 76, 74, 72, 0, 72, 76, 0, 76, 79, 76,
                                               67, 0, 67, 71, 0, 71, 74, 72, 64, 0, 64, 67, 0, 68, 71, 0},
                       false, Wave::Saw});
       }},
  };
  const std::pair<const char*, const char*> lines[] = {
      {"open_fire", "Open fire!"},
      {"under_heavy_fire", "We are under heavy fire!"},
      {"mission_accomplished_1", "Mission accomplished."},
      {"mission_accomplished_2", "Mission accomplished. Good work, soldier."},
      {"mission_accomplished_3", "Area secured. Mission accomplished."},
      {"player_killed_1", "Man down!"},
      {"player_killed_2", "Soldier down! Soldier down!"},
      {"mans_left_0", "All clear."},
      {"mans_left_1", "One man left."},
      {"mans_left_2", "Two men left."},
      {"mans_left_3", "Three men left."},
      {"mans_left_4", "Four men left."},
      {"mans_left_5", "Five men left."},
      {"dont_waste_bullet_1", "Don't waste bullets."},
      {"dont_waste_bullet_2", "Make every shot count."},
      {"golden_bullet_1", "Golden shot!"},
      {"golden_bullet_2", "What a shot!"},
      {"head_shot", "Head shot!"},
      {"kill_them_all_1", "Kill them all!"},
      {"kill_them_all_2", "Take them all down!"},
      {"request_air_support", "Requesting air support."},
      {"shoot_for_head", "Shoot for the head."},
      {"try_again", "Try again, soldier."},
      {"try_some_time", "Try some other time."},
      {"you_are_notgood", "You are not good enough."},
      {"you_not_forjob", "You are not fit for this job."},
      {"you_are_spotted_1", "You have been spotted!"},
      {"you_are_spotted_2", "The enemy has spotted you!"},
      {"generic_mission_fail_1", "Mission failed."},
      {"generic_mission_fail_2", "Mission failed. Fall back."},
      {"wave_1", "Here they come!"},
      {"wave_2", "New wave incoming!"},
      {"wave_3", "Enemy reinforcements approaching."},
      {"enemy_death_1", "Aargh!"},
      {"enemy_death_2", "Ugh!"},
  };
  // Changing a line's text is enough to have its file made again, because main puts the text into
  // the comment tag it compares.
  for (const auto& [name, text] : lines) r.push_back({name, text, nullptr});
  return r;
}

// ---- speech

// Runs espeak-ng on `text` into `out`; false when it is missing or fails. No shell: the text
// goes to the program as one argument.
bool Speak(const std::string& text, const std::string& out) {
  // "--" ends the options, so a text that starts with a dash is still taken as text. The argv
  // pointers below point into these strings, so `args` must not change or go away until the spawn
  // has returned.
  std::vector<std::string> args = {"espeak-ng", "-v", "en-us", "-s", "150", "-w", out, "--", text};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, "espeak-ng", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawnp returns the error number itself. On an error there is no child, so there is
  // nothing to wait for.
  if (rc != 0) return false;
  int status = 0;
  // Waiting reaps the child and also means `out` is finished before the caller reads it. The exit
  // status matters even after a successful spawn, since a program that could not be started may
  // show up only as a child exiting with 127.
  if (waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Unset, empty and "0" all leave speech on; any other value turns it off without starting a
// process. Otherwise a trial run with --version has to exit with 0. main asks once and uses the
// answer for every voice line.
bool SpeechAvailable() {
  const char* off = std::getenv("WAVESTRIKE_NO_SPEECH");
  if (off && *off && std::string(off) != "0") return false;
  std::vector<std::string> args = {"espeak-ng", "--version"};
  std::vector<char*> argv = {args[0].data(), args[1].data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, "espeak-ng", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return false;
  int status = 0;
  return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Mixes all channels down by averaging them: 0.5 left and 0.1 right give 0.3. The length comes
// from the frames really read, not from the header's count. On false, `out` and `rate` are left
// untouched.
bool ReadMono(const std::string& path, Buffer& out, int& rate) {
  SF_INFO info{};
  SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
  if (!f) return false;
  std::vector<float> frames(static_cast<size_t>(info.frames) * info.channels);
  const sf_count_t got = sf_readf_float(f, frames.data(), info.frames);
  sf_close(f);
  if (got <= 0) return false;
  out.assign(static_cast<size_t>(got), 0.0f);
  for (sf_count_t i = 0; i < got; ++i)
    for (int c = 0; c < info.channels; ++c) out[i] += frames[i * info.channels + c] / info.channels;
  rate = info.samplerate;
  return true;
}

// Linear resampling to the game's rate (espeak-ng already speaks at 22,050 Hz).
Buffer Resample(const Buffer& in, int from) {
  if (from == kRate || in.empty()) return in;
  Buffer out(static_cast<size_t>(static_cast<double>(in.size()) * kRate / from));
  for (size_t i = 0; i < out.size(); ++i) {
    // Position of output sample i in the input. From 11,025 Hz, sample 3 falls at 1.5, halfway
    // between in[1] and in[2].
    const double x = static_cast<double>(i) * from / kRate;
    const size_t k = static_cast<size_t>(x);
    const double frac = x - k;
    // Both indexes are held to the last sample, as the final positions can ask for a neighbour
    // beyond the end.
    const float a = in[std::min(k, in.size() - 1)], b = in[std::min(k + 1, in.size() - 1)];
    out[i] = static_cast<float>(a + (b - a) * frac);
  }
  return out;
}

// Without a speech synthesiser: a radio-like beep pattern about as long as the line would be.
Buffer SpeechTone(const std::string& text) {
  Buffer b;
  // 0.07 s per character, kept between 0.4 and 3 s. "Man down!" has 9 characters and gives 0.63 s,
  // split into two beeps 0.315 s apart.
  const double seconds = std::clamp(0.07 * static_cast<double>(text.size()), 0.4, 3.0);
  // Words are counted as spaces plus one, so there is at least one and the division below is
  // sound.
  const int words = static_cast<int>(std::count(text.begin(), text.end(), ' ')) + 1;
  const double step = seconds / words;
  for (int i = 0; i < words; ++i) Tone(b, i * step, step * 0.85, 520 + 40 * (i % 3), 500 + 40 * (i % 3), 0.6f, Wave::Square, 0.01, 2);
  return b;
}

// ---- files

std::string Comment(const std::string& path) {
  SF_INFO info{};
  SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
  if (!f) return {};
  const char* c = sf_get_string(f, SF_STR_COMMENT);
  // Copied before sf_close, because the text belongs to the open file.
  std::string s = c ? c : "";
  sf_close(f);
  return s;
}

// Written beside the target and renamed over it, so a reader never sees half a file.
bool Write(const fs::path& path, const Buffer& b, const std::string& comment) {
  // Same folder as the target, so the rename stays within one file system, and the process id
  // keeps two runs at once from sharing a temporary file.
  const fs::path tmp = path.string() + ".tmp" + std::to_string(::getpid());
  SF_INFO info{};
  info.samplerate = kRate;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* f = sf_open(tmp.c_str(), SFM_WRITE, &info);
  if (!f) {
    std::fprintf(stderr, "make_clips: cannot write %s: %s\n", tmp.c_str(), sf_strerror(nullptr));
    return false;
  }
  // Set before the samples so that it is stored ahead of them in the file.
  sf_set_string(f, SF_STR_COMMENT, comment.c_str());
  const sf_count_t n = sf_writef_float(f, b.data(), static_cast<sf_count_t>(b.size()));
  sf_close(f);
  std::error_code ec;
  if (n != static_cast<sf_count_t>(b.size())) {
    std::fprintf(stderr, "make_clips: short write of %s\n", tmp.c_str());
    fs::remove(tmp, ec);
    return false;
  }
  fs::rename(tmp, path, ec);
  if (ec) {
    std::fprintf(stderr, "make_clips: cannot move %s into place: %s\n", tmp.c_str(), ec.message().c_str());
    fs::remove(tmp, ec);
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  const fs::path folder = argv[1];
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) {
    std::fprintf(stderr, "make_clips: cannot make %s: %s\n", folder.c_str(), ec.message().c_str());
    return 1;
  }
  const bool speech = SpeechAvailable();
  int made = 0, kept = 0, toned = 0, failed = 0;
  for (const Recipe& r : Recipes()) {
    const fs::path path = folder / (r.name + ".wav");
    const bool spoken = !r.speech.empty();
    // For example "clips-1 synth", "clips-1 speech: Man down!" or "clips-1 tone: Man down!". As
    // the tag tells speech from tone, voice lines made as tones are made again once espeak-ng is
    // available, and the other way round.
    const std::string comment = std::string(kVersion) + (spoken ? (speech ? " speech: " : " tone: ") + r.speech : " synth");
    if (Comment(path.string()) == comment) {
      ++kept;
      continue;
    }
    Buffer b;
    if (!spoken) {
      b = r.make();
    } else if (speech) {
      // The spoken file goes to a name of its own, since it still has to be mixed down, resampled
      // and tagged before it can become the clip.
      const std::string raw = (folder / (r.name + ".speech" + std::to_string(::getpid()) + ".wav")).string();
      int rate = kRate;
      if (!Speak(r.speech, raw) || !ReadMono(raw, b, rate)) {
        std::fprintf(stderr, "make_clips: espeak-ng could not say \"%s\"; a tone stands in\n", r.speech.c_str());
        b = SpeechTone(r.speech);
      } else {
        b = Resample(b, rate);
      }
      fs::remove(raw, ec);
    } else {
      b = SpeechTone(r.speech);
      ++toned;
    }
    Normalise(b);
    // A clip that cannot be written is counted and the rest are still made; the exit code becomes
    // 1 at the end.
    if (Write(path, b, comment))
      ++made;
    else
      ++failed;
  }
  if (toned) std::fprintf(stderr, "make_clips: no speech synthesiser (espeak-ng missing or WAVESTRIKE_NO_SPEECH set); %d voice lines are tones\n", toned);
  if (made) std::printf("make_clips: %d clips made, %d up to date in %s\n", made, kept, folder.c_str());
  return failed ? 1 : 0;
}
