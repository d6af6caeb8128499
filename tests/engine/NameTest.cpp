/*
 * Checks that a Name stands for one shared string per distinct text. Since equal texts share
 * storage, several tests compare the address that Str() returns, not just the characters. The rest
 * covers reading a Name as a string, the empty name, interning from several threads, and names
 * carried in draw commands through a DrawList's copying and reuse.
 */
#include "engine/base/Name.h"
#include "engine/render/DrawList.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_set>
#include <vector>

namespace Engine {
namespace {

TEST(NameTest, TheSameTextIsOneNameWhereverItComesFrom) {
    const std::string text = "oven_long_picture_name_1";
    const Name fromString{text}, fromView{std::string_view(text)}, fromLiteral{"oven_long_picture_name_1"};
    EXPECT_EQ(&fromString.Str(), &fromView.Str());
    EXPECT_EQ(&fromString.Str(), &fromLiteral.Str());
    EXPECT_EQ(fromString, fromLiteral);
    EXPECT_NE(Name("oven_long_picture_name_2"), fromString);
    // Hashes follow the identity, so names key a set by pointer.
    const std::unordered_set<Name> set{fromString, fromView, Name("other")};
    // Three names go in, but fromString and fromView are the same name, so two elements remain.
    EXPECT_EQ(set.size(), 2u);
}

TEST(NameTest, ReadsAndComparesAsTheStringItNames) {
    const Name n("bg_1");
    const std::string& asString = n;
    EXPECT_EQ(asString, "bg_1");
    EXPECT_TRUE(n == "bg_1" && n == std::string("bg_1") && n == std::string_view("bg_1"));
    EXPECT_TRUE("bg_1" == n && std::string("bg_1") == n);
    EXPECT_FALSE(n == "bg_2");
    EXPECT_EQ(n.size(), 4u);
    std::ostringstream out;
    out << n;
    EXPECT_EQ(out.str(), "bg_1");
}

TEST(NameTest, EmptyAndClearedNamesAreTheEmptyText) {
    const char* none = nullptr;
    for (const Name& n : {Name(), Name(""), Name(std::string()), Name(none)}) {
        EXPECT_TRUE(n.empty());
        EXPECT_EQ(n, "");
        EXPECT_EQ(n, Name());
        EXPECT_STREQ(n.c_str(), "");
    }
    Name n("face");
    n.clear();
    EXPECT_EQ(n, Name());
}

TEST(NameTest, ThreadsInterningTheSameTextsGetTheSameNames) {
    constexpr int Texts = 200;
    // Each thread appends to its own vector, so the pushes need no lock. The Name temporaries are
    // gone once each push is done, so comparing these addresses relies on the text's storage
    // outliving them.
    std::vector<const std::string*> seen[4];
    std::vector<std::thread> threads;
    for (auto& out : seen)
        threads.emplace_back([&out] {
            for (int i = 0; i < Texts; ++i)
                out.push_back(&Name("threaded_name_" + std::to_string(i)).Str());
        });
    for (auto& t : threads)
        t.join();
    for (const auto& out : seen)
        EXPECT_EQ(out, seen[0]);
}

// A command's asset is a name: copying a list copies pointers, and the field reads as the string it was given.
TEST(NameTest, DrawCommandsCarryNamesThroughPoolAndCopies) {
    DrawList list;
    list.Push().asset = "pictures/board/cell_background_1";
    list.Push().asset = std::string("latin");
    const DrawList copy = list;
    EXPECT_EQ(copy.cmds[0].asset, "pictures/board/cell_background_1");
    EXPECT_EQ(&copy.cmds[1].asset.Str(), &list.cmds[1].asset.Str());
    // The next Push after Recycle must hand back a command with its asset reset, not one still
    // carrying an earlier text.
    list.Recycle();
    EXPECT_TRUE(list.Push().asset.empty());
}

} // namespace
} // namespace Engine
