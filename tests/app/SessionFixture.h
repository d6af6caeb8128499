#pragma once
// Fixtures of the tests that start the whole game in BoardScreenSessions: a data folder of the test's own, made
// before each test and removed after it, and the sessions' options on it.
#include "tests/app/BoardScreenSession.h"
#include "tests/ui/UiShooter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

namespace Game::Testing {

template <class Base = ::testing::Test>
class SessionFixture : public Base {
protected:
    // The data folder is made under the temporary folder with this name and a random ending.
    explicit SessionFixture(std::string prefix) : prefix(std::move(prefix)) {}

    void SetUp() override { data = Engine::Testing::MakeTempDir(prefix); }
    void TearDown() override {
        std::error_code ec;
        if (!data.empty()) std::filesystem::remove_all(data, ec);
    }
    BoardScreenSession::Options Options(const std::string& lang = "en", bool pictures = false) const {
        BoardScreenSession::Options o;
        o.data = data;
        o.lang = lang;
        o.pictures = pictures;
        return o;
    }
    // The folder pictures go to, made; from the test's own folder, before a session moves into its data folder.
    void MakeShotDir() {
        shots = std::filesystem::absolute(ShotDir());
        std::filesystem::create_directories(shots);
    }

    std::filesystem::path data;
    std::filesystem::path shots;

private:
    std::string prefix;
};

// Pictures in the language the test runs with: drawn sessions in it, and picture files named "NAME-LANG.png".
class LanguageShotFixture : public SessionFixture<::testing::TestWithParam<const char*>> {
protected:
    explicit LanguageShotFixture(std::string prefix) : SessionFixture(std::move(prefix)) {}

    void SetUp() override {
        SessionFixture::SetUp();
        MakeShotDir();
    }
    BoardScreenSession::Options Options() const { return SessionFixture::Options(GetParam(), true); }
    std::filesystem::path Picture(const std::string& name) const {
        return shots / (name + "-" + GetParam() + ".png");
    }
};

} // namespace Game::Testing
