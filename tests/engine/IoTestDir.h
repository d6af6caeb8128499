#pragma once
// A fresh temporary folder per test, removed afterwards, with small file helpers for the storage tests.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace Engine::Testing {

class IoTestDir {
public:
    IoTestDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "merge-io-XXXXXX").string();
        if (char* made = ::mkdtemp(pattern.data())) path = std::string(made) + "/";
    }
    ~IoTestDir() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
    IoTestDir(const IoTestDir&) = delete;
    IoTestDir& operator=(const IoTestDir&) = delete;

    // The folder, ending with '/'.
    const std::string& Path() const { return path; }
    std::string operator/(const std::string& name) const { return path + name; }

    // Writes raw bytes, creating folders on the way (plain streams: the code under test is not used to set up).
    void Put(const std::string& name, const std::string& bytes) const {
        std::filesystem::create_directories(std::filesystem::path(path + name).parent_path());
        std::ofstream(path + name, std::ios::binary | std::ios::trunc) << bytes;
    }
    std::string Get(const std::string& name) const {
        std::ifstream in(path + name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    bool Has(const std::string& name) const {
        std::error_code ec;
        return std::filesystem::exists(path + name, ec);
    }

private:
    std::string path;
};

} // namespace Engine::Testing
