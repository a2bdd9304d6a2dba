/*
 * Checks the notification bus: who is called, in which order, with which values, and what happens
 * when handlers change the bus while it is notifying. Most tests share a fixture whose recorders
 * write into one log; a test subscribes, notifies, then compares what TakeLog hands over. An
 * identifier takes its signature from its first handler and keeps it until the last one leaves. A
 * notification works on the handlers present when it began. Later parts repeat these rules for
 * typed ids, which share entries with their text, and for connections, which end one particular
 * subscription.
 */
#include "ObserverSystem/IncompatibleDelegateException.h"
#include "ObserverSystem/InvalidCastException.h"
#include "ObserverSystem/ObserverEvent.h"
#include "ObserverSystem/ObserverService.h"
#include "engine/Core/Engine.h"
#include "engine/Core/SceneObject.h"
#include "engine/Core/Subscriptions.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

using namespace Mirefold::ObserverSystem;

namespace {

constexpr std::string_view Event = "Test_Event";
constexpr std::string_view Other = "Test_Other";

// Its values equal the side numbers -1 and 1, so a mismatch with an int handler can come only from
// the type.
enum class Lane { Left = -1, Right = 1 };

struct Base {
    virtual ~Base() = default;
};
struct Derived : Base {};

// A receiver that writes its name and what it received into a shared log.
struct Recorder {
    Recorder(std::string name, std::vector<std::string>& log) : name(std::move(name)), log(&log) {}

    void OnEvent() { log->push_back(name); }
    void OnFlag(bool value) { log->push_back(name + ":" + (value ? "true" : "false")); }
    void OnSide(int side) { log->push_back(name + ":" + std::to_string(side)); }
    void OnText(const std::string& text) { log->push_back(name + ":" + text); }
    void OnView(std::string_view text) { log->push_back(name + ":" + std::string(text)); }
    void OnBalance(const std::string& id, double amount) {
        log->push_back(name + ":" + id + "=" + std::to_string(amount));
    }
    void OnLane(Lane lane) { log->push_back(name + ":lane" + std::to_string(static_cast<int>(lane))); }
    void OnConst() const { log->push_back(name + ":const"); }

    std::string name;
    std::vector<std::string>* log;
};

// Free functions have no receiver that could carry a log, so they reach the running test's log
// through this pointer. It is set only between SetUp and TearDown.
std::vector<std::string>* freeLog = nullptr;
void FreeHandler(int side) {
    freeLog->push_back("free:" + std::to_string(side));
}
void OtherFreeHandler(int side) {
    freeLog->push_back("other:" + std::to_string(side));
}

class ObserverServiceTest : public ::testing::Test {
protected:
    void SetUp() override { freeLog = &log; }
    void TearDown() override { freeLog = nullptr; }

    // Hands out the contents and leaves the same vector object empty, so the pointers kept by the
    // recorders and by freeLog stay valid and each comparison starts afresh.
    std::vector<std::string> TakeLog() { return std::exchange(log, {}); }

    ObserverService bus;
    std::vector<std::string> log;
    Recorder a{"A", log};
    Recorder b{"B", log};
    Recorder c{"C", log};
};

using Log = std::vector<std::string>;

}  // namespace

TEST_F(ObserverServiceTest, NotifyingAnIdentifierNobodyListensToDoesNothing) {
    EXPECT_NO_THROW(bus.Notify(Event));
    // Without handlers there is no signature to compare with, so any argument list is accepted.
    EXPECT_NO_THROW(bus.Notify(Event, 1, true, std::string("x")));
    EXPECT_FALSE(bus.HasHandlers(Event));
}

TEST_F(ObserverServiceTest, HandlersRunInSubscriptionOrderAndUnsubscribeRemovesTheLastMatch) {
    bus.Subscribe<&Recorder::OnEvent>(Event, &a);
    bus.Subscribe<&Recorder::OnEvent>(Event, &b);
    bus.Subscribe<&Recorder::OnEvent>(Event, &a);
    bus.Notify(Event);
    EXPECT_EQ(TakeLog(), (Log{"A", "B", "A"}));

    // The list A, B, A loses its last A. Had the first one gone, the log would read B, A.
    bus.Unsubscribe<&Recorder::OnEvent>(Event, &a);
    bus.Notify(Event);
    EXPECT_EQ(TakeLog(), (Log{"A", "B"}));
}

TEST_F(ObserverServiceTest, EveryHandlerReceivesTheSameValues) {
    bus.Subscribe<&Recorder::OnBalance>(Event, &a);
    bus.Subscribe<&Recorder::OnBalance>(Event, &b);
    // The handler takes the text by const reference, but the sender still passes a std::string:
    // signatures compare plain value types. std::to_string prints six decimals, hence 5.000000.
    bus.Notify(Event, std::string("CURRENCY_GOLD"), 5.0);
    EXPECT_EQ(TakeLog(), (Log{"A:CURRENCY_GOLD=5.000000", "B:CURRENCY_GOLD=5.000000"}));
}

TEST_F(ObserverServiceTest, SubscribingAnotherSignatureFailsWithTheExactMessageAndChangesNothing) {
    bus.Subscribe<&Recorder::OnFlag>(Event, &a);
    // Caught by hand because the message is compared as well as the type; FAIL covers the case
    // where nothing is thrown.
    try {
        bus.Subscribe<&Recorder::OnSide>(Event, &b);
        FAIL() << "no exception";
    } catch (const IncompatibleDelegateException& e) {
        EXPECT_STREQ(
            e.what(),
            "Incompatible delegate types when subscribing for Test_Event. Existing is Handler<bool>, "
            "new handler is Handler<int>");
    }
    // The refused handler must not have been added, and the one already there keeps working.
    EXPECT_EQ(bus.GetHandlerCount(Event), 1u);
    bus.Notify(Event, true);
    EXPECT_EQ(TakeLog(), (Log{"A:true"}));
}

TEST_F(ObserverServiceTest, UnsubscribingWithAnotherSignatureFailsWithTheUnsubscribingWord) {
    bus.Subscribe<&Recorder::OnEvent>(Event, &a);
    try {
        bus.Unsubscribe<&Recorder::OnBalance>(Event, &a);
        FAIL() << "no exception";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(),
                     "Incompatible delegate types when unsubscribing from Test_Event. Existing is Handler<>, "
                     "new handler is Handler<std::string, double>");
    }
    EXPECT_EQ(bus.GetHandlerCount(Event), 1u);
}

TEST_F(ObserverServiceTest, UnsubscribingFromAnIdentifierWithoutEntryIsSilentWhateverTheSignature) {
    bus.Subscribe<&Recorder::OnSide>(Other, &a);
    // Signatures are kept per identifier. The int handler on the other identifier therefore says
    // nothing about this one, and with no entry there is nothing to compare.
    EXPECT_NO_THROW(bus.Unsubscribe<&Recorder::OnFlag>(Event, &a));
    EXPECT_NO_THROW(bus.Unsubscribe<&Recorder::OnBalance>(Event, &a));
    EXPECT_FALSE(bus.HasHandlers(Event));
    EXPECT_EQ(bus.GetHandlerCount(Other), 1u);
}

TEST_F(ObserverServiceTest, UnsubscribingAHandlerThatWasNeverSubscribedLeavesTheListAlone) {
    bus.Subscribe<&Recorder::OnSide>(Event, &a);
    // Same signature but another receiver, so this neither throws nor removes. The free function
    // in the next call also takes an int and is just as absent.
    bus.Unsubscribe<&Recorder::OnSide>(Event, &b);
    bus.Unsubscribe<&FreeHandler>(Event);
    bus.Notify(Event, 3);
    EXPECT_EQ(TakeLog(), (Log{"A:3"}));
}

TEST_F(ObserverServiceTest, AnIdentifierLeftWithoutHandlersForgetsItsSignature) {
    bus.Subscribe<&Recorder::OnFlag>(Event, &a);
    bus.Subscribe<&Recorder::OnFlag>(Event, &b);
    bus.Unsubscribe<&Recorder::OnFlag>(Event, &a);
    bus.Unsubscribe<&Recorder::OnFlag>(Event, &b);
    EXPECT_FALSE(bus.HasHandlers(Event));
    EXPECT_NO_THROW(bus.Notify(Event, 7));  // no signature left to mismatch

    // The identifier held bool handlers before. Accepting an int handler shows that the signature
    // left together with the last of them.
    bus.Subscribe<&Recorder::OnSide>(Event, &c);
    bus.Notify(Event, 7);
    EXPECT_EQ(TakeLog(), (Log{"C:7"}));
}

TEST_F(ObserverServiceTest, NotifyingAnotherSignatureIsAnInvalidCastAndRunsNoHandler) {
    bus.Subscribe<&Recorder::OnSide>(Event, &a);
    EXPECT_THROW(bus.Notify(Event, Lane::Left), InvalidCastException);  // an enumeration is not an int
    // The conversions an ordinary call would make, such as float or bool to int, do not apply:
    // argument types and their number must match exactly.
    EXPECT_THROW(bus.Notify(Event, 1.0f), InvalidCastException);
    EXPECT_THROW(bus.Notify(Event, true), InvalidCastException);
    EXPECT_THROW(bus.Notify(Event), InvalidCastException);
    // Expecting std::bad_cast shows that the exception can also be caught as that standard type.
    EXPECT_THROW(bus.Notify(Event, 1, 2), std::bad_cast);
    EXPECT_TRUE(TakeLog().empty());

    bus.Subscribe<&Recorder::OnLane>(Other, &a);
    EXPECT_THROW(bus.Notify(Other, -1), InvalidCastException);
    bus.Notify(Other, Lane::Right);
    EXPECT_EQ(TakeLog(), (Log{"A:lane1"}));
}

TEST_F(ObserverServiceTest, ASharedReferenceMustHaveTheSubscribedPointeeType) {
    std::vector<const Base*> seen;
    bus.Subscribe(Event, Handler<std::shared_ptr<Base>>::Bind(
                             this, 0, [&](const std::shared_ptr<Base>& p) { seen.push_back(p.get()); }));
    auto derived = std::make_shared<Derived>();
    // A shared pointer to Derived would convert in a normal call, but the bus compares the exact
    // type, so the sender has to convert it first, as the next line does.
    EXPECT_THROW(bus.Notify(Event, derived), InvalidCastException);
    bus.Notify(Event, std::shared_ptr<Base>(derived));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], derived.get()) << "the handler sees the sender's object, not a copy";
}

TEST_F(ObserverServiceTest, TextArgumentsMatchWhateverFormTheTextTakes) {
    bus.Subscribe<&Recorder::OnText>(Event, &a);
    bus.Subscribe<&Recorder::OnView>(Event, &b);  // a string_view parameter is a std::string too
    const std::string text = "held";
    std::string_view view = "view";
    // A literal, a std::string and a view each count as std::string, so all three match both
    // handlers, whichever form their parameters take.
    bus.Notify(Event, "literal");
    bus.Notify(Event, text);
    bus.Notify(Event, view);
    EXPECT_EQ(TakeLog(), (Log{"A:literal", "B:literal", "A:held", "B:held", "A:view", "B:view"}));
}

TEST_F(ObserverServiceTest, AValueArgumentIsACopyTheHandlerMayChange) {
    std::string sent = "original";
    bus.Subscribe(Event, Handler<std::string>::Bind(this, 0, [](std::string value) { value += "!"; }));
    bus.Notify(Event, sent);
    EXPECT_EQ(sent, "original");
}

TEST_F(ObserverServiceTest, SevenArgumentsArriveInOrder) {
    std::string received;
    auto handler = [&](int i, bool flag, float f, double d, const std::string& s, Lane lane, long long big) {
        received = std::to_string(i) + (flag ? "T" : "F") + std::to_string(f) + std::to_string(d) + s +
                   std::to_string(static_cast<int>(lane)) + std::to_string(big);
    };
    bus.Subscribe(Event,
                  Handler<int, bool, float, double, std::string, Lane, long long>::Bind(this, 0, handler));
    // The expected text is the seven values strung together: 1, T, 2.500000, 3.250000, s, -1 and
    // 7.
    bus.Notify(Event, 1, true, 2.5f, 3.25, "s", Lane::Left, 7LL);
    EXPECT_EQ(received, "1T2.5000003.250000s-17");
}

namespace {
// Turns the question whether a call compiles into a value, so that a forbidden call can be tested
// by static_assert instead of breaking the build. Seven arguments are the limit, hence the checks
// with seven and with eight.
template <typename... Args>
concept CanNotify = requires(ObserverService& bus, Args... args) {
    bus.Notify("x", args...);
};
template <typename... Ts>
concept IsHandler = requires {
    typename Handler<Ts...>;
};
}  // namespace

TEST(ObserverServiceLimits, MoreThanSevenArgumentsDoNotCompile) {
    static_assert(CanNotify<>);
    static_assert(CanNotify<int, int, int, int, int, int, int>);
    static_assert(!CanNotify<int, int, int, int, int, int, int, int>);
    static_assert(IsHandler<int, int, int, int, int, int, int>);
    static_assert(!IsHandler<int, int, int, int, int, int, int, int>);
    static_assert(!IsHandler<const int&>, "signatures hold plain value types");
    SUCCEED();
}

TEST_F(ObserverServiceTest, FreeConstAndClosureHandlersRunAndUnsubscribe) {
    bus.Subscribe<&FreeHandler>(Event);
    bus.Subscribe<&OtherFreeHandler>(Event);
    bus.Subscribe(Event, Handler<int>::Bind(
                             &a, 1, [this](int side) { log.push_back("closure:" + std::to_string(side)); }));
    bus.Notify(Event, 1);
    EXPECT_EQ(TakeLog(), (Log{"free:1", "other:1", "closure:1"}));

    bus.Unsubscribe<&FreeHandler>(Event);
    // The closure itself was not kept. Owner and tag are enough to find it, so the pair must be
    // unique among the closures one owner subscribes to an identifier.
    bus.Unsubscribe(Event, Handler<int>::Key(&a, 1));
    bus.Notify(Event, 2);
    EXPECT_EQ(TakeLog(), (Log{"other:2"}));

    bus.Subscribe<&Recorder::OnConst>(Other, &a);
    // A const member can be subscribed through a pointer to const; the receiver need not be
    // changeable.
    const Recorder& constant = b;
    bus.Subscribe<&Recorder::OnConst>(Other, &constant);
    bus.Notify(Other);
    EXPECT_EQ(TakeLog(), (Log{"A:const", "B:const"}));
}

TEST_F(ObserverServiceTest, AHandlerThatUnsubscribesItselfRunsThisTimeOnly) {
    bool subscribed = true;
    const Handler<> self = Handler<>::Bind(this, 9, [&] {
        log.push_back("self");
        // The closure removes itself by owner and tag. The running notification has its own view
        // of the list, so B is still reached, and self is absent from the next one.
        if (subscribed) bus.Unsubscribe(Event, Handler<>::Key(this, 9));
        subscribed = false;
    });
    bus.Subscribe<&Recorder::OnEvent>(Event, &a);
    bus.Subscribe(Event, self);
    bus.Subscribe<&Recorder::OnEvent>(Event, &b);
    bus.Notify(Event);
    EXPECT_EQ(TakeLog(), (Log{"A", "self", "B"}));
    bus.Notify(Event);
    EXPECT_EQ(TakeLog(), (Log{"A", "B"}));
}

TEST_F(ObserverServiceTest, ChangesMadeDuringANotificationCountFromTheNextOne) {
    bus.Subscribe(Event, Handler<>::Bind(this, 1, [&] {
                      log.push_back("changer");
                      // In the second round A is already gone, and removing it again is silent.
                      bus.Unsubscribe<&Recorder::OnEvent>(Event, &a);  // still runs this time
                      bus.Subscribe<&Recorder::OnEvent>(Event, &c);    // waits for the next time
                  }));
    bus.Subscribe<&Recorder::OnEvent>(Event, &a);
    // The list starts as changer, A. This call runs both and leaves changer, C; the next one runs
    // those two and adds another C, which makes the final count of 3.
    bus.Notify(Event);
    EXPECT_EQ(TakeLog(), (Log{"changer", "A"}));
    bus.Notify(Event);
    EXPECT_EQ(TakeLog(), (Log{"changer", "C"})) << "the C added by this call waits again";
    EXPECT_EQ(bus.GetHandlerCount(Event), 3u);
}

TEST_F(ObserverServiceTest, ClearingDuringANotificationLetsItFinish) {
    bus.Subscribe(Event, Handler<>::Bind(this, 1, [&] {
                      log.push_back("clearer");
                      // The clearer removes its own subscription while it is running. Both its
                      // closure and the remaining handlers have to stay alive until the
                      // notification ends.
                      bus.ClearAllHandlers();
                  }));
    bus.Subscribe<&Recorder::OnEvent>(Event, &a);
    bus.Notify(Event);
    EXPECT_EQ(TakeLog(), (Log{"clearer", "A"}));
    EXPECT_FALSE(bus.HasHandlers(Event));
}

TEST_F(ObserverServiceTest, ANestedNotificationCompletesBeforeTheOuterGoesOn) {
    int depth = 0;
    bus.Subscribe(Event, Handler<int>::Bind(this, 1, [&](int level) {
                      log.push_back("enter" + std::to_string(level));
                      // The handler notifies twice more, with levels 1 and 2, before depth reaches
                      // 3. Each inner notification runs A to the end before the outer one
                      // continues, so A sees 2, 1, 0.
                      if (++depth < 3) bus.Notify(Event, level + 1);
                  }));
    bus.Subscribe<&Recorder::OnSide>(Event, &a);
    bus.Notify(Event, 0);
    EXPECT_EQ(TakeLog(), (Log{"enter0", "enter1", "enter2", "A:2", "A:1", "A:0"}));
}

TEST_F(ObserverServiceTest, AThrowingHandlerSkipsTheRestOnceAndLeavesTheMapAlone) {
    bool fail = true;
    bus.Subscribe<&Recorder::OnEvent>(Event, &a);
    bus.Subscribe(Event, Handler<>::Bind(this, 1, [&] {
                      if (fail) throw std::runtime_error("handler failed");
                  }));
    bus.Subscribe<&Recorder::OnEvent>(Event, &b);
    // The exception leaves Notify, and B, which stands after the failing handler, is skipped for
    // this notification. No handler is dropped because of it.
    EXPECT_THROW(bus.Notify(Event), std::runtime_error);
    EXPECT_EQ(TakeLog(), (Log{"A"}));
    EXPECT_EQ(bus.GetHandlerCount(Event), 3u);

    fail = false;
    bus.Notify(Event);
    EXPECT_EQ(TakeLog(), (Log{"A", "B"}));
}

TEST_F(ObserverServiceTest, ClearHandlersForgetsOneIdentifierAndClearAllEveryOne) {
    bus.Subscribe<&Recorder::OnFlag>(Event, &a);
    bus.Subscribe<&Recorder::OnEvent>(Other, &a);
    bus.ClearHandlers(Event);
    EXPECT_FALSE(bus.HasHandlers(Event));
    EXPECT_TRUE(bus.HasHandlers(Other));
    bus.Subscribe<&Recorder::OnSide>(Event, &a);  // the old signature is gone too
    bus.ClearAllHandlers();
    EXPECT_FALSE(bus.HasHandlers(Event));
    EXPECT_FALSE(bus.HasHandlers(Other));
    // Clearing an identifier the bus does not know must be harmless.
    bus.ClearHandlers("Test_Unknown");
}

TEST_F(ObserverServiceTest, UnsubscribeAllRemovesEverythingBoundToOneReceiver) {
    bus.Subscribe<&Recorder::OnSide>(Event, &a);
    bus.Subscribe<&Recorder::OnSide>(Event, &b);
    bus.Subscribe(Event, Handler<int>::Bind(&a, 3, [this](int) { log.push_back("a's closure"); }));
    bus.Subscribe<&FreeHandler>(Event);
    bus.Subscribe<&Recorder::OnEvent>(Other, &a);

    // Removes the member handler and the closure owned by a, under both identifiers. Handlers of b
    // and free functions stay, and Test_Other, left with none, loses its entry.
    bus.UnsubscribeAll(&a);
    bus.UnsubscribeAll(nullptr);  // free functions have no receiver to remove
    bus.Notify(Event, 4);
    EXPECT_EQ(TakeLog(), (Log{"B:4", "free:4"}));
    EXPECT_FALSE(bus.HasHandlers(Other));
}

TEST_F(ObserverServiceTest, TheInterfaceOffersEveryOperation) {
    // Works through the interface alone, and mixes the catalogue field with the literal Input,
    // since both name the same event.
    IObserverService& service = bus;
    service.Subscribe<&Recorder::OnSide>(ObserverEvent::Input, &a);
    service.Notify("Input", -1);
    service.Unsubscribe<&Recorder::OnSide>("Input", &a);
    service.Notify("Input", 1);
    EXPECT_EQ(TakeLog(), (Log{"A:-1"}));
}

namespace {
struct RecordingTracer : IEventTracer {
    void OnNotify(std::string_view identifier, std::string_view arguments) override {
        // Makes owned copies of both views, so the lines stay readable however long the text
        // behind them lives.
        lines.push_back(std::string(identifier) + " " + std::string(arguments));
    }
    std::vector<std::string> lines;
};
}  // namespace

TEST_F(ObserverServiceTest, TheTracerSeesEveryAcceptedNotificationBeforeItsHandlers) {
    auto tracer = std::make_shared<RecordingTracer>();
    bus.SetTracer(tracer);
    // The nested notification is sent from inside the handler, so its line must follow the
    // handler's own: the tracer is called when a notification starts, not when it ends.
    bus.Subscribe(Event, Handler<int>::Bind(this, 1, [&](int side) {
                      tracer->lines.push_back("handler");
                      if (side > 0) bus.Notify(Other, std::string("nested"), true);
                  }));
    bus.Notify(Event, 1);
    bus.Notify("Test_Unheard");
    // A rejected notification leaves no line, because the signature is checked before the tracer
    // is told.
    EXPECT_THROW(bus.Notify(Event, 1.5), InvalidCastException);

    EXPECT_EQ(tracer->lines,
              (Log{"Test_Event [1]", "handler", "Test_Other [\"nested\",true]", "Test_Unheard []"}));

    bus.SetTracer(nullptr);
    // With 0 the handler sends nothing further, so the four lines grow by its own single entry.
    bus.Notify(Event, 0);
    EXPECT_EQ(tracer->lines.size(), 5u) << "only the handler ran";
}

namespace CrossFile {  // HandlerTests.cpp
extern int received;
void OnValue(int value);
void Subscribe(ObserverService& bus, std::string_view identifier);
}  // namespace CrossFile

TEST_F(ObserverServiceTest, AHandlerSubscribedInOneFileIsNotifiedAndRemovedFromAnother) {
    CrossFile::received = 0;
    CrossFile::Subscribe(bus, Event);
    bus.Notify(Event, 5);
    EXPECT_EQ(CrossFile::received, 5);
    // This handler is built here, while the subscribed one was built in HandlerTests.cpp. Removal
    // works only if both compare equal across the two.
    bus.Unsubscribe<&CrossFile::OnValue>(Event);
    EXPECT_FALSE(bus.HasHandlers(Event));
}

TEST(ObserverServiceAsService, TheBusRegistersAsTheSingleInstanceOfItsScene) {
    Mirefold::Engine::Engine engine({.rethrowExceptions = true});
    auto& object = Mirefold::Engine::SceneObject::Create("Services");
    auto& bus = object.AddComponent<ObserverService>();
    // Adding the component is enough to make the bus reachable through instance; the calls below
    // use that route instead of the local reference.
    ASSERT_EQ(ObserverService::instance.Get(), &bus);

    int received = 0;
    ObserverService::instance->Subscribe(ObserverEvent::Input,
                                         Handler<int>::Bind(&bus, 1, [&](int side) { received = side; }));
    ObserverService::instance->Notify(ObserverEvent::Input, -1);
    EXPECT_EQ(received, -1);
}

// --- Typed ids ----------------------------------------------------------------------------------

namespace {
// constinit demands constant initialization, so the id holds its text before any dynamic
// initialization runs.
constinit EventId<int> TypedSide{"Test_Event"};  // the same text as `Event`
constinit EventId<> TypedOther{"Test_Other"};
constinit EventId<std::string, double> TypedBalance{"Test_Balance"};
}  // namespace

TEST_F(ObserverServiceTest, ATypedIdAndItsTextAreOneEvent) {
    bus.Subscribe<&Recorder::OnSide>(TypedSide, &a);
    bus.Subscribe<&Recorder::OnSide>(Event, &b);
    bus.Notify(TypedSide, 2);
    bus.Notify(Event, 3);
    EXPECT_EQ(TakeLog(), (Log{"A:2", "B:2", "A:3", "B:3"}));

    // The removals are crossed on purpose: A came in by the typed id and leaves by the text, B the
    // other way round. The emptied entry shows that the two forms share one list.
    bus.Unsubscribe<&Recorder::OnSide>(Event, &a);
    bus.Unsubscribe<&Recorder::OnSide>(TypedSide, &b);
    EXPECT_FALSE(bus.HasHandlers(TypedSide));
    bus.Notify(TypedSide, 4);
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(ObserverServiceTest, ATypedNotificationKeepsTheBusRulesOfOrderAndSnapshot) {
    bus.Subscribe(TypedSide, Handler<int>::Bind(&a, 1, [&](int side) {
                      log.push_back("first:" + std::to_string(side));
                      bus.Unsubscribe<&Recorder::OnSide>(TypedSide, &b);  // still runs this time
                      bus.Subscribe<&Recorder::OnSide>(TypedSide, &c);    // runs from the next one
                  }));
    bus.Subscribe<&Recorder::OnSide>(TypedSide, &b);
    bus.Notify(TypedSide, 1);
    EXPECT_EQ(TakeLog(), (Log{"first:1", "B:1"}));
    // Removes the closure, whose owner is a, before it can subscribe another C. The C added in the
    // first round belongs to another receiver and stays.
    bus.UnsubscribeAll(&a);
    bus.Notify(TypedSide, 2);
    EXPECT_EQ(TakeLog(), (Log{"C:2"}));
}

// IsHeard lets a sender ask whether a notification would reach anyone. A subscription made by text
// counts for the typed id too, and so does a tracer without any handler.
TEST_F(ObserverServiceTest, ATypedIdIsHeardWhileAHandlerOrTheTracerWouldReceiveIt) {
    EXPECT_FALSE(bus.IsHeard(TypedSide));
    bus.Subscribe<&Recorder::OnSide>(Event, &a);  // by its text
    EXPECT_TRUE(bus.IsHeard(TypedSide));
    bus.Unsubscribe<&Recorder::OnSide>(TypedSide, &a);
    EXPECT_FALSE(bus.IsHeard(TypedSide));
    bus.SetTracer(std::make_shared<RecordingTracer>());
    EXPECT_TRUE(bus.IsHeard(TypedSide)) << "the tracer sees notifications nobody handles";
    bus.SetTracer(nullptr);
    EXPECT_FALSE(bus.IsHeard(TypedSide));
}

TEST_F(ObserverServiceTest, ATypedIdMeetsTheSignatureATextSubscriptionGaveItsIdentifier) {
    // Composed and literal identifiers still travel as text, checked when the program runs.
    bus.Subscribe<&Recorder::OnFlag>(Event, &a);
    // The payload type of the id already rules out wrong arguments when compiling, but a handler
    // subscribed by text has given the identifier a bool signature, so the mismatch shows up at
    // run time. The earlier handler stays and does not run.
    EXPECT_THROW(bus.Notify(TypedSide, 1), InvalidCastException);
    EXPECT_THROW(bus.Subscribe<&Recorder::OnSide>(TypedSide, &b), IncompatibleDelegateException);
    EXPECT_EQ(bus.GetHandlerCount(Event), 1u);
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(ObserverServiceTest, ATypedIdFindsItsEntryAgainAfterEveryClear) {
    bus.Subscribe<&Recorder::OnSide>(TypedSide, &a);
    bus.ClearAllHandlers();
    // The id was used before the clear, so it must not reach the entry that has been removed;
    // nothing is logged.
    bus.Notify(TypedSide, 1);
    bus.Subscribe<&Recorder::OnFlag>(Event, &b);  // the identifier may take another signature now
    bus.Notify(Event, true);
    bus.ClearHandlers(Event);
    // After the text subscription in between, the typed id has to find an entry with its own
    // signature again.
    bus.Subscribe<&Recorder::OnSide>(TypedSide, &c);
    bus.Notify(TypedSide, 5);
    EXPECT_EQ(TakeLog(), (Log{"B:true", "C:5"}));
}

TEST_F(ObserverServiceTest, EveryBusKeepsItsOwnEntriesForTheSameTypedId) {
    auto other = std::make_unique<ObserverService>();
    bus.Subscribe<&Recorder::OnSide>(TypedSide, &a);
    // The id is a single object used with two buses, so what it leads to must depend on the bus it
    // is given to.
    other->Subscribe<&Recorder::OnSide>(TypedSide, &b);
    bus.Notify(TypedSide, 1);
    other->Notify(TypedSide, 2);
    EXPECT_EQ(TakeLog(), (Log{"A:1", "B:2"}));

    // A bus made after another is gone starts empty, wherever it is placed.
    other.reset();
    // The new bus may land at the address of the destroyed one, so an address alone cannot tell
    // them apart; the id must not lead to the old entry.
    other = std::make_unique<ObserverService>();
    other->Notify(TypedSide, 3);
    EXPECT_TRUE(TakeLog().empty());
    other->Subscribe<&Recorder::OnSide>(TypedSide, &c);
    other->Notify(TypedSide, 4);
    EXPECT_EQ(TakeLog(), (Log{"C:4"}));
}

TEST_F(ObserverServiceTest, TheTracerWritesATypedNotificationAsItsText) {
    auto tracer = std::make_shared<RecordingTracer>();
    bus.SetTracer(tracer);
    bus.Notify(TypedBalance, "CURRENCY_GOLD", 2.5);  // nobody listens: traced all the same
    bus.Subscribe<&Recorder::OnBalance>(TypedBalance, &a);
    // The tracer writes 1.0 as the shortest JSON number, 1, while the recorder logs the same value
    // through std::to_string as 1.000000.
    bus.Notify(TypedBalance, std::string("CURRENCY_GEM"), 1.0);
    bus.Notify(TypedOther);
    EXPECT_EQ(tracer->lines, (Log{"Test_Balance [\"CURRENCY_GOLD\",2.5]", "Test_Balance [\"CURRENCY_GEM\",1]",
                                  "Test_Other []"}));
    EXPECT_EQ(TakeLog(), (Log{"A:CURRENCY_GEM=1.000000"}));
}

TEST(EventIdTypes, TheCatalogueCarriesThePayloadOfEachEvent) {
    namespace Gameplay = Mirefold::Kavo2::Gameplay;
    using E = ObserverEvent;
    // These checks run at compile time. A changed payload stops the build here instead of
    // surfacing as an exception when a handler subscribed by text meets the event.
    static_assert(std::is_same_v<decltype(E::Gameplay::OnEnemyJumped), EventId<Gameplay::Enemy*, int>>);
    static_assert(std::is_same_v<decltype(E::Gameplay::OnHitMarked), EventId<Gameplay::Enemy*>>);
    static_assert(std::is_same_v<decltype(E::Gameplay::OnEnemyDeath), EventId<int, bool, bool>>);
    static_assert(std::is_same_v<decltype(E::Input), EventId<int>>);
    static_assert(std::is_same_v<decltype(E::EnemyAttackHitStarted), EventId<int, std::string>>);
    static_assert(std::is_same_v<decltype(E::Gameplay::OnGameOverUI), EventId<bool, float, float>>);
    EXPECT_EQ(E::Gameplay::OnEnemyJumped.GetText(), "Gameplay_OnEnemyJumped");
}

// --- Connections --------------------------------------------------------------------------------

TEST_F(ObserverServiceTest, ReleasingAConnectionEndsThatSubscriptionOnly) {
    Mirefold::Engine::Connection first = bus.Subscribe<&Recorder::OnSide>(TypedSide, &a);
    bus.Subscribe<&Recorder::OnSide>(TypedSide, &b);
    bus.Subscribe<&Recorder::OnSide>(TypedSide, &a);
    // The list A, B, A loses its first A, the subscription this connection came from.
    // Unsubscribing by handler would have taken the last one and left A, B.
    first.Release();
    bus.Notify(TypedSide, 1);
    EXPECT_EQ(TakeLog(), (Log{"B:1", "A:1"})) << "the later subscription of A stays";
    EXPECT_FALSE(first);
}

TEST_F(ObserverServiceTest, AConnectionWhoseSubscriptionEndedElsewhereReleasesNothing) {
    Mirefold::Engine::Connection byHand = bus.Subscribe<&Recorder::OnSide>(Event, &a);
    Mirefold::Engine::Connection cleared = bus.Subscribe<&Recorder::OnSide>(Other, &a);
    bus.Unsubscribe<&Recorder::OnSide>(Event, &a);
    bus.ClearHandlers(Other);
    bus.Subscribe<&Recorder::OnSide>(Event, &a);  // equal to the first, but another subscription
    // An equal handler is subscribed again by now. The connection stands for the ended
    // subscription, not for the handler, so it must leave the new one in place.
    byHand.Release();
    cleared.Release();
    bus.Notify(Event, 2);
    EXPECT_EQ(TakeLog(), (Log{"A:2"}));
}

TEST_F(ObserverServiceTest, AConnectionReleasedDuringANotificationLetsItFinish) {
    // Declared ahead of the closure that captures it by reference and filled only after both
    // subscriptions exist, which is in time because the closure first runs at Notify.
    Mirefold::Engine::Connection second;
    bus.Subscribe(TypedSide, Handler<int>::Bind(&a, 1, [&](int side) {
                      log.push_back("first:" + std::to_string(side));
                      second.Release();
                  }));
    second = bus.Subscribe<&Recorder::OnSide>(TypedSide, &b);
    bus.Notify(TypedSide, 1);
    // B still ran in the first round, though it was released before its turn. In this round the
    // closure releases an already empty connection, which does nothing.
    bus.Notify(TypedSide, 2);
    EXPECT_EQ(TakeLog(), (Log{"first:1", "B:1", "first:2"}));
}

TEST(ObserverServiceConnections, ASubscriptionSetOutlivingItsBusEndsNothingAndDoesNotFail) {
    std::vector<std::string> log;
    Recorder recorder{"R", log};
    Mirefold::Engine::Subscriptions subscriptions;
    {
        // The bus dies at the end of this block while the set still holds two subscriptions. Log,
        // recorder and set are declared outside so that they outlive it.
        ObserverService bus;
        subscriptions += bus.Subscribe<&Recorder::OnSide>(TypedSide, &recorder);
        subscriptions += bus.Subscribe<&Recorder::OnEvent>(Other, &recorder);
        bus.Notify(TypedSide, 1);
    }
    subscriptions.Clear();  // the bus is gone: nothing to end
    EXPECT_EQ(log, (Log{"R:1"}));
}

TEST_F(ObserverServiceTest, ClearingASubscriptionSetEndsEachOfItsSubscriptions) {
    Mirefold::Engine::Subscriptions subscriptions;
    subscriptions += bus.Subscribe<&Recorder::OnSide>(TypedSide, &a);
    subscriptions += bus.Subscribe<&Recorder::OnEvent>(TypedOther, &a);
    subscriptions +=
        bus.Subscribe(Event, Handler<int>::Bind(&a, 7, [this](int) { log.push_back("closure"); }));
    // What Subscribe returns is dropped here, and the subscription stays: a connection has to be
    // kept only to end it early.
    bus.Subscribe<&Recorder::OnSide>(TypedSide, &b);
    EXPECT_EQ(subscriptions.GetCount(), 3u);
    subscriptions.Clear();
    bus.Notify(TypedSide, 3);
    bus.Notify(TypedOther);
    // The closure was subscribed to the text that TypedSide carries, so its absence from the log
    // shows that this third subscription ended too.
    EXPECT_EQ(TakeLog(), (Log{"B:3"}));
    EXPECT_FALSE(bus.HasHandlers(TypedOther));
}
