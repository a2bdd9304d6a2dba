#pragma once

// Content folders for tests: the small fixture tree, and throw-away trees written by a test.

#include "App/Boot.h"
#include "Meta/ResourceManager.h"
#include "engine/Core/Engine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace Mirefold::Kavo2::Testing {

/// The fixture content tree of the tests (tests/fixtures/content).
inline std::filesystem::path FixtureContentRoot() {
    return std::filesystem::path(KAVO2_SOURCE_CONTENT_DIR).parent_path() / "tests" / "fixtures" / "content";
}

/// A test's own content folder in the temporary directory, removed afterwards. The current engine
/// context's resources read from it (through the start-up's resource step), when there is a
/// context; a tool under test that makes its own is given the folder.
class TemporaryContent {
public:
    TemporaryContent() {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        _root = std::filesystem::temp_directory_path() /
                ("kavo2_content_" + std::string(test->test_suite_name()) + "_" + test->name());
        std::filesystem::remove_all(_root);
        std::filesystem::create_directories(_root);
        if (Engine::Engine::TryCurrent()) App::Boot::PrepareResources(_root);
    }
    ~TemporaryContent() { std::filesystem::remove_all(_root); }
    TemporaryContent(const TemporaryContent&) = delete;
    TemporaryContent& operator=(const TemporaryContent&) = delete;

    /// Writes `text` to `<root>/<resourcePath>.json`.
    void Write(const std::string& resourcePath, const std::string& text) const {
        const std::filesystem::path file = _root / (resourcePath + ".json");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }

    const std::filesystem::path& GetRoot() const { return _root; }

private:
    std::filesystem::path _root;
};

/// Points the current engine context's resources at the fixture tree.
class FixtureContent {
public:
    FixtureContent() { App::Boot::PrepareResources(FixtureContentRoot()); }
    FixtureContent(const FixtureContent&) = delete;
    FixtureContent& operator=(const FixtureContent&) = delete;
};

}  // namespace Mirefold::Kavo2::Testing
