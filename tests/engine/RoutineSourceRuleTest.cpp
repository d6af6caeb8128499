// GCC 12 destroys a closure that captures by value twice when the lambda is written inside a co_await
// expression (co_await Wait([list] { ... })): what it captured is freed twice and the heap is corrupted long
// after. The routines of the whole source tree must name such a lambda before the co_await.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The text with every line comment blanked, so that lines keep their numbers.
std::string WithoutLineComments(std::string text) {
    // The search goes on from the same position: the slashes there are spaces by now, so the next
    // hit is a later comment. The newline itself is kept, which keeps the line count right.
    for (size_t at = text.find("//"); at != std::string::npos; at = text.find("//", at)) {
        const size_t end = text.find('\n', at);
        for (size_t i = at; i < (end == std::string::npos ? text.size() : end); ++i)
            text[i] = ' ';
    }
    return text;
}

// Splits the list at its commas and looks for one part that copies. "&a, b" gives true because of
// "b", and so does "=", while "this", "&" and an empty list give false.
bool CapturesByValue(const std::string& captureList) {
    std::stringstream parts(captureList);
    std::string part;
    while (std::getline(parts, part, ',')) {
        // For a part of nothing but blanks the search returns npos and the whole part is erased.
        // The next line then computes npos + 1, which is 0, and erases nothing from an empty
        // string.
        part.erase(0, part.find_first_not_of(" \t\n"));
        part.erase(part.find_last_not_of(" \t\n") + 1);
        if (part.empty() || part == "this" || part[0] == '&') continue;
        return true;
    }
    return false;
}

// The capture lists of the lambdas in an expression: "[...]" without nested brackets, followed by '(', '{' or
// "mutable".
std::vector<std::string> LambdaCaptures(const std::string& expr) {
    std::vector<std::string> lists;
    for (size_t open = expr.find('['); open != std::string::npos; open = expr.find('[', open + 1)) {
        // Meeting another '[' before the closing bracket means nesting. That opening is dropped,
        // and the outer loop goes on with the inner one.
        const size_t close = expr.find_first_of("[]", open + 1);
        if (close == std::string::npos || expr[close] != ']') continue;
        size_t next = expr.find_first_not_of(" \t\n", close + 1);
        if (next == std::string::npos) continue;
        // What follows the bracket tells a lambda from a subscript: in "v[i] + 1" the next
        // character is '+', so "i" is not taken for a capture list.
        if (expr[next] == '(' || expr[next] == '{' || expr.compare(next, 7, "mutable") == 0)
            lists.push_back(expr.substr(open + 1, close - open - 1));
    }
    return lists;
}

// "file:line" of every co_await expression (up to the end of its statement) holding such a lambda.
std::vector<std::string> Offenders(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string text = WithoutLineComments(buffer.str());
    std::vector<std::string> found;
    // The step of 8 is the length of "co_await". The search resumes right behind the keyword and
    // not behind the statement, so a co_await nested in the same statement gets its own look.
    for (size_t at = text.find("co_await"); at != std::string::npos; at = text.find("co_await", at + 8)) {
        // The statement ends at the first ';' outside brackets (a lambda's body has its own).
        size_t end = at;
        // In "Step(On([](View& v) { int n = v.Count(); return n; })" the first ';' is met at depth
        // 3 and is passed over. Depth drops below zero when the co_await itself sits inside
        // brackets, as in "f(co_await g());", hence the test for <= 0 and not for == 0.
        for (int depth = 0; end < text.size(); ++end) {
            const char c = text[end];
            if (c == '(' || c == '{' || c == '[') ++depth;
            else if (c == ')' || c == '}' || c == ']') --depth;
            else if (c == ';' && depth <= 0) break;
        }
        const std::string expr = text.substr(at, end - at);
        for (const std::string& capture : LambdaCaptures(expr)) {
            if (!CapturesByValue(capture)) continue;
            // Counts the newlines before the co_await, so a statement over several lines is
            // reported at its co_await and not at the line of the lambda.
            const auto line = std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n') + 1;
            found.push_back(file.string() + ":" + std::to_string(line) + " captures [" + capture + "]");
        }
    }
    return found;
}

// Walks a directory tree and gathers the findings of its .cpp and .h files, leaving out paths that
// run through a build or .git directory.
std::vector<std::string> OffendersBelow(const fs::path& root) {
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const fs::path& p = entry.path();
        if (!entry.is_regular_file() || (p.extension() != ".cpp" && p.extension() != ".h")) continue;
        const std::string s = p.string();
        if (s.find("/build/") != std::string::npos || s.find("/.git/") != std::string::npos) continue;
        if (p.filename() == "RoutineSourceRuleTest.cpp") continue; // its probe writes the fault on purpose
        for (std::string& f : Offenders(p))
            found.push_back(std::move(f));
    }
    return found;
}

TEST(RoutineSourceRuleTest, TheRuleFindsCapturingLambdasInsideCoAwaitOnly) {
    const fs::path dir = fs::temp_directory_path() / "routine_rule_probe";
    fs::create_directories(dir);
    {
        // The stream is a temporary: it is closed at the end of this statement, so the text is on
        // disk before Offenders opens the file.
        std::ofstream(dir / "probe.cpp") << "Engine::Routine R() {\n"
                                            "    co_await Until([this] { return done; });\n"
                                            "    co_await Wait([&list] { return list.empty(); });\n"
                                            "    auto named = [list] { return list.empty(); };\n"
                                            "    co_await Wait(std::move(named));\n"
                                            "    // co_await Wait([list] { return 1; });\n"
                                            "    co_await Wait(\n"
                                            "        [list] { return list.empty(); }, 2.0f);\n"
                                            "    co_await Wait([=]() { return 1; });\n"
                                            "    co_await Step(On([](View& v) { int n = v.Count(); return n; }),\n"
                                            "                  On([id](View& v) { return v.Find(id); }));\n"
                                            "}\n";
    }
    const std::vector<std::string> found = Offenders(dir / "probe.cpp");
    // Removed before the assertions, so that a failing one does not leave the directory behind.
    fs::remove_all(dir);
    // Must be an ASSERT: the lines below index found[0] to found[2].
    ASSERT_EQ(found.size(), 3u);
    EXPECT_NE(found[0].find(":7 captures [list]"), std::string::npos) << found[0];
    EXPECT_NE(found[1].find(":9 captures [=]"), std::string::npos) << found[1];
    EXPECT_NE(found[2].find(":10 captures [id]"), std::string::npos) << found[2] << ": past a ';' of a lambda body";
}

TEST(RoutineSourceRuleTest, NoRoutineOfTheGameWritesACapturingLambdaInsideCoAwait) {
    const char* source = std::getenv("MERGE_SOURCE_DIR");
    if (!source) GTEST_SKIP() << "MERGE_SOURCE_DIR is set by ctest";
    std::vector<std::string> found;
    for (const char* dir : {"engine", "core", "systems", "ui", "board", "map", "guide", "screens", "editor", "app",
                            "testkit", "tests", "bench", "tools"}) {
        const fs::path root = fs::path(source) / dir;
        // recursive_directory_iterator throws on a path that does not exist, so a directory
        // missing from the source tree is passed over first.
        if (!fs::exists(root)) continue;
        for (std::string& f : OffendersBelow(root))
            found.push_back(std::move(f));
    }
    // Joins the findings, so that one failing run shows every place to change and not just the
    // first.
    std::string list;
    for (const std::string& f : found)
        list += f + "\n";
    EXPECT_TRUE(found.empty()) << "name these lambdas before the co_await:\n" << list;
}

} // namespace
