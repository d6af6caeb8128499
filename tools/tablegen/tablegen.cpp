// tablegen: compiles a configuration table source into its binary table, and prints a binary table as text.
//
//   tablegen SOURCE.txtpb OUTPUT.bytes   compile; the message type comes from a first-line comment
//                                        "# proto-message: MergeProto.X" or else from the file name
//   tablegen --print FILE MESSAGE        print a binary table of type MESSAGE (with or without "MergeProto.")
//
// A source that does not parse is reported as "file:line:column: error" and the exit code is 1; nothing is
// written then.
#include "core/config/MergeProtoUtils.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/dynamic_message.h>
#include <google/protobuf/io/tokenizer.h>
#include <google/protobuf/text_format.h>

#include <cstdio>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

namespace {

namespace fs = std::filesystem;
using google::protobuf::Descriptor;
using google::protobuf::DescriptorPool;
using google::protobuf::Message;
using google::protobuf::MessageFactory;

// The trailing dot is part of the prefix, so FindMessage can test for it with starts_with and put
// it straight in front of a bare message name.
constexpr std::string_view kPackage = "MergeProto.";
// Read by MessageNameFor and written by Print, so a printed table names its own type and can be
// compiled again. The text format treats a line starting with # as a comment, so the parser skips
// it.
constexpr std::string_view kMessageComment = "# proto-message:";

// The message of each table file, by the file name without its extension(s).
struct TableName {
    std::string_view stem;
    // Without the package; MessageNameFor puts kPackage in front.
    std::string_view message;
};
// Stems are compared whole, so "map" does not catch "map_decorate" and the order of rows does not
// matter. Names that end in .grid or .order are handled before this table is searched.
constexpr TableName kTables[] = {
    {"map", "MapConfig"},
    {"building", "MapBuildingConfigGroupList"},
    {"map_decorate", "MapDecorateList"},
    {"map_language", "MapLanguage"},
    {"mini_game", "MiniGameConfigList"},
    {"unknown_area", "UnknownAreaConfig"},
    {"entity", "MergeEntityConfigGroupList"},
    {"grid_list", "GridNames"},
    {"level", "MergeLevelsConfig"},
    {"guide_group", "MergeGuideGroupList"},
    {"guide", "MergeGuideList"},
    {"dialog", "DialogList"},
    {"entity_lan", "MergeEntityLanguage"},
    {"group_lan", "MergeGroupLanguage"},
    {"category_lan", "MergeCategoryLanguage"},
    {"guide_lan", "MergeGuideLanguage"},
    {"category", "MergeGroupCategoryConfigList"},
};

// Returns a view into the caller's text. The carriage return is dropped at the end only, because a
// first line cut at the newline still carries one in a file with Windows line ends.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// "entity.txtpb" → "entity"; "main.grid.txtpb" → "main.grid".
std::string StemOf(const fs::path& path) {
    return path.stem().string();
}

// The message type a source names: the first-line comment, else the file name.
std::string MessageNameFor(const fs::path& path, std::string_view text) {
    // Without a newline, find gives npos and substr takes the whole text, so a one-line source
    // works too.
    std::string_view firstLine = text.substr(0, text.find('\n'));
    firstLine = Trim(firstLine);
    // The comment wins over the file name. With nothing after the colon the result is empty, which
    // Compile reports as a missing message type.
    if (firstLine.starts_with(kMessageComment)) return std::string(Trim(firstLine.substr(kMessageComment.size())));
    const std::string stem = StemOf(path);
    // The dot is required: "main.grid.txtpb" has the stem "main.grid" and matches, while a plain
    // "grid.txtpb" does not.
    if (stem.ends_with(".grid")) return "MergeProto.MergeGridConfig";
    if (stem.ends_with(".order")) return "MergeProto.MergeOrderListConfig";
    for (const TableName& table : kTables) {
        if (stem == table.stem) return fmt::format("{0}{1}", kPackage, table.message);
    }
    return {};
}

const Descriptor* FindMessage(std::string name) {
    // Both spellings lead to the same type: "MapConfig" becomes "MergeProto.MapConfig", and the
    // full name stays as it is.
    if (!name.starts_with(kPackage)) name = fmt::format("{0}{1}", kPackage, name);
    // Only the configuration messages: the pool also holds protobuf's own types.
    const Descriptor* descriptor = DescriptorPool::generated_pool()->FindMessageTypeByName(name);
    // GridNames stands for the schema file here. A message defined in another .proto file is
    // refused even if it shares the package.
    if (descriptor && descriptor->file() != MergeProto::GridNames::descriptor()->file()) return nullptr;
    return descriptor;
}

// The factory keeps the prototype; New makes a separate object that the caller owns. The
// descriptor has to come from the generated pool, as those from FindMessage do.
std::unique_ptr<Message> NewMessage(const Descriptor* descriptor) {
    return std::unique_ptr<Message>(MessageFactory::generated_factory()->GetPrototype(descriptor)->New());
}

// Opened in binary mode because Print reads compiled tables through it as well. An empty file
// gives an empty string, and nullopt is kept for a file that cannot be opened or read.
std::optional<std::string> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream content;
    content << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return std::move(content).str();
}

// Prints each message as it arrives and counts the errors, so Compile knows whether the parser has
// already explained a failure.
class ReportingCollector : public google::protobuf::io::ErrorCollector {
public:
    explicit ReportingCollector(std::string file) : file_(std::move(file)) {}
    // Lines and columns arrive 0-based.
    void AddError(int line, google::protobuf::io::ColumnNumber column, const std::string& message) override {
        std::cerr << fmt::format("{0}:{1}:{2}: error: {3}\n", file_, line + 1, column + 1, message);
        ++errors_;
    }
    // Warnings are printed but not counted, so a source that only causes warnings is still
    // compiled.
    void AddWarning(int line, google::protobuf::io::ColumnNumber column, const std::string& message) override {
        std::cerr << fmt::format("{0}:{1}:{2}: warning: {3}\n", file_, line + 1, column + 1, message);
    }
    int Errors() const { return errors_; }

private:
    std::string file_;
    int errors_ = 0;
};

// Reading, finding the type and parsing all come before the output path is touched, so a mistake
// in the source leaves an earlier table in place.
int Compile(const fs::path& source, const fs::path& output) {
    const std::string file = source.string();
    const std::optional<std::string> text = ReadFile(source);
    if (!text) {
        std::cerr << fmt::format("{0}: error: cannot read the file\n", file);
        return 1;
    }
    const std::string messageName = MessageNameFor(source, *text);
    if (messageName.empty()) {
        std::cerr << fmt::format("{0}:1:1: error: no message type: start the file with \"{1} MergeProto.<Message>\"\n",
                                 file, kMessageComment);
        return 1;
    }
    const Descriptor* descriptor = FindMessage(messageName);
    if (!descriptor) {
        std::cerr << fmt::format("{0}:1:1: error: unknown message type \"{1}\"\n", file, messageName);
        return 1;
    }
    std::unique_ptr<Message> message = NewMessage(descriptor);
    ReportingCollector collector(file);
    google::protobuf::TextFormat::Parser parser;
    parser.RecordErrorsTo(&collector);
    if (!parser.ParseFromString(*text, message.get()) || collector.Errors() > 0) {
        // Printed only when the parser failed without reporting anything, so that exit code 1
        // never comes without a message.
        if (collector.Errors() == 0) std::cerr << fmt::format("{0}: error: the source does not parse\n", file);
        return 1;
    }

    const std::string bytes = Game::MergeProtoUtils::Serialize(*message);
    std::error_code ec;
    // An error here is not examined: if the folder is still missing, opening the temporary file
    // below fails and is reported there.
    if (output.has_parent_path()) fs::create_directories(output.parent_path(), ec);
    // Written beside the output and renamed over it, so that a failed run never leaves half a table.
    const fs::path temporary = fs::path(output.string() + ".tmp");
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Closed before the test because buffered bytes may be written only now; a full disk can
        // first show up as a failure of close.
        out.close();
        if (!out) {
            std::cerr << fmt::format("{0}: error: cannot write {1}\n", file, temporary.string());
            fs::remove(temporary, ec);
            return 1;
        }
    }
    fs::rename(temporary, output, ec);
    if (ec) {
        // The text of ec is taken before the remove below, which overwrites ec with its own
        // result.
        std::cerr << fmt::format("{0}: error: cannot write {1}: {2}\n", file, output.string(), ec.message());
        fs::remove(temporary, ec);
        return 1;
    }
    return 0;
}

// The type has to be given by the caller, since a binary table does not carry the name of its
// message.
int Print(const fs::path& table, const std::string& messageName) {
    const std::string file = table.string();
    const Descriptor* descriptor = FindMessage(messageName);
    if (!descriptor) {
        std::cerr << fmt::format("error: unknown message type \"{0}\"\n", messageName);
        return 1;
    }
    const std::optional<std::string> bytes = ReadFile(table);
    if (!bytes) {
        std::cerr << fmt::format("{0}: error: cannot read the file\n", file);
        return 1;
    }
    std::unique_ptr<Message> message = NewMessage(descriptor);
    std::string error;
    if (!Game::MergeProtoUtils::ParseInto(*bytes, *message, &error)) {
        std::cerr << fmt::format("{0}: error: {1}\n", file, error);
        return 1;
    }
    std::string text;
    google::protobuf::TextFormat::Printer printer;
    // Keeps UTF-8 text readable in the output instead of turning its bytes into octal escapes.
    printer.SetUseUtf8StringEscaping(true);
    printer.PrintToString(*message, &text);
    std::cout << fmt::format("{0} {1}\n", kMessageComment, descriptor->full_name()) << text;
    // A failed write to standard output, such as a closed pipe, also ends in exit code 1.
    return std::cout.good() ? 0 : 1;
}

void Usage() {
    std::cerr << "usage: tablegen SOURCE.txtpb OUTPUT.bytes\n"
                 "       tablegen --print FILE.bytes MESSAGE\n";
}

} // namespace

int main(int argc, char** argv) {
    GOOGLE_PROTOBUF_VERIFY_VERSION;
    if (argc == 4 && std::string_view(argv[1]) == "--print") return Print(argv[2], argv[3]);
    // Refusing a leading "--" sends "--print FILE" without its MESSAGE to the usage text;
    // otherwise it would be taken as a source called "--print". Wrong usage exits with 2, a failed
    // run with 1.
    if (argc == 3 && !std::string_view(argv[1]).starts_with("--")) return Compile(argv[1], argv[2]);
    Usage();
    return 2;
}
