/*
 * Turns the stored records into ordered JSON and back, driven by one field list per record that
 * GAME_RECORD expands into both a ToJson and a FromJson. Writing passes a field to the Value
 * overload for its type, reading to the matching Read overload, and both recurse through lists and
 * nested records. Order configurations take another path: their fields are walked by protobuf
 * reflection. One RecordReader travels through a whole read, holding the path to the current value
 * and the first problem, and a false from a step ends the read. ParseRecordText has to come before
 * FromJson, as in RecordFromText.
 */
#include "core/SaveRecords.h"

#include "core/PlayerDataMgr.h"
#include "engine/io/JsonRead.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <limits>

namespace Game {
namespace {

using json = nlohmann::ordered_json;
using google::protobuf::FieldDescriptor;
using google::protobuf::Message;
using google::protobuf::Reflection;

// --- writing ---
json Value(int v) {
    return v;
}
json Value(float v) {
    return v;
}
json Value(double v) {
    return v;
}
json Value(bool v) {
    return v;
}
json Value(const std::string& v) {
    return v;
}
// No text becomes null while an empty text stays "", so the two remain distinct after a round
// trip.
json Value(const std::optional<std::string>& v) {
    return v ? json(*v) : json(nullptr);
}
json Value(DateTime v) {
    return RecordDateText(v);
}
json Value(const MergeProto::MergeOrderConfig& v) {
    return MessageToJson(v);
}
// Chosen for types that have a ToJson. The header declares those functions, so a record can
// contain another whose ToJson is defined further down.
template <class T> json Value(const T& record) requires requires {
    ToJson(record);
}
{ return ToJson(record); }
// The item overloads must be declared above this template: for standard types such as std::string,
// argument-dependent lookup would not find a Value declared later in this namespace.
template <class T> json Value(const std::vector<T>& list) {
    json out = json::array();
    for (const T& item : list)
        out.push_back(Value(item));
    return out;
}
template <class T> json Value(const std::optional<std::vector<T>>& list) {
    return list ? Value(*list) : json(nullptr);
}

// --- reading: false (the problem noted) when the value is of another type ---
bool Read(RecordReader& r, const json& j, int& out) {
    // A number written with a fraction is refused even when it is whole, so 3.0 is no integer
    // here.
    if (!j.is_number_integer()) return r.Mismatch("an integer", j);
    // The parser stores non-negative integers as unsigned. They are compared as such because
    // 18446744073709551615 read as a signed 64-bit value would become -1 and pass the range check.
    const bool fits = j.is_number_unsigned() ? j.get<std::uint64_t>() <= std::numeric_limits<std::int32_t>::max()
                                             : j.get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                                                   j.get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max();
    if (!fits) return r.Fail(fmt::format("{0} does not fit a 32-bit integer", j.dump()));
    out = static_cast<int>(j.get<std::int64_t>());
    return true;
}
bool Read(RecordReader& r, const json& j, double& out) {
    if (!j.is_number()) return r.Mismatch("a number", j);
    out = j.get<double>();
    return true;
}
bool Read(RecordReader& r, const json& j, float& out) {
    double d = 0;
    if (!Read(r, j, d)) return false;
    out = static_cast<float>(d);
    return true;
}
bool Read(RecordReader& r, const json& j, bool& out) {
    if (!j.is_boolean()) return r.Mismatch("true or false", j);
    out = j.get<bool>();
    return true;
}
bool Read(RecordReader& r, const json& j, std::string& out) {
    if (j.is_null()) return true; // an absent text
    if (!j.is_string()) return r.Mismatch("a text", j);
    out = j.get<std::string>();
    return true;
}
// Unlike the plain text above, null is a value of its own here: it clears whatever the record
// started with.
bool Read(RecordReader& r, const json& j, std::optional<std::string>& out) {
    if (j.is_null()) {
        out.reset();
        return true;
    }
    if (!j.is_string()) return r.Mismatch("a text", j);
    out = j.get<std::string>();
    return true;
}
bool Read(RecordReader& r, const json& j, DateTime& out) {
    if (j.is_null()) return true;
    if (!j.is_string()) return r.Mismatch("a date text", j);
    if (!ParseRecordDate(j.get_ref<const std::string&>(), out))
        return r.Fail(fmt::format("{0} is not a date \"MM/dd/yyyy HH:mm:ss\"", j.dump()));
    return true;
}
bool Read(RecordReader& r, const json& j, MergeProto::MergeOrderConfig& out) {
    if (j.is_null()) return true;
    if (!j.is_object()) return r.Mismatch("an object", j);
    return MessageFromJson(j, out, r);
}
// Fills the record in place, so the members read before a failure stay changed. RecordFromText
// therefore parses into a copy and moves it over only on success.
template <class T> bool Read(RecordReader& r, const json& j, T& record) requires requires {
    FromJson(j, record, r);
}
{
    if (j.is_null()) return true; // an absent record
    if (!j.is_object()) return r.Mismatch("an object", j);
    return FromJson(j, record, r);
}
template <class T> bool Read(RecordReader& r, const json& j, std::vector<T>& list) {
    if (j.is_null()) return true; // an absent list
    if (!j.is_array()) return r.Mismatch("an array", j);
    // Elements are gathered aside and replace the old list only when all of them were read.
    // Elements skips nulls, so [1, null, 3] gives a list of two.
    std::vector<T> items;
    items.reserve(j.size());
    const bool ok = r.Elements(j, [&](const json& element) {
        // Starts from the type's defaults, so members missing in an element do not take values
        // from the list being replaced.
        T value{};
        if (!Read(r, element, value)) return false;
        items.push_back(std::move(value));
        return true;
    });
    if (ok) list = std::move(items);
    return ok;
}
template <class T> bool Read(RecordReader& r, const json& j, std::optional<std::vector<T>>& list) {
    // Null has to be handled before the list overload is called, because that one accepts null and
    // leaves its list alone, which would turn an absent list into an empty one.
    if (j.is_null()) {
        list.reset();
        return true;
    }
    std::vector<T> items;
    if (!Read(r, j, items)) return false;
    list = std::move(items);
    return true;
}

// Joins the path keeping of RecordReader to the Read overload for the field's type. In
// "Orders[2].Time" this adds "Orders" and later ".Time", while Elements adds "[2]" between them.
template <class T> bool Member(RecordReader& r, const json& j, const char* name, T& field) {
    return r.Member(j, name, [&](const json& value) { return Read(r, value, field); });
}

// --- configuration messages by reflection ---
json FieldValue(const Message& m, const Reflection& r, const FieldDescriptor& f, int index) {
    const bool rep = index >= 0;
    switch (f.cpp_type()) {
    case FieldDescriptor::CPPTYPE_INT32:
        return rep ? r.GetRepeatedInt32(m, &f, index) : r.GetInt32(m, &f);
    case FieldDescriptor::CPPTYPE_INT64:
        return rep ? r.GetRepeatedInt64(m, &f, index) : r.GetInt64(m, &f);
    case FieldDescriptor::CPPTYPE_UINT32:
        return rep ? r.GetRepeatedUInt32(m, &f, index) : r.GetUInt32(m, &f);
    case FieldDescriptor::CPPTYPE_UINT64:
        return rep ? r.GetRepeatedUInt64(m, &f, index) : r.GetUInt64(m, &f);
    case FieldDescriptor::CPPTYPE_FLOAT:
        return rep ? r.GetRepeatedFloat(m, &f, index) : r.GetFloat(m, &f);
    case FieldDescriptor::CPPTYPE_DOUBLE:
        return rep ? r.GetRepeatedDouble(m, &f, index) : r.GetDouble(m, &f);
    case FieldDescriptor::CPPTYPE_BOOL:
        return rep ? r.GetRepeatedBool(m, &f, index) : r.GetBool(m, &f);
    case FieldDescriptor::CPPTYPE_ENUM:
        // Written as the number, which SetField reads back through its integer case.
        return rep ? r.GetRepeatedEnumValue(m, &f, index) : r.GetEnumValue(m, &f);
    case FieldDescriptor::CPPTYPE_STRING:
        return rep ? r.GetRepeatedString(m, &f, index) : r.GetString(m, &f);
    case FieldDescriptor::CPPTYPE_MESSAGE:
        // GetMessage returns the default instance for an unset field. Without this test an absent
        // sub-message would be stored as an object of defaults, and a message type containing
        // itself would recurse without end.
        if (!rep && !r.HasField(m, &f)) return nullptr;
        return MessageToJson(rep ? r.GetRepeatedMessage(m, &f, index) : r.GetMessage(m, &f));
    }
    return nullptr;
}

// Converts only when the value fits N, and leaves `out` alone otherwise. It notes no problem
// itself; SetField does that, since it knows the name of the expected type.
template <class N> bool Number(const json& j, N& out) {
    if constexpr (std::is_floating_point_v<N>) {
        if (!j.is_number()) return false;
        out = static_cast<N>(j.get<double>());
        return true;
    } else {
        if (!j.is_number_integer()) return false;
        if (j.is_number_unsigned()) {
            const auto u = j.get<std::uint64_t>();
            // 4294967295 passes for a 32-bit unsigned field but not for a signed one, whose limit
            // is 2147483647.
            if (u > static_cast<std::uint64_t>(std::numeric_limits<N>::max())) return false;
            out = static_cast<N>(u);
            return true;
        }
        const auto v = j.get<std::int64_t>();
        if constexpr (std::is_unsigned_v<N>) {
            // The sign is tested before the cast, since -1 cast to 64 bits unsigned is the largest
            // value there and would pass for a 64-bit field.
            if (v < 0 || static_cast<std::uint64_t>(v) > std::numeric_limits<N>::max()) return false;
        } else {
            if (v < std::numeric_limits<N>::min() || v > std::numeric_limits<N>::max()) return false;
        }
        out = static_cast<N>(v);
        return true;
    }
}

// Sets (or, for a repeated field, adds) one value; false (noted) when the value does not fit the field.
bool SetField(Message& m, const Reflection& r, const FieldDescriptor& f, const json& v, RecordReader& reader) {
    const bool rep = f.is_repeated();
// One case per number type: it converts with Number, then adds to a repeated field or sets a
// single one. The braces give each case its own `x`.
#define GAME_SET_NUMBER(CPP, TYPE, NAME, EXPECTED)                                                                     \
    case FieldDescriptor::CPP: {                                                                                       \
        TYPE x{};                                                                                                      \
        if (!Number(v, x)) return reader.Mismatch(EXPECTED, v);                                                        \
        rep ? r.Add##NAME(&m, &f, x) : r.Set##NAME(&m, &f, x);                                                         \
        return true;                                                                                                   \
    }
    switch (f.cpp_type()) {
        GAME_SET_NUMBER(CPPTYPE_INT32, std::int32_t, Int32, "a 32-bit integer")
        GAME_SET_NUMBER(CPPTYPE_INT64, std::int64_t, Int64, "a 64-bit integer")
        GAME_SET_NUMBER(CPPTYPE_UINT32, std::uint32_t, UInt32, "an unsigned 32-bit integer")
        GAME_SET_NUMBER(CPPTYPE_UINT64, std::uint64_t, UInt64, "an unsigned 64-bit integer")
        GAME_SET_NUMBER(CPPTYPE_FLOAT, float, Float, "a number")
        GAME_SET_NUMBER(CPPTYPE_DOUBLE, double, Double, "a number")
        GAME_SET_NUMBER(CPPTYPE_ENUM, int, EnumValue, "a 32-bit integer")
    case FieldDescriptor::CPPTYPE_BOOL:
        if (!v.is_boolean()) return reader.Mismatch("true or false", v);
        rep ? r.AddBool(&m, &f, v.get<bool>()) : r.SetBool(&m, &f, v.get<bool>());
        return true;
    case FieldDescriptor::CPPTYPE_STRING:
        if (!v.is_string()) return reader.Mismatch("a text", v);
        rep ? r.AddString(&m, &f, v.get<std::string>()) : r.SetString(&m, &f, v.get<std::string>());
        return true;
    case FieldDescriptor::CPPTYPE_MESSAGE:
        if (!v.is_object()) return reader.Mismatch("an object", v);
        // A repeated field gets its new element before the element is read, so a failure leaves it
        // partly filled. A single sub-message is merged into: members that the JSON does not name
        // keep their values, and an empty object still makes it present.
        return MessageFromJson(v, rep ? *r.AddMessage(&m, &f) : *r.MutableMessage(&m, &f), reader);
    }
#undef GAME_SET_NUMBER
    return reader.Fail("a field of an unknown kind");
}

// Reads exactly `width` digits from `at`. The digit loop comes first because from_chars would
// accept a minus sign or stop early at another character; after it, the two and four digit parts
// used here convert without overflow.
bool ParseFixed(std::string_view text, std::size_t at, std::size_t width, int& out) {
    if (at + width > text.size()) return false;
    for (std::size_t i = at; i < at + width; ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    std::from_chars(text.data() + at, text.data() + at + width, out);
    return true;
}

} // namespace

nlohmann::ordered_json MessageToJson(const google::protobuf::Message& message) {
    json out = json::object();
    const auto* d = message.GetDescriptor();
    const Reflection* r = message.GetReflection();
    // Fields go out in the order of their declaration, and ordered_json keeps it. Single numbers
    // and texts are written even when unset, with their default, and an empty repeated field
    // becomes an empty array.
    for (int i = 0; i < d->field_count(); ++i) {
        const FieldDescriptor& f = *d->field(i);
        if (f.is_repeated()) {
            json list = json::array();
            for (int k = 0; k < r->FieldSize(message, &f); ++k)
                list.push_back(FieldValue(message, *r, f, k));
            out[f.name()] = std::move(list);
        } else {
            out[f.name()] = FieldValue(message, *r, f, -1);
        }
    }
    return out;
}

bool MessageFromJson(const nlohmann::ordered_json& j, google::protobuf::Message& message, RecordReader& reader) {
    if (!j.is_object()) return reader.Mismatch("an object", j);
    const auto* d = message.GetDescriptor();
    const Reflection* r = message.GetReflection();
    // Walks the members of the JSON rather than the fields of the message, so a field without a
    // member is left as it was.
    for (const auto& [name, value] : j.items()) {
        const FieldDescriptor* f = d->FindFieldByName(name);
        if (!f) continue;
        // The value is already at hand; going through Member puts the field's name on the path for
        // the duration of the read, so that a problem is reported at the right place.
        const bool ok = reader.Member(j, name, [&](const json& v) {
            if (v.is_null()) {
                r->ClearField(&message, f);
                return true;
            }
            if (!f->is_repeated()) return SetField(message, *r, *f, v, reader);
            if (!v.is_array()) return reader.Mismatch("an array", v);
            // SetField appends to repeated fields, so without clearing first the stored elements
            // would follow those the message already held.
            r->ClearField(&message, f);
            return reader.Elements(v, [&](const json& item) { return SetField(message, *r, *f, item, reader); });
        });
        if (!ok) return false;
    }
    return true;
}

// Each part is padded to a fixed width, as in "03/05/2024 07:08:09", because ParseRecordDate finds
// the parts by position. Only whole seconds are kept.
std::string RecordDateText(DateTime t) {
    return fmt::format("{0:02}/{1:02}/{2:04} {3:02}:{4:02}:{5:02}", t.Month(), t.Day(), t.Year(), t.Hour(), t.Minute(),
                       t.Second());
}

bool ParseRecordDate(std::string_view text, DateTime& out) {
    int month = 0, day = 0, year = 0, hour = 0, minute = 0, second = 0;
    // The length is tested first, which keeps the indexing after it within the text.
    if (text.size() != 19 || text[2] != '/' || text[5] != '/' || text[10] != ' ' || text[13] != ':' || text[16] != ':')
        return false;
    if (!ParseFixed(text, 0, 2, month) || !ParseFixed(text, 3, 2, day) || !ParseFixed(text, 6, 4, year) ||
        !ParseFixed(text, 11, 2, hour) || !ParseFixed(text, 14, 2, minute) || !ParseFixed(text, 17, 2, second))
        return false;
    // Well-formed digits need not be a date: "02/31/2024 00:00:00" gets this far, and TryMake has
    // to decide on it.
    return DateTime::TryMake(year, month, day, hour, minute, second, 0, out);
}

bool RecordReader::Mismatch(std::string_view expected, const Json& found) {
    return Fail(fmt::format("{0} was expected, found {1}", expected, found.type_name()));
}

bool RecordReader::Fail(std::string_view why) {
    // Only the first problem is kept. The text is built at once because Step cuts the path back as
    // soon as the read returns.
    if (error.empty()) error = fmt::format("{0}: {1}", path.empty() ? std::string_view("the record") : path, why);
    return false;
}

bool ParseRecordText(std::string_view text, nlohmann::ordered_json& out, std::string& error) {
    if (auto read = Engine::ReadJson(text, out); !read) {
        error = read.tooDeep ? "the text is " + read.message : "not valid JSON: " + read.message;
        return false;
    }
    // Valid JSON such as [1] or 5 is still no record, since records are read by member name.
    if (!out.is_object()) {
        error = fmt::format("not a JSON object but {0}", out.type_name());
        return false;
    }
    return true;
}

std::string KnowTableProblem(std::span<const std::int32_t> ints) {
    // States are the third integer of each entry, at 2, 5, 8 and so on, so a bad one at 5 is
    // reported as entry 1, counted from zero. With five integers only index 2 is checked, and an
    // empty span has no problem.
    for (std::size_t i = 2; i < ints.size(); i += 3) {
        const std::int32_t state = ints[i];
        // The range test relies on NotKnown being the lowest and Award the highest state, with no
        // gaps between them.
        if (state < static_cast<std::int32_t>(KnowState::NotKnown) ||
            state > static_cast<std::int32_t>(KnowState::Award))
            return fmt::format("entry {0} has the state {1}, which is no knowledge state: not an item knowledge file",
                               i / 3, state);
    }
    return {};
}

// --- the records, field by field ---
#define GAME_PUT(F) j[#F] = Value(record.F);
// The leading && lets the list expand to true && Member(...) && Member(...), which stops at the
// first member that fails.
#define GAME_GET(F) &&Member(reader, j, #F, record.F)
// Makes both directions from one list, so they cannot drift apart. The field's name becomes the
// stored key: renaming a field makes older texts lose its value, since the old key is skipped as
// unknown.
#define GAME_RECORD(T, FIELDS)                                                                                         \
    nlohmann::ordered_json ToJson(const T& record) {                                                                   \
        json j = json::object();                                                                                       \
        FIELDS(GAME_PUT)                                                                                               \
        return j;                                                                                                      \
    }                                                                                                                  \
    bool FromJson(const nlohmann::ordered_json& j, T& record, RecordReader& reader) {                                  \
        if (!j.is_object()) return reader.Mismatch("an object", j);                                                    \
        return true FIELDS(GAME_GET);                                                                                  \
    }

// A field added to a struct must also be added to its list here, or it is neither written nor
// read. The order sets that of the written members; reading does not depend on it.
#define MERGE_ORDER_DATA(X) X(ID) X(Portrait) X(Time) X(Energy) X(Money) X(Diamond) X(DynamicOrderType)
#define ORDERS(X) X(Orders)
#define COMPLETE_ENTITY(X) X(EntityId) X(EntityLv)
#define COMPLETE_RECORD(X) X(Type) X(Entities)
#define LIST(X) X(List)
#define DYNAMIC_RECORD(X)                                                                                              \
    X(OrderId)                                                                                                         \
    X(Type)                                                                                                            \
    X(ExpectDifficulty) X(RealDifficulty) X(Demand1) X(Demand2) X(Coin) X(GenerateTime) X(ShowClaim) X(ShowClaimTime)
#define RECORDS(X) X(Records)
#define SPAWN_RECORD(X) X(UUID) X(ID) X(Origin) X(SpawnRecord)
#define DAILY_SUB(X) X(Type) X(Cur) X(Max) X(AwardProp) X(EntityId) X(EntityLv) X(Count)
#define DAILY_TASK(X) X(SubTasks) X(Portrait) X(AwardProp) X(EntityId) X(EntityLv) X(Count) X(ClaimAward) X(ResetTime)
#define SHOP_PRODUCT(X) X(Type) X(ID) X(Lv) X(ProductName) X(BuyCount)
#define SHOP_GROUP(X) X(Type) X(LastUpdateTime) X(ResetTime) X(BuyCount) X(Products)
#define SHOP(X) X(Groups)

GAME_RECORD(MergeOrderData, MERGE_ORDER_DATA)
GAME_RECORD(MergeOrdersData, ORDERS)
GAME_RECORD(MergeDynamicOrderList, ORDERS)
GAME_RECORD(CompleteDynamicOrderEntity, COMPLETE_ENTITY)
GAME_RECORD(CompleteDynamicOrderRecord, COMPLETE_RECORD)
GAME_RECORD(CompleteDynamicOrderRecordList, LIST)
GAME_RECORD(MergeDynamicOrderRecord, DYNAMIC_RECORD)
GAME_RECORD(MergeDynamicOrderRecordList, RECORDS)
GAME_RECORD(MergeBuildingMaterialSpawnRecord, SPAWN_RECORD)
GAME_RECORD(MergeBuildingMaterialSpawnRecordList, LIST)
GAME_RECORD(DailyTaskSubData, DAILY_SUB)
GAME_RECORD(DailyTaskData, DAILY_TASK)
GAME_RECORD(ShopProductData, SHOP_PRODUCT)
GAME_RECORD(ShopGroupData, SHOP_GROUP)
GAME_RECORD(ShopData, SHOP)

} // namespace Game
