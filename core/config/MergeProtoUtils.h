#pragma once
// Reading and writing configuration messages as bytes, and the small operations some messages carry.

#include "proto/merge_config.pb.h"

#include <climits>
#include <optional>
#include <string>
#include <string_view>

namespace Game {

struct MergeProtoUtils {
    // The message's bytes. A number that is 0 and a boolean that is false are left out, at every depth, so they
    // read back as the field's default (a power tower's Speed written as 0 reads back as 1). Texts, messages and
    // list elements that are present are written as they are.
    static std::string Serialize(const google::protobuf::Message& message);

    // Parses bytes into a message of type T that starts from its defaults. None for bytes that are not a valid
    // encoding of T; then `error`, when given, receives why.
    template <class T> static std::optional<T> DeSerialize(std::string_view bytes, std::string* error = nullptr) {
        T message;
        if (!ParseInto(bytes, message, error)) return std::nullopt;
        return message;
    }

    // The untyped form of DeSerialize: clears `message` and parses into it; false (and the message cleared) when
    // the bytes do not decode.
    static bool ParseInto(std::string_view bytes, google::protobuf::Message& message, std::string* error = nullptr);

    // Clears every number and boolean left at 0 or false, at every depth: the form the writer keeps.
    static void DropZeroFields(google::protobuf::Message& message);
};

} // namespace Game

namespace MergeProto {

// Pool resets: every number and boolean back to 0 and false.
void Dispose(MergeFormulaConfig& config);
void Dispose(MergeMaterialConfig& config);
void Dispose(MergeSpawnInfoConfig& config);
void Dispose(MergeOrderEntity& entity);
// Numbers back to 0; the demands and the award are dropped.
void Dispose(MergeOrderConfig& config);

// An order entity from its text form "id[-level[-count[-bubble]]]", the level counted from 1 (see Set).
MergeOrderEntity MakeOrderEntity(std::string_view text);
// Fills `entity` from "id[-level[-count[-bubble]]]": nothing for an empty text; the level is counted from 1;
// the count is 1 and the bubble false when left out; a part that is not a number reads as 0; the bubble is
// "true" or "false" in any letter case.
void Set(MergeOrderEntity& entity, std::string_view text);
// True when ID > 0, Lv >= 0 and Count > 0.
bool Valid(const MergeOrderEntity& entity);
// "id-level" (level counted from 1) when Count < 2, else "id-level-count"; the bubble is not written.
std::string GetString(const MergeOrderEntity& entity);

} // namespace MergeProto
