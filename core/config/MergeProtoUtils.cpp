/*
 * Encodes protobuf messages to bytes and decodes them, and gives several configuration messages
 * reset and text helpers. Writing strips zero values from a copy through reflection before
 * encoding, so the caller's message stays as it was; reading clears its target first and again on
 * failure. The order entity helpers translate between dash-separated text and a message, where the
 * stored level is one less than the written one. Validity is a separate check, because parsing
 * text reports no errors.
 */
#include "core/config/MergeProtoUtils.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <fmt/format.h>
#include <memory>
#include <vector>

namespace Game {

using google::protobuf::FieldDescriptor;
using google::protobuf::Message;
using google::protobuf::Reflection;

// Edits the message in place and descends into nested messages. ListFields reports just the fields
// that are present, and its result is gathered before the loop, so clearing a field does not
// disturb the iteration.
void MergeProtoUtils::DropZeroFields(Message& message) {
    const Reflection* reflection = message.GetReflection();
    std::vector<const FieldDescriptor*> fields;
    reflection->ListFields(message, &fields);
    for (const FieldDescriptor* field : fields) {
        // Zeros in a list of plain numbers stay, since removing one would shift the others: 3, 0,
        // 5 must not become 3, 5. Lists of messages keep their length too, but each element is
        // stripped inside.
        if (field->is_repeated()) {
            if (field->cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE) {
                const int count = reflection->FieldSize(message, field);
                for (int i = 0; i < count; ++i)
                    DropZeroFields(*reflection->MutableRepeatedMessage(&message, field, i));
            }
            continue;
        }
        bool zero = false;
        switch (field->cpp_type()) {
        case FieldDescriptor::CPPTYPE_INT32:
            zero = reflection->GetInt32(message, field) == 0;
            break;
        case FieldDescriptor::CPPTYPE_INT64:
            zero = reflection->GetInt64(message, field) == 0;
            break;
        case FieldDescriptor::CPPTYPE_UINT32:
            zero = reflection->GetUInt32(message, field) == 0;
            break;
        case FieldDescriptor::CPPTYPE_UINT64:
            zero = reflection->GetUInt64(message, field) == 0;
            break;
        case FieldDescriptor::CPPTYPE_FLOAT:
            // Negative zero compares equal to zero and is cleared as well; NaN does not and stays.
            zero = reflection->GetFloat(message, field) == 0.0f;
            break;
        case FieldDescriptor::CPPTYPE_DOUBLE:
            zero = reflection->GetDouble(message, field) == 0.0;
            break;
        case FieldDescriptor::CPPTYPE_BOOL:
            zero = !reflection->GetBool(message, field);
            break;
        case FieldDescriptor::CPPTYPE_ENUM:
            zero = reflection->GetEnumValue(message, field) == 0;
            break;
        case FieldDescriptor::CPPTYPE_MESSAGE:
            // The nested message stays present even if stripping leaves it without fields, so a
            // has_ test on it gives the same answer after a round trip.
            DropZeroFields(*reflection->MutableMessage(&message, field));
            break;
        case FieldDescriptor::CPPTYPE_STRING:
            break;
        }
        if (zero) reflection->ClearField(&message, field);
    }
}

std::string MergeProtoUtils::Serialize(const Message& message) {
    // New creates an empty message of the same concrete type, which is needed because only the
    // base class is known here.
    std::unique_ptr<Message> copy(message.New());
    copy->CopyFrom(message);
    DropZeroFields(*copy);
    std::string bytes;
    copy->SerializeToString(&bytes);
    return bytes;
}

bool MergeProtoUtils::ParseInto(std::string_view bytes, Message& message, std::string* error) {
    message.Clear();
    // ParseFromArray takes its size as an int, so a larger count has to be refused before the cast
    // below.
    if (bytes.size() > static_cast<size_t>(INT_MAX)) {
        if (error) *error = fmt::format("{0} bytes are too many for one {1}", bytes.size(), message.GetTypeName());
        return false;
    }
    if (!message.ParseFromArray(bytes.data(), static_cast<int>(bytes.size()))) {
        // A failed parse can leave the fields read so far in the message; this discards them.
        message.Clear();
        if (error) *error = fmt::format("the bytes are not a valid {0}", message.GetTypeName());
        return false;
    }
    return true;
}

} // namespace Game

namespace MergeProto {

// Setting 0 differs from clearing: for a field with a non-zero default, clearing would bring that
// default back. The other resets set their numbers the same way.
void Dispose(MergeFormulaConfig& config) {
    config.set_id(0);
    config.set_lv(0);
    config.set_count(0);
}

void Dispose(MergeMaterialConfig& config) {
    config.set_serial(0);
}

void Dispose(MergeSpawnInfoConfig& config) {
    config.set_id(0);
    config.set_lv(0);
    config.set_hasbubble(false);
    config.set_locktime(0);
    config.set_disable(false);
    config.set_promise(0);
}

// A reset entity fails Valid, since its id and count are 0.
void Dispose(MergeOrderEntity& entity) {
    entity.set_id(0);
    entity.set_lv(0);
    entity.set_count(0);
    entity.set_hasbubble(false);
}

void Dispose(MergeOrderConfig& config) {
    config.set_id(0);
    config.set_unlocktype(0);
    config.set_unlockparam(0);
    config.clear_demands();
    config.set_money(0);
    config.clear_award();
    config.set_orderportraittype(0);
    config.set_unlockparam2(0);
    config.set_activatetype(0);
    config.set_activateparam(0);
    config.set_activateparam2(0);
}

namespace {

// Narrows the view without copying, so the result refers to the caller's characters. The casts
// matter because isspace is undefined for negative char values.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

// A whole decimal 32-bit integer with an optional sign; 0 for anything else.
int32_t ParseInt(std::string_view text) {
    text = Trim(text);
    // from_chars accepts neither leading spaces nor a plus sign, so both are removed first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be consumed: "12x" stops at the x and gives 0. A number beyond 32 bits
    // sets the error code and gives 0 as well.
    if (ec != std::errc() || end != text.data() + text.size()) return 0;
    return value;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    // The size test must come first, because std::equal reads as many characters from b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

MergeOrderEntity MakeOrderEntity(std::string_view text) {
    MergeOrderEntity entity;
    Set(entity, text);
    return entity;
}

// "12-3-5-TRUE" gives id 12, lv 2, count 5 and a bubble. "12" gives id 12, count 1 and no bubble,
// and leaves lv as it was.
void Set(MergeOrderEntity& entity, std::string_view text) {
    if (text.empty()) return;
    std::vector<std::string_view> parts;
    // Pushes at least one part, so parts[0] exists below. Each dash separates, so it cannot act as
    // a minus sign: "-5" becomes an empty id, read as 0, and level 5.
    for (size_t start = 0;;) {
        const size_t dash = text.find('-', start);
        parts.push_back(text.substr(start, dash == std::string_view::npos ? std::string_view::npos : dash - start));
        if (dash == std::string_view::npos) break;
        start = dash + 1;
    }
    entity.set_id(ParseInt(parts[0]));
    if (parts.size() >= 2) {
        // A level that is 0 or unreadable is stored as -1, which Valid rejects.
        const int64_t level = static_cast<int64_t>(ParseInt(parts[1])) - 1;
        entity.set_lv(static_cast<int32_t>(std::max<int64_t>(level, INT32_MIN)));
    }
    // A missing count means 1, but one that is present and unreadable becomes 0 and makes the
    // entity invalid.
    entity.set_count(parts.size() >= 3 ? ParseInt(parts[2]) : 1);
    entity.set_hasbubble(parts.size() >= 4 && EqualsIgnoreCase(Trim(parts[3]), "true"));
}

bool Valid(const MergeOrderEntity& entity) {
    return entity.id() > 0 && entity.lv() >= 0 && entity.count() > 0;
}

std::string GetString(const MergeOrderEntity& entity) {
    // Widened before adding, since lv + 1 would overflow at the largest 32-bit value. Id 12 with
    // lv 2 prints "12-3" for count 1 and "12-3-5" for count 5.
    const int64_t level = static_cast<int64_t>(entity.lv()) + 1;
    if (entity.count() < 2) return fmt::format("{0}-{1}", entity.id(), level);
    return fmt::format("{0}-{1}-{2}", entity.id(), level, entity.count());
}

} // namespace MergeProto
