// The configuration messages: their wire form, initial values, the writer's dropped zeros, the order entity text
// form, damaged bytes, and the table compiler.
#include "core/config/MergeProtoUtils.h"

#include "tests/engine/IoTestDir.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/text_format.h>
#include <google/protobuf/util/message_differencer.h>

#include <cstdlib>
#include <fmt/format.h>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace Game {
namespace {

using Engine::Testing::IoTestDir;
using google::protobuf::Descriptor;
using google::protobuf::FieldDescriptor;
using google::protobuf::FileDescriptor;
using google::protobuf::Message;
using google::protobuf::MessageFactory;
using google::protobuf::TextFormat;
using google::protobuf::util::MessageDifferencer;

// Tests the configuration messages through protobuf descriptors and reflection, so that a newly
// added message is covered without a test of its own. Fill and NewMessage build messages by
// descriptor or name, which then go through MergeProtoUtils::Serialize and ParseInto or
// DeSerialize and are compared with the original. Further tests pin exact bytes, rejected input,
// the short text form of order entities and the reset of reused records. The last group runs the
// table compiler as a separate process through RunTablegen and compares its files with what the
// in-process writer gives.
const FileDescriptor* ConfigFile() {
    // One generated message is enough to reach the descriptor of the whole file it is declared in.
    return MergeProto::GridNames::descriptor()->file();
}

std::unique_ptr<Message> NewMessage(const std::string& name) {
    // The caller gives the short name and the package is added here; an unknown name gives null,
    // which callers have to check.
    const Descriptor* descriptor = ConfigFile()->pool()->FindMessageTypeByName("MergeProto." + name);
    if (!descriptor) return nullptr;
    // The prototype belongs to the factory and must not be deleted; New() makes a separate empty
    // message that the caller owns.
    return std::unique_ptr<Message>(MessageFactory::generated_factory()->GetPrototype(descriptor)->New());
}

// Sets every field of `message` to a value that is not 0 (lists get two elements), nested messages `depth` levels
// down. Each field gets a different value so that a swapped field number shows.
void Fill(Message& message, int depth, int& seed) {
    const Descriptor* descriptor = message.GetDescriptor();
    const auto* reflection = message.GetReflection();
    for (int i = 0; i < descriptor->field_count(); ++i) {
        const FieldDescriptor* field = descriptor->field(i);
        // Two elements rather than one also check that a list keeps its order and its count.
        const int count = field->is_repeated() ? 2 : 1;
        for (int n = 0; n < count; ++n) {
            // Signs alternate, so negative numbers are covered as well: a seed of 0 gives -1, then
            // 2, then -3. The seed is raised before use, so a start at 0 or above never yields the
            // value 0, which the writer would drop.
            const int value = (++seed % 2 == 0) ? seed : -seed;
            switch (field->cpp_type()) {
            case FieldDescriptor::CPPTYPE_INT32:
                // Reflection has separate calls for lists and single fields, and using the wrong
                // kind is a usage error in protobuf, so each case chooses by is_repeated().
                field->is_repeated() ? reflection->AddInt32(&message, field, value)
                                     : reflection->SetInt32(&message, field, value);
                break;
            case FieldDescriptor::CPPTYPE_FLOAT:
                // Halves are exact in binary floating point, so the value read back can be
                // compared for equality.
                field->is_repeated() ? reflection->AddFloat(&message, field, value * 0.5f)
                                     : reflection->SetFloat(&message, field, value * 0.5f);
                break;
            case FieldDescriptor::CPPTYPE_BOOL:
                field->is_repeated() ? reflection->AddBool(&message, field, true)
                                     : reflection->SetBool(&message, field, true);
                break;
            case FieldDescriptor::CPPTYPE_STRING: {
                // The text takes more than one byte for some characters, so a length counted in
                // characters instead of bytes would show.
                const std::string text = fmt::format("文本 {0}", seed);
                field->is_repeated() ? reflection->AddString(&message, field, text)
                                     : reflection->SetString(&message, field, text);
                break;
            }
            case FieldDescriptor::CPPTYPE_MESSAGE:
                // At depth 0 nested messages stay unset. This ends the recursion even for a
                // message type that contains itself.
                if (depth > 0) {
                    // Both branches yield a reference to the message inside the parent, so the
                    // recursion fills it in place. The seed is passed on by reference, so
                    // numbering continues across levels.
                    Fill(field->is_repeated() ? *reflection->AddMessage(&message, field)
                                              : *reflection->MutableMessage(&message, field),
                         depth - 1, seed);
                }
                break;
            // A field of another type, such as an enum or a double, fails here by name instead of
            // being silently left out of the round trip.
            default:
                ADD_FAILURE() << field->full_name() << " has a type the tables do not use";
            }
        }
    }
}

TEST(ConfigMessagesTest, FieldsAreNumberedInDeclarationOrderWithPlainEncodings) {
    // The loops below would pass on an empty file; the lower bound makes sure there is something
    // to check.
    ASSERT_GE(ConfigFile()->message_type_count(), 60);
    for (int m = 0; m < ConfigFile()->message_type_count(); ++m) {
        const Descriptor* descriptor = ConfigFile()->message_type(m);
        for (int i = 0; i < descriptor->field_count(); ++i) {
            const FieldDescriptor* field = descriptor->field(i);
            SCOPED_TRACE(field->full_name());
            // The first field has number 1, the second 2 and so on. Inserting a field in the
            // middle or deleting one breaks this, and it would also change how existing table
            // bytes are read.
            EXPECT_EQ(field->number(), i + 1);
            // Packing would change the bytes of number lists, which the WireBytes test pins as one
            // tagged entry per element.
            EXPECT_FALSE(field->is_packed());
            const auto type = field->type();
            // These five types are also the ones Fill can set; a new type has to be added in both
            // places.
            EXPECT_TRUE(type == FieldDescriptor::TYPE_INT32 || type == FieldDescriptor::TYPE_FLOAT ||
                        type == FieldDescriptor::TYPE_BOOL || type == FieldDescriptor::TYPE_STRING ||
                        type == FieldDescriptor::TYPE_MESSAGE);
        }
    }
}

TEST(ConfigMessagesTest, EveryMessageRoundTripsThroughBytes) {
    for (int m = 0; m < ConfigFile()->message_type_count(); ++m) {
        const Descriptor* descriptor = ConfigFile()->message_type(m);
        SCOPED_TRACE(descriptor->name());
        std::unique_ptr<Message> original(MessageFactory::generated_factory()->GetPrototype(descriptor)->New());
        // Every message starts from its own thousand, so the values in a failure also hint at the
        // message they came from.
        int seed = m * 1000;
        // Depth 2 fills the message itself and two levels of messages below it.
        Fill(*original, 2, seed);
        const std::string bytes = MergeProtoUtils::Serialize(*original);
        std::unique_ptr<Message> read(original->New());
        std::string error;
        ASSERT_TRUE(MergeProtoUtils::ParseInto(bytes, *read, &error)) << error;
        // Equals also compares presence: a field set to its default and one that is unset count as
        // different.
        EXPECT_TRUE(MessageDifferencer::Equals(*original, *read));
    }
}

// Tables as designers write them: parsed from text, through bytes and back.
TEST(ConfigMessagesTest, TextTablesRoundTripThroughBytes) {
    struct Case {
        const char* message;
        const char* text;
    };
    // The first entry must stay the item table, because the spot check after the loop reads
    // cases[0] as one.
    const Case cases[] = {
        {"MergeEntityConfigGroupList", R"(
            Serial: 1003 Tags: "Upgrade" Tags: "Tool"
            List { Id: 1001 Name: "花" Category: "plant" Tags: 1
              Group { Name: "芽" Sprite: "flower_1" Price: 1
                MergeDefaultComp { Spawn { ShareRate: true Weights { SpawnInfo { Id: 1001 Lv: 1 } Weight: 100 } } } }
              Group { Name: "花" Sprite: "flower_2"
                CreatorComp { Count: 20 Cost: 1 Formula { Id: 1002 Lv: 0 Count: 2 } MaterialSpawn { Serial: 3 } } }
              Group { MergeEtowerComp { Speed: 3 } MergeTimerComp { Time: 60 } } }
            List { Id: 1002 TempGroup: true })"},
        {"MergeGridConfig", R"(Width: 3 Height: 2
            Cells { Block: true } Cells { Item { Id: 1001 Lv: 2 HasBubble: true } } Cells { Unlock { UnlockLv: 4 } }
            Cells {} Cells {} Cells {})"},
        {"MergeOrderListConfig", R"(Orders { ID: 910001 Money: 30 Demands { ID: 1001 Lv: 3 Count: 2 }
            Award { ID: 1002 Lv: 0 Count: 1 } ActivateParam2: 7 })"},
        {"MergeLevelsConfig", R"(Levels { Lv: 2 Exp: 40 Awards { IsProp: true EntityId: 1 Count: 50 } })"},
        {"MapBuildingConfigGroupList", R"(Groups { ID: 5 NameKey: "b_5" X: -1.25 Y: 3.5
            List { Stages { CostMoney: 100 CostMaterial4: 2 DialogID: 9 } UIPosY: 0.75 ResName: "house" } })"},
        {"MergeGuideGroupList", R"(Groups { ID: 1 TriggerParam1: "main" Guides: 3 Guides: 1 Guides: 2 })"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        std::unique_ptr<Message> original = NewMessage(c.message);
        // NewMessage returns null for a misspelt type name, and the next line would dereference
        // it.
        ASSERT_TRUE(original);
        ASSERT_TRUE(TextFormat::ParseFromString(c.text, original.get()));
        std::unique_ptr<Message> read(original->New());
        // The original is written before its zeros are dropped, so the writer has to leave them
        // out by itself. Dropping them first would hide a writer that does not.
        ASSERT_TRUE(MergeProtoUtils::ParseInto(MergeProtoUtils::Serialize(*original), *read));
        MergeProtoUtils::DropZeroFields(*original); // the zeros typed in the text (Lv: 0) are not written
        EXPECT_TRUE(MessageDifferencer::Equals(*original, *read)) << read->DebugString();
    }

    // A spot check of typed access on the item table.
    MergeProto::MergeEntityConfigGroupList items;
    ASSERT_TRUE(TextFormat::ParseFromString(cases[0].text, &items));
    auto read = MergeProtoUtils::DeSerialize<MergeProto::MergeEntityConfigGroupList>(MergeProtoUtils::Serialize(items));
    ASSERT_TRUE(read);
    ASSERT_EQ(read->list_size(), 2);
    // Indexes count from 0: this is the first list entry, its second Group and that group's first
    // Formula, typed above as Count: 2.
    EXPECT_EQ(read->list(0).group(1).creatorcomp().formula(0).count(), 2);
    EXPECT_EQ(read->list(0).group(2).mergeetowercomp().speed(), 3);
    EXPECT_TRUE(read->list(1).tempgroup());
}

TEST(ConfigMessagesTest, InitialValues) {
    MergeProto::MergeEntityConfigGroupList items;
    // The expected numbers are defaults declared with the fields; a table that omits the field
    // reads as this value, so changing a default changes the meaning of existing tables.
    EXPECT_EQ(items.serial(), 1001);
    EXPECT_EQ(items.list_size(), 0);
    MergeProto::MergeEntityConfig item;
    EXPECT_EQ(item.name(), "");
    EXPECT_FALSE(item.has_creatorcomp());
    EXPECT_EQ(MergeProto::MergeEtowerComponentConfig().speed(), 1);
    MergeProto::MergeSpawnWeightConfig weight;
    // Reading an unset nested message returns its default instance, so no presence check is needed
    // before reading id or lv.
    EXPECT_EQ(weight.spawninfo().id(), 0);
    EXPECT_EQ(weight.spawninfo().lv(), 0);
    MergeProto::TestProto2 test2;
    EXPECT_EQ(test2.testval3(), 3);
    EXPECT_EQ(test2.test().testval1(), 1);
    EXPECT_EQ(test2.test().testval2(), 2);
    EXPECT_EQ(test2.teststr(), "abc");

    // Zeros are not written, so a field whose initial value is not 0 reads back with that value.
    MergeProto::MergeEntityConfigGroupList zeroSerial;
    // Explicitly set to 0, this field is present in memory but left out of the bytes, so the
    // reader falls back to 1001.
    zeroSerial.set_serial(0);
    zeroSerial.add_list()->add_group()->mutable_mergeetowercomp()->set_speed(0);
    auto back =
        MergeProtoUtils::DeSerialize<MergeProto::MergeEntityConfigGroupList>(MergeProtoUtils::Serialize(zeroSerial));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->serial(), 1001);
    // The component has no bytes of its own left once speed 0 is dropped, but its empty entry is
    // still written. Presence matters because it says that the group has the component.
    EXPECT_TRUE(back->list(0).group(0).has_mergeetowercomp());
    EXPECT_EQ(back->list(0).group(0).mergeetowercomp().speed(), 1);
    // The caller's message keeps what it was given.
    EXPECT_TRUE(zeroSerial.has_serial());

    // A present text is written as it is, even when empty.
    test2.set_teststr("");
    auto back2 = MergeProtoUtils::DeSerialize<MergeProto::TestProto2>(MergeProtoUtils::Serialize(test2));
    ASSERT_TRUE(back2);
    EXPECT_EQ(back2->teststr(), "");
}

TEST(ConfigMessagesTest, WireBytes) {
    // An empty list writes nothing, and nothing reads as an empty list.
    EXPECT_EQ(MergeProtoUtils::Serialize(MergeProto::GridNames()), "");
    // Zero bytes are a valid message for protobuf. A caller that wants to treat an empty file as
    // damage has to check for it separately.
    auto names = MergeProtoUtils::DeSerialize<MergeProto::GridNames>("");
    ASSERT_TRUE(names);
    EXPECT_EQ(names->list_size(), 0);

    // A negative int takes ten bytes after its tag.
    MergeProto::MergeSpawnInfoConfig info;
    info.set_lv(-1);
    const std::string bytes = MergeProtoUtils::Serialize(info);
    // The tag 0x10 is field 2 with wire type 0. An int32 of -1 is sign-extended to 64 bits before
    // it is written as a varint, seven bits per byte, which gives ten bytes and eleven with the
    // tag.
    EXPECT_EQ(bytes, std::string("\x10\xff\xff\xff\xff\xff\xff\xff\xff\xff\x01", 11));
    auto infoBack = MergeProtoUtils::DeSerialize<MergeProto::MergeSpawnInfoConfig>(bytes);
    ASSERT_TRUE(infoBack);
    EXPECT_EQ(infoBack->lv(), -1);

    // A list of numbers is not packed: one tagged entry per element, zeros included.
    MergeProto::MergeEntityConfigGroup group;
    group.add_tags(1);
    group.add_tags(0);
    group.add_tags(300);
    // The tag 0x30 is field 6 as a varint, and 300 is written as ac 02 (44 + 2 * 128). The length
    // is given explicitly because the text contains a zero byte, at which a plain C string would
    // end. The element 0 stays, since dropping it would shift the ones after it.
    EXPECT_EQ(MergeProtoUtils::Serialize(group), std::string("\x30\x01\x30\x00\x30\xac\x02", 7));

    // Floats are fixed32.
    MergeProto::UnknownAreaConfig area;
    area.set_x(1.0f);
    // The tag 0x0d is field 1 with wire type 5, followed by the four bytes of 1.0f (0x3f800000),
    // lowest byte first.
    EXPECT_EQ(MergeProtoUtils::Serialize(area), std::string("\x0d\x00\x00\x80\x3f", 5));
}

TEST(ConfigMessagesTest, DamagedBytesFailToParse) {
    MergeProto::MergeEntityConfigGroupList items;
    items.add_tags("Upgrade");
    auto* level = items.add_list();
    level->set_id(1001);
    // The name is the last thing written and takes several bytes, so cutting one byte off the end
    // lands inside it, within two enclosing messages.
    level->add_group()->set_name("芽");
    const std::string good = MergeProtoUtils::Serialize(items);

    const std::string damaged[] = {
        good.substr(0, good.size() - 1),                                     // truncated inside a text
        std::string("\xff\xff\xff\xff", 4),                                  // a tag that never ends
        std::string("\x12\x7f\x08\x01", 4),                                  // a length past the end
        std::string("\x08", 1),                                              // a tag without its value
        std::string("\x0f", 1),                                              // wire type 7
        std::string("\x08\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\x01", 12), // a varint of eleven bytes
        std::string("\x00", 1),                                              // field number 0
    };
    for (const std::string& bytes : damaged) {
        SCOPED_TRACE(testing::PrintToString(bytes));
        MergeProto::MergeEntityConfigGroupList read;
        // Protobuf's own parser is asked first, which shows that the bytes are malformed in
        // themselves; the wrapper then has to report the same failure.
        EXPECT_FALSE(read.ParseFromString(bytes));
        std::string error;
        EXPECT_FALSE(MergeProtoUtils::DeSerialize<MergeProto::MergeEntityConfigGroupList>(bytes, &error));
        // The error has to name the message type, so that a log line tells which kind of table
        // could not be read.
        EXPECT_NE(error.find("MergeProto.MergeEntityConfigGroupList"), std::string::npos);
    }
    // Every cut of a good table either parses or fails; none crashes.
    for (size_t n = 0; n < good.size(); ++n) {
        // The result is ignored on purpose: a cut between two top-level fields is a valid shorter
        // message, and so is the cut at 0.
        MergeProto::MergeEntityConfigGroupList read;
        (void)read.ParseFromString(good.substr(0, n));
    }
}

TEST(ConfigMessagesTest, OrderEntityTextForm) {
    struct Case {
        const char* text;
        int id, lv, count;
        bool bubble, valid;
    };
    // The text form is id-level-count-bubble, with later parts optional. The level is written from
    // 1 but stored from 0, so "12-3" gives lv 2. A missing level gives lv 0, a missing count gives
    // 1, and words other than a form of true give no bubble.
    const Case cases[] = {
        {"12", 12, 0, 1, false, true},
        {"12-3", 12, 2, 1, false, true},
        {"12-3-5-True", 12, 2, 5, true, true},
        {"12-3-5-false", 12, 2, 5, false, true},
        {"12-3-5-yes", 12, 2, 5, false, true},
        {"0-1", 0, 0, 1, false, false},
        {"12-x-2", 12, -1, 2, false, false}, // an unreadable level reads as 0, counted from 1
        {"12-1-0", 12, 0, 0, false, false},
        {"abc", 0, 0, 1, false, false},
        {"7-99999999999", 7, -1, 1, false, false}, // out of range reads as 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const MergeProto::MergeOrderEntity entity = MergeProto::MakeOrderEntity(c.text);
        EXPECT_EQ(entity.id(), c.id);
        EXPECT_EQ(entity.lv(), c.lv);
        EXPECT_EQ(entity.count(), c.count);
        EXPECT_EQ(entity.hasbubble(), c.bubble);
        // An id of 0, a level of -1 or a count of 0 each makes the entity invalid, while lv 0 is a
        // valid first level.
        EXPECT_EQ(MergeProto::Valid(entity), c.valid);
    }

    MergeProto::MergeOrderEntity entity;
    entity.set_id(5);
    // Empty text leaves the message alone instead of resetting it, so the id set before is still
    // there.
    MergeProto::Set(entity, "");
    EXPECT_EQ(entity.id(), 5);

    entity.set_id(7);
    entity.set_lv(0);
    entity.set_count(1);
    entity.set_hasbubble(true);
    // The stored level 0 is written as 1, and a count of 1 is left out because reading restores
    // it.
    EXPECT_EQ(MergeProto::GetString(entity), "7-1");
    entity.set_count(4);
    EXPECT_EQ(MergeProto::GetString(entity), "7-1-4");
    const MergeProto::MergeOrderEntity back = MergeProto::MakeOrderEntity(MergeProto::GetString(entity));
    EXPECT_EQ(back.id(), 7);
    EXPECT_EQ(back.lv(), 0);
    EXPECT_EQ(back.count(), 4);
    // The bubble flag is not part of what GetString writes, so a trip through text loses it even
    // though it was set above.
    EXPECT_FALSE(back.hasbubble());
}

TEST(ConfigMessagesTest, DisposeResetsPooledRecords) {
    MergeProto::MergeSpawnInfoConfig info;
    ASSERT_TRUE(TextFormat::ParseFromString("Id: 3 Lv: 2 HasBubble: true LockTime: 9 Disable: true Promise: 4", &info));
    MergeProto::Dispose(info);
    // The writer leaves zeros out, so empty bytes show that no field holds a value other than 0.
    EXPECT_EQ(MergeProtoUtils::Serialize(info), "");

    MergeProto::MergeOrderConfig order;
    ASSERT_TRUE(TextFormat::ParseFromString(
        "ID: 910001 UnlockType: 1 Money: 5 Demands { ID: 1 Count: 1 } Award { ID: 2 } ActivateParam2: 8", &order));
    MergeProto::Dispose(order);
    EXPECT_EQ(order.demands_size(), 0);
    // Presence is checked by itself because an Award that is empty but still present would leave
    // an entry in the bytes.
    EXPECT_FALSE(order.has_award());
    EXPECT_EQ(MergeProtoUtils::Serialize(order), "");
}

// ---- the table compiler ----

struct RunResult {
    // Stays distinct from the compiler's own exit codes 0, 1 and 2 that the tests expect.
    int exitCode = -1;
    std::string out;
    std::string errors;
};

RunResult RunTablegen(const IoTestDir& dir, const std::string& arguments) {
    // The paths for the two outputs are quoted here, but the arguments go in as they are, so
    // callers have to quote each path they pass.
    const std::string command =
        fmt::format("'{0}' {1} >'{2}' 2>'{3}'", MERGE_TABLEGEN_EXE, arguments, dir / "stdout.txt", dir / "stderr.txt");
    const int status = std::system(command.c_str());
    RunResult r;
    // std::system returns a wait status and not the exit code; WEXITSTATUS has a meaning only
    // after a normal exit.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // The outputs are copied into the result because the next run in the same folder overwrites
    // both files.
    r.out = dir.Get("stdout.txt");
    r.errors = dir.Get("stderr.txt");
    return r;
}

TEST(TablegenTest, CompilesAndPrintsBack) {
    IoTestDir dir;
    // The first line names the message type for the compiler. To the text parser it is a comment,
    // so the same source can be parsed directly below.
    const std::string source = "# proto-message: MergeProto.MergeOrderListConfig\n"
                               "Orders { ID: 3 Money: 0 Demands { ID: 1001 Lv: -1 Count: 2 } }\n"
                               "Orders { ID: 4 Award { ID: 1002 HasBubble: true } }\n";
    dir.Put("src/first.order.txtpb", source);
    RunResult compiled =
        RunTablegen(dir, fmt::format("'{0}' '{1}'", dir / "src/first.order.txtpb", dir / "out/first.order.bytes"));
    ASSERT_EQ(compiled.exitCode, 0) << compiled.errors;

    MergeProto::MergeOrderListConfig expected;
    ASSERT_TRUE(TextFormat::ParseFromString(source, &expected));
    const std::string bytes = dir.Get("out/first.order.bytes");
    EXPECT_EQ(bytes, MergeProtoUtils::Serialize(expected)); // the game's own writer: Money 0 is left out

    RunResult printed =
        RunTablegen(dir, fmt::format("--print '{0}' MergeOrderListConfig", dir / "out/first.order.bytes"));
    ASSERT_EQ(printed.exitCode, 0) << printed.errors;
    // Searching backwards from position 0 can match only at the start, so this tests that the
    // output begins with the type line.
    EXPECT_EQ(printed.out.rfind("# proto-message: MergeProto.MergeOrderListConfig\n", 0), 0u) << printed.out;
    MergeProto::MergeOrderListConfig reread;
    ASSERT_TRUE(TextFormat::ParseFromString(printed.out, &reread));
    EXPECT_EQ(MergeProtoUtils::Serialize(reread), bytes);
    // The negative level survives both directions, through bytes and printed text.
    EXPECT_EQ(reread.orders(0).demands(0).lv(), -1);

    // The printed text compiles to the same bytes.
    dir.Put("again.txtpb", printed.out);
    ASSERT_EQ(RunTablegen(dir, fmt::format("'{0}' '{1}'", dir / "again.txtpb", dir / "again.bytes")).exitCode, 0);
    EXPECT_EQ(dir.Get("again.bytes"), bytes);
}

TEST(TablegenTest, MessageTypeFromTheFileName) {
    IoTestDir dir;
    // There is no type line here: the ending .grid selects the grid message, and the name
    // grid_list selects the list of names.
    dir.Put("main.grid.txtpb", "Width: 2 Height: 1 Cells { Block: true } Cells { }\n");
    dir.Put("grid_list.txtpb", "List: \"main\"\n");
    ASSERT_EQ(RunTablegen(dir, fmt::format("'{0}' '{1}'", dir / "main.grid.txtpb", dir / "main.grid.bytes")).exitCode,
              0);
    ASSERT_EQ(RunTablegen(dir, fmt::format("'{0}' '{1}'", dir / "grid_list.txtpb", dir / "grid_list.bytes")).exitCode,
              0);
    auto grid = MergeProtoUtils::DeSerialize<MergeProto::MergeGridConfig>(dir.Get("main.grid.bytes"));
    ASSERT_TRUE(grid);
    // The empty Cells { } counts too. Cells are found by position, so leaving out an empty one
    // would move those after it.
    EXPECT_EQ(grid->cells_size(), 2);
    auto names = MergeProtoUtils::DeSerialize<MergeProto::GridNames>(dir.Get("grid_list.bytes"));
    ASSERT_TRUE(names);
    ASSERT_EQ(names->list_size(), 1);
    EXPECT_EQ(names->list(0), "main");
}

TEST(TablegenTest, BadInputIsNamedAndFails) {
    struct Case {
        const char* file;
        const char* text;
        const char* message; // expected in the error output
    };
    const Case cases[] = {
        {"entity.txtpb", "Serial: 1002\nList {\n  Idd: 3\n}\n", "entity.txtpb:3:"},
        {"entity.txtpb", "Serial: \"many\"\n", "entity.txtpb:1:"},
        {"entity.txtpb", "List { Id: 1\n", "entity.txtpb:2:"},
        {"grid_list.txtpb", "# proto-message: MergeProto.NoSuchTable\nList: \"main\"\n", "NoSuchTable"},
        {"notes.txtpb", "List: \"main\"\n", "no message type"},
        {"level.txtpb", "# proto-message: google.protobuf.Any\n", "unknown message type"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A fresh folder for each case, so that an out.bytes left by another case cannot affect
        // the check below.
        IoTestDir dir;
        dir.Put(c.file, c.text);
        RunResult r = RunTablegen(dir, fmt::format("'{0}' '{1}'", dir / c.file, dir / "out.bytes"));
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_NE(r.errors.find(c.message), std::string::npos) << r.errors;
        // Failed input must leave no output file, or a later step could pick up a partial table.
        EXPECT_FALSE(dir.Has("out.bytes"));
    }

    IoTestDir dir;
    // The length byte announces 127 bytes and none follow.
    dir.Put("bad.bytes", std::string("\x12\x7f", 2));
    RunResult r = RunTablegen(dir, fmt::format("--print '{0}' GridNames", dir / "bad.bytes"));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.errors.find("bad.bytes"), std::string::npos) << r.errors;
    EXPECT_EQ(RunTablegen(dir, fmt::format("--print '{0}' GridNames", dir / "missing.bytes")).exitCode, 1);
    // Wrong usage gives 2, which callers can tell from bad input or a missing file, both of which
    // give 1.
    EXPECT_EQ(RunTablegen(dir, "").exitCode, 2);
}

TEST(TablegenTest, ShippedTablesAreCompiled) {
    // Binary mode and stream buffer iterators read the bytes unchanged; formatted reading would
    // skip those that look like white space.
    std::ifstream in(std::string(MERGE_CONFIG_OUT_DIR) + "/grid_list.bytes", std::ios::binary);
    ASSERT_TRUE(in);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    auto names = MergeProtoUtils::DeSerialize<MergeProto::GridNames>(bytes);
    ASSERT_TRUE(names);
    ASSERT_EQ(names->list_size(), 2);
    EXPECT_EQ(names->list(0), "main");
    EXPECT_EQ(names->list(1), "massion");
}

} // namespace
} // namespace Game
