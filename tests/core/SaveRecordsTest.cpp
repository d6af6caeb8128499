#include "core/SaveRecords.h"

#include <gtest/gtest.h>

namespace Game {
namespace {

TEST(SaveRecordsTest, MembersInTheListedOrderWithNullsAndNumbers) {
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
    task.ResetTime = DateTime::Make(2025, 3, 7, 9, 5, 1);
    const std::string text = RecordToText(task);
    EXPECT_NE(text.find(R"("SubTasks":null)"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("ResetTime":"03/07/2025 09:05:01")"), std::string::npos) << text;
}

TEST(SaveRecordsTest, RecordsRoundTrip) {
    ShopData shop;
    ShopGroupData group;
    group.Type = 3;
    group.LastUpdateTime = 1700000000.25;
    group.Products.push_back({2, 1001, 4, std::string("coin_pack"), 1});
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
    MergeProto::MergeOrderConfig& order = orders.Orders.emplace_back();
    order.set_id(910001);
    order.set_money(40);
    auto* demand = order.add_demands();
    demand->set_id(1001);
    demand->set_lv(2);
    demand->set_count(1);
    const std::string text = RecordToText(orders);
    EXPECT_NE(text.find(R"("Award":null)"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("Demands":[{"ID":1001,"Lv":2,"Count":1,"HasBubble":false}])"), std::string::npos) << text;
    MergeDynamicOrderList ordersBack;
    ASSERT_TRUE(RecordFromText(text, ordersBack));
    ASSERT_EQ(ordersBack.Orders.size(), 1u);
    EXPECT_EQ(MessageToJson(ordersBack.Orders[0]), MessageToJson(order));
    EXPECT_EQ(ordersBack.Orders[0].demands(0).lv(), 2);
    EXPECT_FALSE(ordersBack.Orders[0].has_award());
}

TEST(SaveRecordsTest, MissingUnknownAndMistypedMembersKeepTheStartValues) {
    MergeOrderData order;
    order.Money = 7;
    ASSERT_TRUE(RecordFromText(R"({"ID":12,"Extra":[1,2],"Time":"soon","Energy":3.5,"Diamond":99999999999})", order));
    EXPECT_EQ(order.ID, 12);
    EXPECT_EQ(order.Money, 7);
    EXPECT_EQ(order.Time, 0.0f);
    EXPECT_EQ(order.Energy, 0);
    EXPECT_EQ(order.Diamond, 0);

    MergeOrdersData orders;
    ASSERT_TRUE(RecordFromText(R"({"Orders":null})", orders));
    EXPECT_TRUE(orders.Orders.empty());
    ASSERT_TRUE(RecordFromText(R"({"Orders":[{"ID":1},5,null,{"ID":2}]})", orders));
    ASSERT_EQ(orders.Orders.size(), 2u);
    EXPECT_EQ(orders.Orders[1].ID, 2);

    DailyTaskData task;
    ASSERT_TRUE(RecordFromText(R"({"ResetTime":"13/01/2025 00:00:00"})", task));
    EXPECT_EQ(task.ResetTime, DateTime::MinValue());

    for (const char* bad : {"", "{", "[]", "null", "3", "{\"ID\":1"}) {
        MergeOrderData untouched;
        untouched.ID = 5;
        EXPECT_FALSE(RecordFromText(bad, untouched)) << bad;
        EXPECT_EQ(untouched.ID, 5) << bad;
    }
}

TEST(SaveRecordsTest, RecordDates) {
    struct Case {
        const char* text;
        bool valid;
    };
    const Case cases[] = {{"02/29/2024 23:59:59", true},  {"02/29/2023 00:00:00", false},
                          {"2/9/2024 1:02:03", false},    {"12/31/9999 23:59:59", true},
                          {"01/01/0001 00:00:00", true},  {"01/01/2024 24:00:00", false},
                          {"01/01/2024 00:00:00x", false}};
    for (const Case& c : cases) {
        DateTime t;
        EXPECT_EQ(ParseRecordDate(c.text, t), c.valid) << c.text;
        if (c.valid) {
            EXPECT_EQ(RecordDateText(t), c.text);
        }
    }
}

} // namespace
} // namespace Game
