/*
 * Checks what makes two handlers equal and what calling one does. Equality is what lets a bus find
 * a handler again for removal: a member handler is known by receiver and member, a free function
 * by itself, a closure by its owner and tag. The namespace at the end provides a subscription that
 * ObserverServiceTests.cpp uses from its side.
 */
#include "ObserverSystem/Handler.h"
#include "ObserverSystem/ObserverService.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

using namespace Mirefold::ObserverSystem;

namespace {

struct Receiver {
    // Shares its signature with OnOtherSide, so only the member can tell the two handlers apart;
    // the sign of last shows which one ran.
    void OnSide(int side) { last = side; }
    void OnOtherSide(int side) { last = -side; }
    void OnSkill(const std::string&, int) const noexcept {}
    static void OnStatic(int) {}
    int last = 0;
};

void Free(int) {}
void OtherFree(int) {}

}  // namespace

TEST(Handler, TheSignatureOfACandidateIsItsParametersAsPlainValues) {
    static_assert(std::is_same_v<HandlerFor<&Receiver::OnSide>, Handler<int>>);
    // The const reference is stripped: a parameter taken as const std::string& counts as
    // std::string.
    static_assert(std::is_same_v<HandlerFor<&Receiver::OnSkill>, Handler<std::string, int>>);
    static_assert(std::is_same_v<HandlerFor<&Free>, Handler<int>>);
    // A string literal is a reference to a char array, yet it counts as std::string, so literals
    // match text handlers.
    static_assert(std::is_same_v<SignatureType<const char(&)[4]>, std::string>);
    static_assert(std::is_same_v<SignatureType<const std::shared_ptr<Receiver>&>, std::shared_ptr<Receiver>>);
    SUCCEED();
}

TEST(Handler, TwoHandlersOfTheSameReceiverAndMemberAreEqual) {
    Receiver first;
    Receiver second;
    const auto handler = Handler<int>::Create<&Receiver::OnSide>(&first);
    EXPECT_EQ(handler, Handler<int>::Create<&Receiver::OnSide>(&first));
    EXPECT_NE(handler, Handler<int>::Create<&Receiver::OnSide>(&second));
    EXPECT_NE(handler, Handler<int>::Create<&Receiver::OnOtherSide>(&first));
    EXPECT_NE(handler, Handler<int>::Create<&Receiver::OnStatic>());
}

TEST(Handler, AFreeFunctionIsIdentifiedByTheFunctionAlone) {
    EXPECT_EQ(Handler<int>::Create<&Free>(), Handler<int>::Create<&Free>());
    EXPECT_NE(Handler<int>::Create<&Free>(), Handler<int>::Create<&OtherFree>());
    EXPECT_EQ(Handler<int>::Create<&Free>().GetReceiver(), nullptr);
}

TEST(Handler, AClosureIsIdentifiedByItsOwnerAndTag) {
    Receiver owner;
    Receiver other;
    int calls = 0;
    const auto closure = Handler<int>::Bind(&owner, 1, [&calls](int) { ++calls; });
    EXPECT_EQ(closure, Handler<int>::Bind(&owner, 1, [](int) {})) << "the closure itself is not compared";
    // A key carries the identity without a closure, enough to compare or remove.
    EXPECT_EQ(closure, Handler<int>::Key(&owner, 1));
    EXPECT_NE(closure, Handler<int>::Key(&owner, 2));
    EXPECT_NE(closure, Handler<int>::Key(&other, 1));
    EXPECT_NE(closure, Handler<int>::Create<&Receiver::OnSide>(&owner));

    const auto copy = closure;
    // The copy and the original both reach the same counter, which gives 2; the call through the
    // key adds nothing.
    copy(5);
    closure(5);
    Handler<int>::Key(&owner, 1)(5);  // a key does nothing
    EXPECT_EQ(calls, 2);
}

TEST(Handler, AMemberHandlerCallsItsReceiver) {
    Receiver receiver;
    Handler<int>::Create<&Receiver::OnSide> (&receiver)(-1);
    EXPECT_EQ(receiver.last, -1);
    Receiver* none = nullptr;
    // A missing receiver is refused when the handler is created, before a call could go through
    // the null pointer.
    EXPECT_THROW(Handler<int>::Create<&Receiver::OnSide>(none), std::invalid_argument);
}

// Used by the bus tests to subscribe from another file: the signature and the identity of a
// handler must be the same objects in every file of the program.
namespace CrossFile {
// Kept out of the unnamed namespace because ObserverServiceTests.cpp declares these names and
// links to them.
int received = 0;
void OnValue(int value) {
    received += value;
}
void Subscribe(ObserverService& bus, std::string_view identifier) {
    bus.Subscribe<&OnValue>(identifier);
}
}  // namespace CrossFile
