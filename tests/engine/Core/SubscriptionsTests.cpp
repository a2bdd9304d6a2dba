/*
 * Checks who ends a registration, and when, against a fake source that lists the live names and
 * the ended ones in order. Connection is a plain copyable reference released by hand,
 * ScopedConnection ends its registration when it goes out of scope, and Subscriptions holds a
 * group of them. A registration must end exactly once, however many copies or moves it has been
 * through.
 */
#include "engine/Core/Connection.h"
#include "engine/Core/FakeConnectionSource.h"
#include "engine/Core/Subscriptions.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Mirefold::Engine {
namespace {

using Testing::FakeConnectionSource;
using Names = std::vector<std::string>;

TEST(ConnectionTests, AReleasedConnectionEndsItsRegistrationOnceAndIsEmptyAfterwards) {
    FakeConnectionSource source;
    Connection connection = source.Register("a");
    // Both copies stand for one registration, so releasing the second must not add another "a" to
    // the ended list.
    Connection copy = connection;
    ASSERT_TRUE(connection);
    connection.Release();
    copy.Release();  // the same registration: already ended
    EXPECT_FALSE(connection);
    EXPECT_EQ(source.ended, (Names{"a"}));
    Connection().Release();  // an empty connection ends nothing
}

TEST(ConnectionTests, AScopedConnectionEndsItsRegistrationWhenItGoesAndOnlyFromItsLastOwner) {
    FakeConnectionSource source;
    {
        ScopedConnection first = source.Register("a");
        // The move has to empty "first"; otherwise both would end "a" when the scope closes.
        ScopedConnection second = std::move(first);
        EXPECT_TRUE(source.IsLive("a"));
        ScopedConnection third = source.Register("b");
        third = std::move(second);  // "b" ends as it is assigned over
        EXPECT_EQ(source.ended, (Names{"b"}));
        // The temporary dies at the end of this statement. Detach has taken the registration out
        // of it by then, so "c" stays live and nothing but a call to Release would end it.
        Connection kept = ScopedConnection(source.Register("c")).Detach();
        EXPECT_TRUE(source.IsLive("c"));
    }
    EXPECT_EQ(source.ended, (Names{"b", "a"}));
    EXPECT_TRUE(source.IsLive("c")) << "a detached registration outlives its scope";
}

TEST(ConnectionTests, AConnectionOutlivingItsSourceEndsNothing) {
    auto source = std::make_unique<FakeConnectionSource>();
    ScopedConnection connection = source->Register("a");
    // The connection must notice by itself that its source is gone, since nobody tells it here.
    source.reset();
    connection.Reset();  // would touch a deleted source if it did anything
    EXPECT_FALSE(connection);
}

TEST(SubscriptionsTests, ASetEndsEveryRegistrationLatestFirstOnClearAndWhenItGoes) {
    FakeConnectionSource source;
    {
        Subscriptions subscriptions;
        subscriptions += source.Register("a");
        subscriptions += source.Register("b");
        subscriptions.Add(Connection());  // nothing to keep
        EXPECT_EQ(subscriptions.GetCount(), 2u);
        subscriptions.Clear();
        EXPECT_EQ(source.ended, (Names{"b", "a"}));
        EXPECT_TRUE(subscriptions.IsEmpty());
        // A cleared set can be used again, and its destructor ends only what was added since.
        subscriptions += source.Register("c");
    }
    EXPECT_EQ(source.ended, (Names{"b", "a", "c"}));
    EXPECT_TRUE(source.live.empty());
}

TEST(SubscriptionsTests, AMovedSetEndsWhatItHeldBeforeTakingTheOther) {
    FakeConnectionSource source;
    Subscriptions kept;
    kept += source.Register("old");
    Subscriptions incoming;
    incoming += source.Register("new");
    // "old" ends during the assignment, not at the end of the scope, and "new" changes owner
    // without ending.
    kept = std::move(incoming);
    EXPECT_EQ(source.ended, (Names{"old"}));
    EXPECT_TRUE(source.IsLive("new"));
}

}  // namespace
}  // namespace Mirefold::Engine
