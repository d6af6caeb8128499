/*
 * Checks the StaticHelpers functions for date text, day and week starts, enumerations, integer
 * lists, list texts and lookups, and small changes to nodes and visuals. Most tests walk a table
 * of inputs and need no engine, while those that create nodes use the scene of the fixture further
 * down. Bad text is expected to fail softly: the Try functions return false and leave their output
 * alone, and the plain ones give a fallback value. Fruit is the sample enumeration for parsing and
 * for list texts.
 */
#include "core/StaticHelpers.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/render/SpriteVisual.h"
#include "engine/scene/Scene.h"
#include "engine/text/WorldLabel.h"
#include "testkit/ContextFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>

namespace Game {

// The 16-bit base and the gap between 2 and 7 matter to the tests: 5 fits the type but has no
// name, 70000 does not fit, and 65536 + 7 would become Plum if it were cut to 16 bits.
enum class Fruit : std::int16_t { None = 0, Apple = 1, Pear = 2, Plum = 7 };

// A specialization has to stand in a namespace that encloses the primary template, so this cannot
// move into the unnamed namespace below.
template <> struct EnumNames<Fruit> {
    static constexpr EnumEntry<Fruit> entries[] = {
        {Fruit::None, "None"}, {Fruit::Apple, "Apple"}, {Fruit::Pear, "Pear"}, {Fruit::Plum, "Plum"}};
};

namespace {

using H = StaticHelpers;

TEST(StaticHelpersTest, FormatsAndParsesRecordTimes) {
    EXPECT_EQ(H::FormatDateTime(DateTime::Make(2024, 3, 5, 7, 8, 9)), "2024-03-05 07:08:09");
    // Milliseconds are cut off, not rounded: 9.999 s still prints as 09.
    EXPECT_EQ(H::FormatDateTime(DateTime::Make(2024, 3, 5, 7, 8, 9, 999)), "2024-03-05 07:08:09");
    EXPECT_EQ(H::FormatDateTime(DateTime::MinValue()), "0001-01-01 00:00:00");
    EXPECT_EQ(H::FormatDateTime(DateTime::MaxValue()), "9999-12-31 23:59:59");

    // The last text is also DateTime::MinValue(), which ParseDateTime gives for bad input. Only
    // TryParseDateTime can tell the two apart.
    for (const char* good : {"2024-03-05 07:08:09", "2024-02-29 23:59:59", "0001-01-01 00:00:00"})
        EXPECT_EQ(H::FormatDateTime(H::ParseDateTime(good)), good);
    for (const char* bad : {"", "2024-3-5 07:08:09", "2024-03-05T07:08:09", "2024-03-05 07:08:09 ",
                            "2023-02-29 00:00:00", "2024-03-05 24:00:00", "2024-03-05 07:60:00", "0000-01-01 00:00:00",
                            "abcd-ef-gh ij:kl:mn", "2024-03-05 07:08:0x"}) {
        // The epoch differs from the MinValue fallback, so an output that was reset on failure
        // would show.
        DateTime out = DateTime::UnixEpoch();
        EXPECT_FALSE(H::TryParseDateTime(bad, out)) << '"' << bad << '"';
        EXPECT_EQ(out, DateTime::UnixEpoch());
        EXPECT_EQ(H::ParseDateTime(bad), DateTime::MinValue());
    }
}

TEST(StaticHelpersTest, DayAndWeekBoundaries) {
    EXPECT_EQ(H::StartOfDay(DateTime::Make(2024, 3, 5, 23, 59, 59, 999)), DateTime::Make(2024, 3, 5));
    struct Case {
        DateTime time;
        Weekday firstDay;
        // The rows fit going back by weekday minus first day, with Sunday as 0. Wednesday 6 March
        // with Monday first goes back 3 - 1 = 2 days to the 4th; the Sunday gives 0 - 1 = -1, one
        // day forward, so the start can lie after the given time.
        DateTime start;
    } cases[] = {
        // A Sunday with Monday first gives the following Monday.
        {DateTime::Make(2024, 3, 10, 12), Weekday::Monday, DateTime::Make(2024, 3, 11)},
        {DateTime::Make(2024, 3, 6, 15), Weekday::Monday, DateTime::Make(2024, 3, 4)},
        {DateTime::Make(2024, 3, 4, 0), Weekday::Monday, DateTime::Make(2024, 3, 4)},
        {DateTime::Make(2024, 3, 9, 8), Weekday::Sunday, DateTime::Make(2024, 3, 3)},
        {DateTime::Make(2024, 1, 2, 8), Weekday::Sunday, DateTime::Make(2023, 12, 31)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(H::FormatDateTime(H::StartOfWeek(c.time, c.firstDay)), H::FormatDateTime(c.start))
            << H::FormatDateTime(c.time);
}

TEST(StaticHelpersTest, ParsesEnumerationsByNameOrNumber) {
    Engine::LogCapture logs;
    struct Case {
        const char* text;
        Fruit value;
    } cases[] = {{"", Fruit::None},    {"Pear", Fruit::Pear},        {"7", Fruit::Plum},
                 {"+1", Fruit::Apple}, {"5", static_cast<Fruit>(5)}, {"None", Fruit::None}};
    for (const Case& c : cases)
        EXPECT_EQ(H::ParseEnum<Fruit>(c.text), c.value) << c.text;
    EXPECT_EQ(logs.Errors(), 0);

    // Names must match exactly, in case and without blanks, and a number must be whole and fit the
    // enumeration's type.
    for (const char* bad : {"Kiwi", "pear", " Pear", "1.5", "70000", "2x"}) {
        Fruit out = Fruit::Apple;
        EXPECT_FALSE(H::TryParseEnum(bad, out)) << bad;
        EXPECT_EQ(out, Fruit::Apple);
        EXPECT_EQ(H::ParseEnum<Fruit>(bad), Fruit::None);
    }
    EXPECT_TRUE(logs.Contains("StaticHelpers.ParseEnum failed, \"Kiwi\" names no value", Engine::LogLevel::Error));

    EXPECT_EQ(H::ToEnum<Fruit>(7), Fruit::Plum);
    // Stricter than ParseEnum, which lets the text "5" through: an undefined number becomes None
    // here.
    EXPECT_EQ(H::ToEnum<Fruit>(5), Fruit::None);
    EXPECT_EQ(H::ToEnum<Fruit>(65536 + 7), Fruit::None); // not truncated into a defined value
}

TEST(StaticHelpersTest, SplitsIntegerLists) {
    using V = std::vector<std::int32_t>;
    struct Case {
        const char* text;
        char separator;
        // A part that is no int becomes 0 and keeps its place, so a 0 in the result may stand for
        // bad text. An empty text is one empty part and gives {0}, not an empty list; 2147483648
        // is one too many for an int and gives 0.
        V ints;
    } cases[] = {
        {"4,x,6", ',', {4, 0, 6}},         {"", ',', {0}},         {"1,,2", ',', {1, 0, 2}},
        {"-3, 5 ,+2", ',', {-3, 5, 2}},    {"1,", ',', {1, 0}},    {"2147483647,2147483648", ',', {2147483647, 0}},
        {"-2147483648", ',', {INT32_MIN}}, {"1;2,3", ';', {1, 0}}, {"1.5,0x3", ',', {0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(H::SplitInts(c.text, c.separator), c.ints) << c.text;
}

// The old prefix is swapped for the new one, or the new one is put in front if neither is there. A
// text that already has the new prefix stays as it is, so a second call changes nothing.
TEST(StaticHelpersTest, EnsurePrefix) {
    struct Case {
        const char* text;
        const char* oldPrefix;
        const char* prefix;
        const char* result;
    } cases[] = {
        {"old_a", "old_", "new_", "new_a"},
        {"new_a", "old_", "new_", "new_a"},
        {"a", "", "new_", "new_a"},
        {"old_a", "old_", "", "a"},
        {"a", "", "", "a"},
        {"", "old_", "new_", "new_"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(H::EnsurePrefix(c.text, c.oldPrefix, c.prefix), c.result) << c.text;
}

TEST(StaticHelpersTest, ListTexts) {
    // Starts with text in it to show the difference: AppendRepeated keeps what is there, while
    // ListToText further down replaces it.
    std::string builder = "left over";
    H::AppendRepeated(builder, "ab", 3);
    EXPECT_EQ(builder, "left overababab");
    H::AppendRepeated(builder, "ab", -1);
    EXPECT_EQ(builder, "left overababab");

    const std::vector<int> numbers{1, 2, 3};
    const std::vector<int> empty;
    EXPECT_EQ(H::ListToText(&numbers), "[1, 2, 3]");
    EXPECT_EQ(H::ListToText(&empty), "[]");
    EXPECT_EQ(H::ListToText<int>(nullptr), "[]");
    EXPECT_EQ(H::ListToText(&numbers, [](int n) { return std::to_string(n * 10); }), "[10, 20, 30]");
    EXPECT_EQ(H::ListToText(&numbers, &builder), "[1, 2, 3]");
    EXPECT_EQ(builder, "[1, 2, 3]");

    int a = 4, b = 5;
    // Null pointers and empty optionals are left out along with their separator, so the text can
    // show fewer elements than the list has.
    const std::vector<const int*> pointers{&a, nullptr, &b};
    EXPECT_EQ(H::ListToText(&pointers), "[4, 5]");
    const std::vector<std::optional<Fruit>> fruits{Fruit::Pear, std::nullopt, Fruit::Plum};
    EXPECT_EQ(H::ListToText(&fruits), "[Pear, Plum]");

    const std::array<std::string, 2> names{"x", "y"};
    EXPECT_EQ(H::ArrayToText(std::span<const std::string>(names)), "[x, y]");
}

struct Point {
    int x, y;
};

TEST(StaticHelpersTest, ListQueries) {
    const std::vector<int> list{1, 2};
    EXPECT_FALSE(H::IndexInRange<int>(nullptr, 0));
    EXPECT_FALSE(H::IndexInRange(&list, -1));
    EXPECT_TRUE(H::IndexInRange(&list, 1));
    EXPECT_FALSE(H::IndexInRange(&list, 2));

    const std::vector<Point> points{{1, 2}, {3, 4}};
    EXPECT_TRUE(H::ContainsPoint(&points, 3, 4));
    EXPECT_FALSE(H::ContainsPoint(&points, 2, 1));
    EXPECT_FALSE(H::ContainsPoint<Point>(nullptr, 1, 2));

    // Configurations are compared as objects, not by content.
    int storage[2] = {};
    // These pointers serve only as two distinct addresses and point at no real configuration, so
    // ContainsEntityInfo must compare them without reading through them.
    const auto* configA = reinterpret_cast<const MergeProto::MergeEntityConfig*>(&storage[0]);
    const auto* configB = reinterpret_cast<const MergeProto::MergeEntityConfig*>(&storage[1]);
    const std::vector<EntityInfoData> infos{{10, 1, configA, false}, {11, 2, configB, true}};
    EXPECT_TRUE(H::ContainsEntityInfo(&infos, configA, false));
    // The configuration alone is not enough: the flag has to match in the same element.
    EXPECT_FALSE(H::ContainsEntityInfo(&infos, configA, true));
    EXPECT_TRUE(H::ContainsEntityInfo(&infos, configB, true));
    EXPECT_FALSE(H::ContainsEntityInfo(nullptr, configA, false));
}

class StaticHelpersNodeTest : public Engine::Testing::ContextFixture {
protected:
    // Can use ctx because the base fixture is constructed before this member. GoogleTest builds a
    // new fixture for each test, so no nodes carry over.
    Engine::Scene* scene = ctx.scenes->CreateEmpty("Test");
};

TEST_F(StaticHelpersNodeTest, ScalesLayersAndComponents) {
    Engine::Node* top = scene->CreateNode("top");
    Engine::Node* mid = top->CreateChild("mid");
    Engine::Node* leaf = mid->CreateChild("leaf");
    Engine::Node* sibling = top->CreateChild("sibling");
    top->SetLocalScale(Engine::Vec3{2, 3, 1});
    mid->SetLocalScale(2);
    leaf->SetLocalScale(Engine::Vec3{0.5f, 1, 1});

    EXPECT_EQ(H::AccumulatedScale(leaf, 0), (Engine::Vec3{0.5f, 1, 1}));
    // The second argument is how many parents to include: 0 gives the leaf's own scale, 1
    // multiplies by mid's 2 to (1, 2, 2), and 10 goes on to top's (2, 3, 1) for (2, 6, 2) and
    // stops where the parents end.
    EXPECT_EQ(H::AccumulatedScale(leaf, 1), (Engine::Vec3{1, 2, 2}));
    EXPECT_EQ(H::AccumulatedScale(leaf, 10), (Engine::Vec3{2, 6, 2}));

    H::SetLayerRecursive(top, 5);
    for (Engine::Node* n : {top, mid, leaf, sibling})
        EXPECT_EQ(n->Layer(), 5) << n->Name();
    H::SetLayer(mid, 2);
    EXPECT_EQ(mid->Layer(), 2);
    EXPECT_EQ(leaf->Layer(), 5);

    auto* sprite = H::GetOrAddComponent<Engine::SpriteVisual>(leaf);
    ASSERT_NE(sprite, nullptr);
    // Given a component, the search runs on that component's node, so the existing sprite comes
    // back and no second one is added.
    EXPECT_EQ(H::GetOrAddComponent<Engine::SpriteVisual>(static_cast<Engine::Component*>(sprite)), sprite);
    EXPECT_EQ(H::GetOrAddComponent<Engine::SpriteVisual>(static_cast<Engine::Node*>(nullptr)), nullptr);

    H::SetSorting(sprite, 3, -4);
    EXPECT_EQ(sprite->SortLayer(), 3);
    EXPECT_EQ(sprite->SortOrder(), -4);
}

TEST_F(StaticHelpersNodeTest, AlphaAndBestFit) {
    Engine::Node* node = scene->CreateNode("n");
    auto* sprite = node->Add<Engine::SpriteVisual>();
    sprite->SetColor(Engine::Color{0.2f, 0.4f, 0.6f, 1});
    // The first element names the pair type for the plain braces after it. NaN needs its own row
    // because it compares false with both limits, so a clamp could let it through; it has to end
    // as 0.
    for (auto [in, out] : {std::pair{0.5f, 0.5f}, {1.5f, 1.f}, {-1.f, 0.f}, {std::nanf(""), 0.f}}) {
        H::SetAlpha(sprite, in);
        EXPECT_EQ(sprite->GetColor(), (Engine::Color{0.2f, 0.4f, 0.6f, out})) << in;
    }

    auto* label = scene->CreateNode("label")->Add<Engine::Label>();
    label->SetFontSize(36);
    H::SetAlpha(label, 2.f);
    EXPECT_EQ(label->GetColor().a, 1.f);
    // The range runs from 2 up to the font size at the time of the call, so the size must be set
    // first.
    H::EnableBestFit(label);
    EXPECT_TRUE(label->Settings().bestFit);
    EXPECT_EQ(label->Settings().bestFitMin, 2);
    EXPECT_EQ(label->Settings().bestFitMax, 36);

    // A label that already sizes itself keeps its range.
    label->SetBestFit(true, 10, 20);
    label->SetFontSize(50);
    H::EnableBestFit(label);
    EXPECT_EQ(label->Settings().bestFitMin, 10);
    EXPECT_EQ(label->Settings().bestFitMax, 20);

    auto* world = scene->CreateNode("world")->Add<Engine::WorldLabel>();
    world->SetFontSize(24);
    H::EnableBestFit(world);
    EXPECT_TRUE(world->Settings().bestFit);
    EXPECT_EQ(world->Settings().bestFitMin, 2);
    EXPECT_EQ(world->Settings().bestFitMax, 24);
}

TEST(StaticHelpersRectTest, ExpandRect) {
    // Each side moves out by 20, which is 0.5 * 40, the height and also the shorter side. The
    // width therefore grows from 100 to 140 and not by half of itself.
    EXPECT_EQ(H::ExpandRect(Engine::Rect{10, 20, 100, 40}, 0.5f), (Engine::Rect{-10, 0, 140, 80}));
    EXPECT_EQ(H::ExpandRect(Engine::Rect{10, 20, 100, 40}, 0), (Engine::Rect{10, 20, 100, 40}));
}

} // namespace
} // namespace Game
