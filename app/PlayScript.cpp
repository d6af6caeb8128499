#include "app/PlayScript.h"

#include "core/Log.h"
#include "engine/app/Context.h"
#include "engine/input/Input.h"

#include <charconv>
#include <cmath>

namespace Game {

namespace {

constexpr int DefaultDragMoves = 12;
constexpr int MaxWaitFrames = 100000;

PlayScriptRunner::CellLocator& Locator() {
    static PlayScriptRunner::CellLocator locator;
    return locator;
}

std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
            ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

bool Number(std::string_view word, float& out) {
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

bool Integer(std::string_view word, int& out, int low, int high) {
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, out);
    return ec == std::errc() && ptr == end && out >= low && out <= high;
}

} // namespace

std::optional<std::vector<PlayCommand>> ParsePlayScript(std::string_view text, std::string& error) {
    std::vector<PlayCommand> commands;
    int lineNo = 0;
    while (!text.empty()) {
        ++lineNo;
        const std::size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        if (const std::size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        const std::vector<std::string_view> w = Words(line);
        if (w.empty()) continue;

        PlayCommand c;
        c.line = lineNo;
        bool ok = false;
        float v[4] = {};
        auto numbers = [&](std::size_t count) {
            if (w.size() != count + 1 && w.size() != count + 2) return false;
            for (std::size_t i = 0; i < count; ++i)
                if (!Number(w[i + 1], v[i])) return false;
            c.a = {v[0], v[1]};
            if (count == 4) c.b = {v[2], v[3]};
            if (w.size() == count + 2) return count == 4 && Integer(w[count + 1], c.frames, 1, 600);
            c.frames = DefaultDragMoves;
            return true;
        };
        if (w[0] == "wait") {
            c.kind = PlayCommand::Kind::Wait;
            ok = w.size() == 2 && Integer(w[1], c.frames, 0, MaxWaitFrames);
        } else if (w[0] == "tap" || w[0] == "tap-cell") {
            c.kind = w[0] == "tap" ? PlayCommand::Kind::Tap : PlayCommand::Kind::TapCell;
            ok = w.size() == 3 && numbers(2);
        } else if (w[0] == "drag" || w[0] == "drag-cell") {
            c.kind = w[0] == "drag" ? PlayCommand::Kind::Drag : PlayCommand::Kind::DragCell;
            ok = numbers(4);
        }
        if (!ok) {
            error = "line " + std::to_string(lineNo) + ": cannot read \"" + std::string(line) + "\"";
            return std::nullopt;
        }
        commands.push_back(c);
    }
    return commands;
}

void PlayScriptRunner::SetCellLocator(CellLocator locator) {
    Locator() = std::move(locator);
}

void PlayScriptRunner::OnCreated() {
    SetUpdates(true);
}

void PlayScriptRunner::Run(std::vector<PlayCommand> list) {
    commands = std::move(list);
    next = 0;
    waitFrames = 0;
    reported = false;
    Log::Info("play script: {0} commands", commands.size());
}

void PlayScriptRunner::OnUpdate() {
    if (waitFrames > 0) {
        --waitFrames;
        return;
    }
    Engine::InputScript& script = Engine::Ctx().input->Script();
    if (!script.Empty()) return;
    if (next < commands.size()) {
        Execute(commands[next++]);
        return;
    }
    if (!reported) {
        reported = true;
        Log::Info("play script finished");
    }
}

void PlayScriptRunner::Execute(const PlayCommand& c) {
    Engine::InputScript& script = Engine::Ctx().input->Script();
    auto cell = [&](Engine::Vec2 at) -> std::optional<Engine::Vec2> {
        const int column = static_cast<int>(at.x);
        const int row = static_cast<int>(at.y);
        std::optional<Engine::Vec2> point;
        if (const CellLocator& locate = Locator()) point = locate(column, row);
        if (!point) Log::Warn("play script line {0}: no board cell ({1}, {2}) on screen", c.line, column, row);
        return point;
    };
    switch (c.kind) {
    case PlayCommand::Kind::Wait:
        waitFrames = c.frames;
        break;
    case PlayCommand::Kind::Tap:
        script.Tap(c.a);
        break;
    case PlayCommand::Kind::Drag:
        script.Drag(c.a, c.b, c.frames);
        break;
    case PlayCommand::Kind::TapCell:
        if (auto p = cell(c.a)) script.Tap(*p);
        break;
    case PlayCommand::Kind::DragCell: {
        auto from = cell(c.a);
        auto to = cell(c.b);
        if (from && to) script.Drag(*from, *to, c.frames);
        break;
    }
    }
}

} // namespace Game
