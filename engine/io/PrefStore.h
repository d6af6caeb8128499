#pragma once
// Typed player preferences under key names, kept in <persistent>/prefs.json:
//   {"version":1,"values":{"Coins":{"i":30},"Volume":{"f":0.8},"Name":{"s":"Ana"}}}
// Writes change memory only; Flush() writes the file atomically when something changed. The app flushes on
// pause and on quit; game code may flush after important changes.
// A file that cannot be understood is moved aside as prefs.json.bad (or prefs.json.bad.2, ... when older copies
// exist) before anything is written over it, and the store starts empty.
#include "engine/app/AppConfig.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace Engine {

class PrefStore {
public:
    // Loads <persistent>/prefs.json (see Files::ResolvePersistent).
    bool Configure(const AppConfig& cfg);
    // Loads the given file instead. A missing file gives an empty store and true; a bad one is kept aside (see
    // above), logged, and gives an empty store and false.
    bool Open(std::string filePath);
    const std::string& Path() const { return path; }

    // A missing key or a value of another type reads as the default.
    std::int32_t ReadInt(std::string_view key, std::int32_t def = 0) const;
    float ReadFloat(std::string_view key, float def = 0) const;
    std::string ReadString(std::string_view key, std::string_view def = {}) const;
    void WriteInt(std::string_view key, std::int32_t value);
    // Not-a-number and infinities cannot be stored: logged, the old value stays.
    void WriteFloat(std::string_view key, float value);
    // Text must be UTF-8 (logged and not stored otherwise).
    void WriteString(std::string_view key, std::string_view value);
    bool Contains(std::string_view key) const;
    void Remove(std::string_view key);
    void Clear();

    // Writes the file if anything changed since the last load or flush. False (logged) when it could not be
    // written; the values stay in memory and the next Flush tries again.
    bool Flush();
    bool HasUnsavedChanges() const { return dirty; }

private:
    using Value = std::variant<std::int32_t, float, std::string>;
    bool Load();
    bool KeepAside(const std::string& reason);

    std::string path;
    std::map<std::string, Value, std::less<>> values;
    bool dirty = false;
    // Set when a bad file could not be moved aside: it must not be overwritten, so flushing is refused.
    bool blocked = false;
};

} // namespace Engine
