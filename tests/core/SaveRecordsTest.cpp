/*
 * Pins the JSON text of the save records in both directions. RecordToText writes the members in a
 * set order and RecordFromText reads them back into a record that already has its start values.
 * Gaps and unknown members are tolerated, while a wrong type rejects the whole text, leaves the
 * record as it was and names the member by its path. The last tests cover the checks for the
 * knowledge table and for record dates.
 */
#include "core/SaveRecords.h"

#include "core/SaveMgr.h"
#include "engine/base/Random.h"

#include <gtest/gtest.h>

namespace Game {
namespace {

TEST(SaveRecordsTest, MembersInTheListedOrderWithNullsAndNumbers) {
    // Members that are never set are written too: numbers as 0 and absent texts as null. The exact
    // comparison also fixes the order of the members.
    MergeDynamicOrderRecord r;
    r.OrderId = 910003;
    r.Type = 2;
    r.RealDifficulty = 1.5f;
    r.Demand1 = "1001-3";
    r.ShowClaim = true;
    EXPECT_EQ(RecordToText(r), R"({"OrderId":910003,"Type":2,"ExpectDifficulty":0,"RealDifficulty":1.5,)"
                               R"("Demand1":"1001-3","Demand2":null,"Coin":0,"GenerateTime":null,"ShowClaim":true,)"
                               R"("ShowClaimTime":null})");

    DailyTaskData task;
    // Dates are written month first and padded with zeros, so 7 March 2025, 9:05:01 becomes
    // 03/07/2025 09:05:01.
    task.ResetTime = DateTime::Make(2025, 3, 7, 9, 5, 1);
    const std::string text = RecordToText(task);
    EXPECT_NE(text.find(R"("SubTasks":null)"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("ResetTime":"03/07/2025 09:05:01")"), std::string::npos) << text;
}

TEST(SaveRecordsTest, RecordsRoundTrip) {
    ShopData shop;
    ShopGroupData group;
    group.Type = 3;
    // The quarter second has an exact binary form, so the value can be compared for equality after
    // the trip through text.
    group.LastUpdateTime = 1700000000.25;
    group.Products.push_back({2, 1001, 4, std::string("coin_pack"), 1});
    // The second product has no name. It must come back as absent, not as an empty text.
    group.Products.push_back({1, 0, 0, std::nullopt, 0});
    shop.Groups.push_back(group);
    ShopData back;
    ASSERT_TRUE(RecordFromText(RecordToText(shop), back));
    ASSERT_EQ(back.Groups.size(), 1u);
    EXPECT_EQ(back.Groups[0].LastUpdateTime, 1700000000.25);
    ASSERT_EQ(back.Groups[0].Products.size(), 2u);
    EXPECT_EQ(back.Groups[0].Products[0].ProductName, "coin_pack");
    EXPECT_FALSE(back.Groups[0].Products[1].ProductName);

    DailyTaskData task;
    task.SubTasks = std::vector<DailyTaskSubData>{{1, 2, 5, true, 0, 0, 30}};
    task.ClaimAward = true;
    task.ResetTime = DateTime::Make(2024, 12, 31, 23, 59, 59);
    DailyTaskData taskBack;
    ASSERT_TRUE(RecordFromText(RecordToText(task), taskBack));
    ASSERT_TRUE(taskBack.SubTasks);
    EXPECT_EQ((*taskBack.SubTasks)[0].Max, 5);
    EXPECT_TRUE((*taskBack.SubTasks)[0].AwardProp);
    EXPECT_TRUE(taskBack.ClaimAward);
    EXPECT_EQ(taskBack.ResetTime, task.ResetTime);

    MergeDynamicOrderList orders;
    // The reference stays valid because nothing more is added to Orders while it is in use.
    MergeProto::MergeOrderConfig& order = orders.Orders.emplace_back();
    order.set_id(910001);
    order.set_money(40);
    auto* demand = order.add_demands();
    demand->set_id(1001);
    demand->set_lv(2);
    demand->set_count(1);
    const std::string text = RecordToText(orders);
    // A message field that is not set is written as null and must read back as not set, which
    // has_award() checks further down.
    EXPECT_NE(text.find(R"("Award":null)"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("Demands":[{"ID":1001,"Lv":2,"Count":1,"HasBubble":false}])"), std::string::npos) << text;
    MergeDynamicOrderList ordersBack;
    ASSERT_TRUE(RecordFromText(text, ordersBack));
    ASSERT_EQ(ordersBack.Orders.size(), 1u);
    // The messages are compared through their JSON form, which covers the fields written there in
    // one step.
    EXPECT_EQ(MessageToJson(ordersBack.Orders[0]), MessageToJson(order));
    EXPECT_EQ(ordersBack.Orders[0].demands(0).lv(), 2);
    EXPECT_FALSE(ordersBack.Orders[0].has_award());
}

TEST(SaveRecordsTest, MissingUnknownAndNullMembersKeepTheStartValues) {
    MergeOrderData order;
    order.Money = 7;
    // Money is missing and keeps 7, Extra is unknown and skipped, and the whole number 3 is
    // accepted for the float Time.
    ASSERT_TRUE(RecordFromText(R"({"ID":12,"Extra":[1,2],"Time":3})", order));
    EXPECT_EQ(order.ID, 12);
    EXPECT_EQ(order.Money, 7);
    EXPECT_EQ(order.Time, 3.0f);

    MergeOrdersData orders;
    ASSERT_TRUE(RecordFromText(R"({"Orders":null})", orders));
    EXPECT_TRUE(orders.Orders.empty());
    // The null element is dropped and takes no place, so three elements give two records and ID 2
    // ends up at index 1.
    ASSERT_TRUE(RecordFromText(R"({"Orders":[{"ID":1},null,{"ID":2}]})", orders));
    ASSERT_EQ(orders.Orders.size(), 2u);
    EXPECT_EQ(orders.Orders[1].ID, 2);

    MergeDynamicOrderList dynamic;
    ASSERT_TRUE(RecordFromText(R"({"Orders":[{"ID":5,"Award":null,"Unknown":"x"}]})", dynamic));
    ASSERT_EQ(dynamic.Orders.size(), 1u);
    EXPECT_EQ(dynamic.Orders[0].id(), 5);
}

// A member of the wrong type makes the whole record unreadable: the owner keeps it aside instead of saving a half
// read record over it. The error names the member by its path.
TEST(SaveRecordsTest, AMemberOfTheWrongTypeMakesTheRecordUnreadable) {
    // 200 nested arrays, well past the limit of 128 levels.
    const std::string deep = std::string(200, '[') + std::string(200, ']');
    struct Case {
        std::string text;
        const char* error;
    };
    // Null is refused for a plain number, although a list may be null. 99999999999 is whole but
    // larger than 2147483647, so it is reported as not fitting and is not cut down to 32 bits.
    const Case orderCases[] = {
        {R"({"ID":"12"})", "ID: an integer was expected, found string"},
        {R"({"Energy":3.5})", "Energy: an integer was expected, found number"},
        {R"({"Diamond":99999999999})", "Diamond: 99999999999 does not fit a 32-bit integer"},
        {R"({"Time":"soon"})", "Time: a number was expected, found string"},
        {R"({"ID":null})", "ID: an integer was expected, found null"},
        {"", "not valid JSON"},
        {"{\"ID\":1", "not valid JSON"},
        {"[]", "not a JSON object but array"},
        {"null", "not a JSON object but null"},
        {R"({"ID":)" + deep + "}", "nested deeper than 128 levels"},
    };
    for (const Case& c : orderCases) {
        SCOPED_TRACE(c.text.substr(0, 60));
        MergeOrderData untouched;
        // A mark that a failed read must leave alone. It would change if members were stored while
        // the text is still being checked.
        untouched.ID = 5;
        std::string error;
        EXPECT_FALSE(RecordFromText(c.text, untouched, &error));
        EXPECT_EQ(untouched.ID, 5);
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }

    // The record is taken by value through an auto parameter, so one helper serves every record
    // type and each call starts from a fresh record.
    auto failsAt = [](auto record, const std::string& text, const char* where) {
        std::string error;
        EXPECT_FALSE(RecordFromText(text, record, &error)) << text;
        EXPECT_NE(error.find(where), std::string::npos) << text << " -> " << error;
    };
    failsAt(MergeOrdersData{}, R"({"Orders":{}})", "Orders: an array was expected, found object");
    // Path indexes count from 0, so the faulty second element is reported as Orders[1].
    failsAt(MergeOrdersData{}, R"({"Orders":[{"ID":1},5]})", "Orders[1]: an object was expected, found number");
    failsAt(DailyTaskData{}, R"({"ResetTime":"13/01/2025 00:00:00"})",
            "ResetTime: \"13/01/2025 00:00:00\" is not a date");
    failsAt(DailyTaskData{}, R"({"SubTasks":[{"Cur":1},{"AwardProp":"yes"}]})",
            "SubTasks[1].AwardProp: true or false was expected, found string");
    failsAt(MergeBuildingMaterialSpawnRecordList{}, R"({"List":[{"SpawnRecord":["1001-2",3]}]})",
            "List[0].SpawnRecord[1]: a text was expected, found number");
    failsAt(MergeDynamicOrderRecordList{}, R"({"Records":[{"Demand1":1001}]})",
            "Records[0].Demand1: a text was expected, found number");
    // The configuration messages of generated orders are checked field by field too.
    failsAt(MergeDynamicOrderList{}, R"({"Orders":[{"ID":"5"}]})", "Orders[0].ID: a 32-bit integer was expected");
    failsAt(MergeDynamicOrderList{}, R"({"Orders":[{"Demands":{"ID":1}}]})",
            "Orders[0].Demands: an array was expected, found object");
    failsAt(MergeDynamicOrderList{}, R"({"Orders":[{"Demands":[{"Lv":true}]}]})",
            "Orders[0].Demands[0].Lv: a 32-bit integer was expected, found boolean");
}

TEST(SaveRecordsTest, TheKnowledgeFileIsToldFromOtherBytes) {
    // What the game writes: (id, level, state) with one of the four states, entry after entry.
    EXPECT_EQ(KnowTableProblem(std::vector<std::int32_t>{}), "");
    // Three full entries with the states 2, 0 and 3, then a lone 1001. The incomplete entry at the
    // end is not counted as a problem.
    EXPECT_EQ(KnowTableProblem(std::vector<std::int32_t>{1001, 0, 2, 9801, 3, 0, 7, 1, 3, 1001}), "");
    EXPECT_NE(KnowTableProblem(std::vector<std::int32_t>{1001, 0, 4}), "");
    // Entries are numbered from 0, so the second triple is entry 1.
    EXPECT_NE(KnowTableProblem(std::vector<std::int32_t>{1001, 0, 2, 1002, 0, -1}).find("entry 1 has the state -1"),
              std::string::npos);
    // Random bytes: every entry would need a state from 0 to 3.
    Engine::Random random(7);
    // 48 bytes are 12 integers, which makes four entries. A random 32-bit state falls into 0 to 3
    // in 4 of 2^32 cases, and the fixed seed keeps the bytes the same from run to run.
    std::vector<std::uint8_t> bytes(48);
    for (auto& b : bytes)
        b = static_cast<std::uint8_t>(random.Int(0, 256));
    EXPECT_NE(KnowTableProblem(SaveMgr::BytesToInts(bytes)), "");
}

TEST(SaveRecordsTest, RecordDates) {
    struct Case {
        const char* text;
        bool valid;
    };
    // 2024 is a leap year and 2023 is not. Parts without a leading zero, the hour 24 and a
    // character after the seconds are refused.
    const Case cases[] = {{"02/29/2024 23:59:59", true},  {"02/29/2023 00:00:00", false},
                          {"2/9/2024 1:02:03", false},    {"12/31/9999 23:59:59", true},
                          {"01/01/0001 00:00:00", true},  {"01/01/2024 24:00:00", false},
                          {"01/01/2024 00:00:00x", false}};
    for (const Case& c : cases) {
        DateTime t;
        EXPECT_EQ(ParseRecordDate(c.text, t), c.valid) << c.text;
        // A valid date must be written back as exactly the text it was read from. An invalid one
        // leaves t with nothing worth checking.
        if (c.valid) {
            EXPECT_EQ(RecordDateText(t), c.text);
        }
    }
}

} // namespace
} // namespace Game
