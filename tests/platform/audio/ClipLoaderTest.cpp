/*
 * Checks how sound files become clips, with real files written through libsndfile into a temporary
 * folder. LoadClip reads a path, LoadClipFromMemory decodes the same bytes from a buffer, and
 * ClipLibrary finds clips by name in a folder and keeps what it found. Failures give a null clip
 * and a warning in the log that is passed in. The fixture gives each test its own folder and log,
 * so the warnings can be counted exactly.
 */
#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "platform/Log.h"
#include "platform/audio/ClipLoader.h"

namespace ws {
namespace {

namespace fs = std::filesystem;

class ClipLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep the folders apart when several tests run at the same
    // time, so that one test's clean-up cannot delete another's files.
    dir_ = fs::temp_directory_path() / ("ws_clips_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // A real file, written by the same library the game decodes with.
  std::string WriteWav(const std::string& name, int rate, int channels, int frames, int format) {
    const std::string path = (dir_ / name).string();
    // Zeroed first because libsndfile reads the fields when opening for writing; the rate,
    // channels and format must then be filled in before sf_open.
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    EXPECT_NE(f, nullptr) << sf_strerror(nullptr);
    std::vector<float> data(static_cast<size_t>(frames) * channels);
    // The channels get different levels and opposite signs, so swapped or merged channels would
    // show. Frame 0 is silent in both, since sin(0) is 0, and therefore cannot tell them apart.
    for (int i = 0; i < frames; ++i)
      for (int c = 0; c < channels; ++c) data[i * channels + c] = (c ? -0.25f : 0.5f) * std::sin(i * 0.05f);
    // Counts frames, not samples: for stereo it writes twice as many floats as the number passed.
    sf_writef_float(f, data.data(), frames);
    sf_close(f);
    return path;
  }
  // The temporary stream is destroyed at the end of the statement, which flushes and closes the
  // file before a test loads it.
  void WriteBytes(const std::string& name, const std::string& bytes) {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }

  fs::path dir_;
  Log log_;
};

TEST_F(ClipLoaderTest, AFileGivesItsSamplesRateChannelsAndRealLength) {
  // The rows vary container, sample type, rate and channel count. The length follows from frames
  // and rate: 33075 / 22050 is 1.5 s.
  struct Case {
    const char* name;
    int rate, channels, frames, format;
  } cases[] = {
      {"mono.wav", 22050, 1, 33075, SF_FORMAT_WAV | SF_FORMAT_PCM_16},   // 1.5 s
      {"stereo.wav", 44100, 2, 11025, SF_FORMAT_WAV | SF_FORMAT_FLOAT},  // 0.25 s
      {"voice.flac", 16000, 1, 8000, SF_FORMAT_FLAC | SF_FORMAT_PCM_16},  // 0.5 s
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = WriteWav(c.name, c.rate, c.channels, c.frames, c.format);
    AudioClipPtr clip = LoadClip(path, "line", log_);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name, "line");
    EXPECT_EQ(clip->frequency, c.rate);
    EXPECT_EQ(clip->channels, c.channels);
    EXPECT_FLOAT_EQ(clip->length, static_cast<float>(c.frames) / c.rate);
    // Must be fatal, because the lines below index into the samples.
    ASSERT_EQ(clip->samples.size(), static_cast<size_t>(c.frames) * c.channels);
    // The second frame, both channels, as written (16-bit rounding allowed).
    EXPECT_NEAR(clip->samples[c.channels], 0.5f * std::sin(0.05f), 1e-3);
    // Index 3 is the right channel of the second frame: interleaved stereo holds frame 0 at 0 and
    // 1, and frame 1 at 2 and 3.
    if (c.channels == 2) { EXPECT_NEAR(clip->samples[3], -0.25f * std::sin(0.05f), 1e-3); }

    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    AudioClipPtr same = LoadClipFromMemory(bytes.data(), bytes.size(), "line", c.name, log_);
    ASSERT_NE(same, nullptr);
    EXPECT_EQ(same->samples, clip->samples) << "from memory as from the file";
    EXPECT_EQ(same->length, clip->length);
  }
  EXPECT_EQ(log_.Count(LogLevel::Warning), 0u);
}

TEST_F(ClipLoaderTest, AMissingOrBrokenFileGivesNoClipAndOneWarningNamingIt) {
  WriteBytes("noise.wav", "this is not a sound file at all");
  const std::string good = WriteWav("whole.wav", 8000, 1, 8000, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  std::string half;
  {
    std::ifstream in(good, std::ios::binary);
    half.assign(std::istreambuf_iterator<char>(in), {});
  }
  // Twenty bytes keep the RIFF and WAVE tags but end before the sample rate and the sound data, so
  // the file looks right at first and still cannot be decoded.
  WriteBytes("header_only.wav", half.substr(0, 20));
  for (const char* name : {"absent.wav", "noise.wav", "header_only.wav"}) {
    SCOPED_TRACE(name);
    // Cleared for each file, so the count of one warning applies to this file alone.
    log_.Clear();
    const std::string path = (dir_ / name).string();
    EXPECT_EQ(LoadClip(path, "x", log_), nullptr);
    ASSERT_EQ(log_.Count(LogLevel::Warning), 1u);
    // The warning must contain the full path, so that a reader of the log can find the file at
    // fault.
    EXPECT_NE(log_.entries().back().text.find(path), std::string::npos) << log_.entries().back().text;
  }
}

TEST_F(ClipLoaderTest, TheLibraryDecodesEachNameOnceAndWarnsOnceForAMissingOne) {
  WriteWav("click.wav", 22050, 1, 1102, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  ClipLibrary library;
  library.folder = dir_.string();
  AudioClipPtr a = library.Get("click", log_);
  ASSERT_NE(a, nullptr);
  // Compares pointers, not contents: a second decode would give an equal clip at another address
  // and fail here.
  EXPECT_EQ(library.Get("click", log_), a) << "the same decoded clip";
  EXPECT_EQ(a->name, "click");
  EXPECT_EQ(library.Get("gone", log_), nullptr);
  // Asked for twice on purpose. The library remembers the failure, so the second request adds
  // neither another warning nor another entry to missing().
  EXPECT_EQ(library.Get("gone", log_), nullptr);
  EXPECT_EQ(log_.Count(LogLevel::Warning), 1u);
  EXPECT_EQ(library.missing(), std::vector<std::string>{"gone"});
}

}  // namespace
}  // namespace ws
