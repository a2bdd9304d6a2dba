/*
 * Checks that the path a record was loaded from stays with that one object: copying, assigning and
 * comparing records leave it out. The second test goes through RecordType, whose functions handle
 * records by untyped pointer, and checks that the rule survives a clone followed by an assign.
 */
#include "engine/Serialization/JsonFields.h"
#include "engine/Serialization/LoadedPath.h"

#include <gtest/gtest.h>

#include <tuple>

namespace Mirefold::Engine::Serialization {
namespace {

// The path is not listed in Fields, so it is no part of the record's data.
struct Named {
    int value = 0;
    LoadedPath loadedPath;
    static constexpr auto Fields() { return std::tuple{Field{"value", &Named::value}}; }
};

// The counterpart without a path, for which the record type must offer no setter.
struct Plain {
    int value = 0;
    static constexpr auto Fields() { return std::tuple{Field{"value", &Plain::value}}; }
};

TEST(LoadedPath, BelongsToItsObjectAloneNeitherCopiedNorAssigned) {
    Named loaded;
    loaded.loadedPath.Set("RemoteConfigSettings/Stages/Autoplay");
    loaded.value = 3;

    Named copy = loaded;
    EXPECT_EQ(copy.value, 3);
    EXPECT_TRUE(copy.loadedPath.Get().empty()) << "a copy was loaded from nowhere";

    Named other;
    other.loadedPath.Set("RemoteConfigSettings/Stages/Stage_0_1");
    other = loaded;
    EXPECT_EQ(other.value, 3);
    EXPECT_EQ(other.loadedPath.Get(), "RemoteConfigSettings/Stages/Stage_0_1")
        << "assigning values keeps the own path";
    // The two paths differ here, yet they compare equal, so a path cannot make two records with
    // the same values unequal.
    EXPECT_TRUE(loaded.loadedPath == other.loadedPath) << "never part of a record's value";
}

TEST(LoadedPath, TheRecordTypeTellsOnlyRecordsThatKeepOne) {
    const RecordType named = MakeRecordType<Named>("Named");
    ASSERT_NE(named.setLoadedPath, nullptr);
    const auto record = named.create();
    named.setLoadedPath(record.get(), "Folder/Asset");
    // The cast is valid because create of this record type made a Named.
    EXPECT_EQ(static_cast<Named*>(record.get())->loadedPath.Get(), "Folder/Asset");

    // An overwrite reads into a clone and assigns it back: the record keeps its path.
    const auto clone = named.clone(record.get());
    EXPECT_TRUE(static_cast<Named*>(clone.get())->loadedPath.Get().empty());
    named.assign(record.get(), clone.get());
    EXPECT_EQ(static_cast<Named*>(record.get())->loadedPath.Get(), "Folder/Asset");

    EXPECT_EQ(MakeRecordType<Plain>("Plain").setLoadedPath, nullptr);
}

}  // namespace
}  // namespace Mirefold::Engine::Serialization
