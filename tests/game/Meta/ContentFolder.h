#pragma once

// Content folders for tests: the small fixture tree, and throw-away trees written by a test.

#include "Meta/ResourceManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace Mirefold::Kavo2::Testing {

/// The fixture content tree of the tests (tests/fixtures/content).
inline std::filesystem::path FixtureContentRoot() {
    return std::filesystem::path(KAVO2_SOURCE_CONTENT_DIR).parent_path() / "tests" / "fixtures" / "content";
}

/// A test's own content folder in the temporary directory, removed afterwards; the resource cache
/// is reset around the test and reads from it.
class TemporaryContent {
public:
    TemporaryContent() {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        _root = std::filesystem::temp_directory_path() /
                ("kavo2_content_" + std::string(test->test_suite_name()) + "_" + test->name());
        std::filesystem::remove_all(_root);
        std::filesystem::create_directories(_root);
        Meta::ResourceManager::ResetForTests();
        Meta::ResourceManager::SetContentRoot(_root);
    }
    ~TemporaryContent() {
        Meta::ResourceManager::ResetForTests();
        std::filesystem::remove_all(_root);
    }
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

/// Resets the resource cache around a test that reads the fixture tree.
class FixtureContent {
public:
    FixtureContent() {
        Meta::ResourceManager::ResetForTests();
        Meta::ResourceManager::SetContentRoot(FixtureContentRoot());
    }
    ~FixtureContent() { Meta::ResourceManager::ResetForTests(); }
    FixtureContent(const FixtureContent&) = delete;
    FixtureContent& operator=(const FixtureContent&) = delete;
};

}  // namespace Mirefold::Kavo2::Testing
