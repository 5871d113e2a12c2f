// The field registry: how each field type reads as JSON, how it is written from JSON, and how
// references travel as scene paths.
#include <gtest/gtest.h>

#include "platform/World.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Widgets.h"

namespace ws {
namespace {

// The registry reads and writes an enum as its integer, so the order here matters: Calm is 0,
// Angry 1, Fleeing 2. The default mood is expected to read as 1, and writing 2 must give Fleeing.
enum class Mood { Calm, Angry, Fleeing };

// A behaviour with fields of many types, so that one object can exercise the whole registry. Its
// defaults double as the expected values of the reading test and of the checks that a refused
// write changed nothing; a changed default has to be changed there too.
class Crate : public Behaviour {
 public:
  inline static int crates_opened = 0;

  int count = 3;
  // Larger than 32 bits can hold (about 4.29 billion), so a path that narrowed the value to an int
  // would show up when it is read.
  long ticks = 9'000'000'000L;
  float weight = 0.1f;
  bool locked = true;
  std::string label = "ammo";
  Mood mood = Mood::Angry;
  Vector3 spot{1, 2.5f, -3};
  Quaternion turn;
  Color tint{1, 0.5f, 0, 1};
  std::vector<float> priorities{0.5f, 2};
  std::vector<ObjectRef> stops;
  ObjectRef next;
  Ref<Crate> twin;
  // Each crate makes a clip named creak of its own, so the scene holds that name from the start
  // and a write of "creak" can be resolved.
  AudioClipPtr clip = AudioClip::Make("creak", 1);
  // Reads as its name, Shells. It is the one field here that is expected to have no setter, which
  // gives the write test its read-only case.
  Template contents{"Shells", [](GameObject&) {}};

  // The strings are the names under which the tests look fields up. A static field goes through
  // staticField, which is what lets it be read and set without an object.
  static void Register(Ops<Crate>& ops) {
    ops.field("count", &Crate::count)
        .field("ticks", &Crate::ticks)
        .field("weight", &Crate::weight)
        .field("locked", &Crate::locked)
        .field("label", &Crate::label)
        .field("mood", &Crate::mood)
        .field("spot", &Crate::spot)
        .field("turn", &Crate::turn)
        .field("tint", &Crate::tint)
        .field("priorities", &Crate::priorities)
        .field("stops", &Crate::stops)
        .field("next", &Crate::next)
        .field("twin", &Crate::twin)
        .field("clip", &Crate::clip)
        .field("contents", &Crate::contents)
        .staticField("crates_opened", &Crate::crates_opened);
  }
};

// Builds a scene with Box and Other Box under Shelf, and Bare at the root without a crate. Members
// are initialised in the order they are declared, so world has to come first and shelf before the
// objects that name it as parent. The second crate gives references and clip lookups something to
// find outside the crate under test.
struct FieldsTest : ::testing::Test {
  World world;
  GameObject& shelf = world.CreateObject("Shelf");
  GameObject& box = world.CreateObject("Box", &shelf);
  GameObject& other = world.CreateObject("Other Box", &shelf);
  GameObject& bare = world.CreateObject("Bare");
  Crate& crate = box.AddComponent<Crate>();
  Crate& crate2 = other.AddComponent<Crate>();

  // Goes through the registry entry, not the member, and the name must be one that Register lists,
  // because the result of the lookup is used unchecked.
  std::string Read(const char* name) const { return ToJson(crate.ops().field(name)->get(&crate)); }
  // The new value as read back, or "error: " and the reason.
  std::string Write(const char* name, const char* json) {
    const Field* f = crate.ops().field(name);
    // Tested before the JSON is parsed, so a field without a setter answers the same whatever text
    // it is given.
    if (!f->set) return "read only";
    FieldValue v;
    std::string err;
    if (!ParseJson(json, v, err)) return "error: " + err;
    // Carries the world, in which paths and clip names are looked up, to the setter, and carries
    // the reason for a refusal back.
    FieldWrite w{world, {}};
    if (!f->set(&crate, v, w)) return "error: " + w.error;
    // Reading the field again, not echoing the input, shows what was really stored: 2 written to a
    // float comes back as 2.0.
    return Read(name);
  }
};

TEST_F(FieldsTest, EachTypeReadsAsJson) {
  crate.stops = {shelf, other};
  crate.next = other;
  // A reference to a behaviour reads as the path of the object it sits on. crate2 is on Other Box,
  // hence "Shelf/Other Box", the same text that next gives for the object itself.
  crate.twin = &crate2;
  struct Case {
    const char* field;
    const char* json;
  };
  const Case cases[] = {
      {"count", "3"},
      {"ticks", "9000000000"},
      {"weight", "0.1"},  // the float as written, not 0.10000000149011612
      {"locked", "true"},
      {"label", R"("ammo")"},
      {"mood", "1"},
      {"spot", "[1.0,2.5,-3.0]"},
      {"turn", "[0.0,0.0,0.0,1.0]"},
      {"tint", "[1.0,0.5,0.0,1.0]"},
      {"priorities", "[0.5,2.0]"},
      {"stops", R"(["Shelf","Shelf/Other Box"])"},
      {"next", R"("Shelf/Other Box")"},
      {"twin", R"("Shelf/Other Box")"},
      {"clip", R"("creak")"},
      {"contents", R"("Shells")"},
  };
  for (const Case& c : cases) EXPECT_EQ(Read(c.field), c.json) << c.field;
  EXPECT_STREQ(crate.typeName(), "Crate") << "the plain class name, without namespaces";
}

TEST_F(FieldsTest, EachTypeIsWrittenFromJson) {
  struct Case {
    const char* field;
    const char* json;
    const char* read_back;
  };
  // The rows run in order on one crate without a reset, so the last write to a field is what the
  // checks after the loop see. A null inside a list keeps its place as an empty reference. The row
  // that sets clip to creak precedes the one that clears it.
  const Case cases[] = {
      {"count", "-7", "-7"},
      {"ticks", "-5", "-5"},
      {"weight", "2", "2.0"},
      {"locked", "false", "false"},
      {"label", R"("shells")", R"("shells")"},
      {"mood", "2", "2"},
      {"spot", "[0, -1, 4.5]", "[0.0,-1.0,4.5]"},
      {"tint", "[0, 0, 1, 0.5]", "[0.0,0.0,1.0,0.5]"},
      {"priorities", "[3, 1, 2]", "[3.0,1.0,2.0]"},
      {"priorities", "[]", "[]"},
      {"stops", R"(["Bare", null, "Shelf/Box"])", R"(["Bare",null,"Shelf/Box"])"},
      {"next", R"("Shelf")", R"("Shelf")"},
      {"next", "null", "null"},
      {"twin", R"("Shelf/Other Box")", R"("Shelf/Other Box")"},
      {"clip", R"("creak")", R"("creak")"},
      {"clip", "null", "null"},
      {"contents", "null", "read only"},
  };
  for (const Case& c : cases) EXPECT_EQ(Write(c.field, c.json), c.read_back) << c.field << " = " << c.json;
  // Looks at the members directly, since a getter and a setter that were wrong in matching ways
  // would still agree with each other in the rows above.
  EXPECT_EQ(crate.spot, (Vector3{0, -1, 4.5f}));
  EXPECT_EQ(crate.twin.get(), &crate2);
  EXPECT_EQ(crate.mood, Mood::Fleeing);
}

TEST_F(FieldsTest, AValueThatDoesNotFitIsRefusedWithItsReasonAndChangesNothing) {
  struct Case {
    const char* field;
    const char* json;
    const char* error;
  };
  // Nothing is converted on the way in: "3" is no integer and 1 is no bool. 3000000000 is an
  // integer but exceeds the 2147483647 an int holds, and 1e300 exceeds a float's largest value,
  // about 3.4e38. List items are counted from 0, so item 1 is the second.
  const Case cases[] = {
      {"count", "2.5", "error: expects an integer, was given a number"},
      {"count", "3000000000", "error: integer 3000000000 is out of range"},
      {"count", R"("3")", "error: expects an integer, was given a string"},
      {"weight", "1e300", "error: number is too large for a float"},
      {"locked", "1", "error: expects a bool, was given an integer"},
      {"label", "null", "error: expects a string, was given null"},
      {"spot", "[1, 2]", "error: expects a list of 3 numbers, was given a list"},
      {"spot", R"([1, 2, "z"])", "error: expects a list of 3 numbers, was given a list"},
      {"priorities", R"([1, "high"])", "error: item 1: expects a number, was given a string"},
      {"priorities", "{}", "error: expects a list, was given an object"},
      {"stops", R"(["Shelf", "Nowhere"])", "error: item 1: no object at Nowhere"},
      {"next", "7", "error: expects a scene path or null, was given an integer"},
      {"twin", R"("Bare")", "error: the object at Bare has no behaviour of the referenced type"},
      {"clip", R"("bang")", "error: nothing in the scene holds one named bang"},
      {"clip", "3", "error: expects a name or null, was given an integer"},
      {"count", "[1,",
       "error: not valid JSON: parse error at line 1, column 4: syntax error while parsing value - unexpected end of input; "
       "expected '[', '{', or a literal"},
  };
  // Given a value first, because a reference that started out null could not show whether a
  // refused write had cleared it.
  crate.next = other;
  for (const Case& c : cases) EXPECT_EQ(Write(c.field, c.json), c.error) << c.field << " = " << c.json;
  EXPECT_EQ(crate.count, 3);
  EXPECT_EQ(crate.spot, (Vector3{1, 2.5f, -3}));
  // The refused list began with a valid 1, and the one for stops with an existing Shelf. Neither
  // may leave its good items behind: a list is taken whole or not at all.
  EXPECT_EQ(crate.priorities, (std::vector<float>{0.5f, 2}));
  EXPECT_TRUE(crate.stops.empty());
  EXPECT_EQ(crate.next.get(), &other);
  EXPECT_NE(crate.clip, nullptr);
}

TEST_F(FieldsTest, AnAssetIsWrittenByTheNameOfOneTheSceneHolds) {
  auto& source = bare.AddComponent<AudioSource>();
  // The clip is held by a behaviour of another type on another object, so finding it takes a
  // search of the scene, not just of the crates.
  source.clip = AudioClip::Make("thud", 2);
  auto& speaker = bare.AddComponent<AudioSource>();
  EXPECT_EQ(Write("clip", R"("thud")"), R"("thud")");
  EXPECT_EQ(crate.clip, source.clip) << "the very clip, not a copy";
  FieldWrite w{world, {}};
  // The Write helper reaches only crate, so the setter is called directly. crate holds thud by
  // now, which leaves crate2 as the one remaining holder of a clip named creak.
  ASSERT_TRUE(speaker.ops().field("clip")->set(&speaker, FieldValue("creak"), w)) << w.error;
  EXPECT_EQ(speaker.clip, crate2.clip) << "another behaviour's clip of that name";
}

TEST_F(FieldsTest, AReferenceToADestroyedObjectReadsNull) {
  crate.next = other;
  crate.twin = &crate2;
  crate.stops = {other, bare};
  // No frame is run after this, so the references must read null at once. The crate on the object
  // goes with it, which empties twin, and the list keeps its length: null stays at index 0 and
  // Bare at index 1.
  world.Destroy(&other);
  EXPECT_EQ(Read("next"), "null");
  EXPECT_EQ(Read("twin"), "null");
  EXPECT_EQ(Read("stops"), R"([null,"Bare"])");
}

TEST_F(FieldsTest, AStaticFieldIsFoundByClassNameAndNeedsNoInstance) {
  const OpTable* table = FindOpTable("Crate");
  ASSERT_NE(table, nullptr);
  const Field* f = table->field("crates_opened");
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->isStatic);
  EXPECT_FALSE(table->field("count")->isStatic);
  // The static outlives each test, so it is set here before it is read instead of relying on its
  // initial 0. The null object passed to get and set shows that no instance is touched.
  Crate::crates_opened = 4;
  EXPECT_EQ(ToJson(f->get(nullptr)), "4");
  FieldWrite w{world, {}};
  ASSERT_TRUE(f->set(nullptr, FieldValue(12LL), w));
  EXPECT_EQ(Crate::crates_opened, 12);
  // A class is found by its whole name; the start of one is not enough.
  EXPECT_EQ(FindOpTable("Crat"), nullptr);
}

TEST_F(FieldsTest, EngineWidgetsWriteAsAnInspectorDoes) {
  auto& slider = bare.AddComponent<Slider>();
  int changes = 0;
  slider.onValueChanged.AddListener([&](float) { ++changes; });
  auto& image = bare.AddComponent<Image>();
  FieldWrite w{world, {}};
  ASSERT_TRUE(slider.ops().field("value")->set(&slider, FieldValue(0.25), w));
  EXPECT_EQ(slider.value(), 0.25f);
  EXPECT_EQ(changes, 0) << "an inspector's write runs no change event";
  // Out of range is not refused here, unlike a value of the wrong type: the write succeeds and the
  // widget clamps it, 7 to 1 for the slider and -2 to 0 for the image.
  ASSERT_TRUE(slider.ops().field("value")->set(&slider, FieldValue(7LL), w));
  EXPECT_EQ(slider.value(), 1.0f) << "the slider keeps its range";
  ASSERT_TRUE(image.ops().field("fill_amount")->set(&image, FieldValue(-2.0), w));
  EXPECT_EQ(image.fillAmount, 0.0f) << "through the clamping setter";
  EXPECT_EQ(ToJson(image.ops().field("sprite")->get(&image)), "null");
  EXPECT_STREQ(slider.typeName(), "Slider");
}

TEST(FieldPaths, NameTheChainFromTheRoot) {
  World world;
  auto& a = world.CreateObject("a");
  auto& b = world.CreateObject("b c", &a);
  auto& d = world.CreateObject("d", &b);
  // A space in a name is kept as it is, and only the slash separates levels. Find has to accept
  // exactly what PathOf produces, because references are written back from these strings.
  EXPECT_EQ(PathOf(d), "a/b c/d");
  EXPECT_EQ(world.Find(PathOf(d)), &d);
  EXPECT_EQ(PathOf(a), "a");
}

}  // namespace
}  // namespace ws
