// Cost of the event bus beside a plain loop over std::function, with the heap allocations made
// per iteration (counted by replacing the global operator new of this program).
#include "AllocationCount.h"
#include "ObserverSystem/ObserverEvent.h"
#include "ObserverSystem/ObserverService.h"
#include "engine/Core/Subscriptions.h"

#include <benchmark/benchmark.h>
#if KAVO2_HAVE_BOOST_SIGNALS2
#include <boost/signals2/signal.hpp>
#endif

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <new>
#include <string>
#include <vector>

namespace {
// Per thread: the bus's benchmarks read their own thread's count, and the balancing tool's pool
// benchmarks allocate on many threads at once without sharing a counter.
thread_local std::uint64_t allocationCount = 0;
}  // namespace

std::uint64_t GetHeapAllocationCount() {
    return allocationCount;
}

// GCC sees malloc and free meet across the replaced pair and warns, although the pair matches.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpragmas"
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    ++allocationCount;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return ::operator new(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

namespace {

using namespace Mirefold::ObserverSystem;

struct Listener {
    void OnSide(int side) { sum += side; }
    void OnBalance(const std::string& id, double amount) {
        sum += static_cast<std::int64_t>(id.size() + amount);
    }
    std::int64_t sum = 0;
};

// Reports allocations per iteration of the timed loop.
class AllocationCounter {
public:
    explicit AllocationCounter(benchmark::State& state) : _state(state), _start(allocationCount) {}
    ~AllocationCounter() {
        _state.counters["allocs/iter"] = benchmark::Counter(static_cast<double>(allocationCount - _start),
                                                            benchmark::Counter::kAvgIterations);
    }

private:
    benchmark::State& _state;
    std::uint64_t _start;
};

// A bus as a running game has it: a few dozen identifiers, one of them the measured one.
void FillWithOtherEvents(ObserverService& bus, Listener& listener) {
    for (int i = 0; i < 40; ++i)
        bus.Subscribe<&Listener::OnSide>("Filler_Event" + std::to_string(i), &listener);
}

// The bus as the game uses it: `listeners` handlers on the hero's strike event among a few dozen
// others, notified through the catalogue's typed id or through its text.
template <bool Typed>
void NotifyStrike(benchmark::State& state) {
    ObserverService bus;
    std::vector<Listener> listeners(static_cast<std::size_t>(state.range(0)) + 1);
    FillWithOtherEvents(bus, listeners.back());
    const auto& event = ObserverEvent::Gameplay::OnPlayWillHitEnemy;
    const std::string_view text = event;
    for (std::int64_t i = 0; i < state.range(0); ++i)
        bus.Subscribe<&Listener::OnSide>(event, &listeners[static_cast<std::size_t>(i)]);
    int side = 1;
    {
        AllocationCounter allocations(state);
        for (auto _ : state) {
            if constexpr (Typed) {
                bus.Notify(event, side);
            } else {
                bus.Notify(text, side);
            }
            side = -side;
        }
    }
    benchmark::DoNotOptimize(listeners.front().sum);
}

void BM_Notify_ObserverService_Typed(benchmark::State& state) {
    NotifyStrike<true>(state);
}
BENCHMARK(BM_Notify_ObserverService_Typed)->Arg(0)->Arg(1)->Arg(4)->Arg(16);

// The same by text: the identifier is hashed and looked up on every notification.
void BM_Notify_ObserverService_Text(benchmark::State& state) {
    NotifyStrike<false>(state);
}
BENCHMARK(BM_Notify_ObserverService_Text)->Arg(0)->Arg(1)->Arg(4)->Arg(16);

// The yardstick: the same calls through a vector of std::function, no lookup, no snapshot.
void BM_Notify_StdFunctionLoop(benchmark::State& state) {
    std::vector<Listener> listeners(static_cast<std::size_t>(state.range(0)) + 1);
    std::vector<std::function<void(int)>> handlers;
    for (std::int64_t i = 0; i < state.range(0); ++i) {
        Listener* listener = &listeners[static_cast<std::size_t>(i)];
        handlers.emplace_back([listener](int side) { listener->OnSide(side); });
    }
    int side = 1;
    {
        AllocationCounter allocations(state);
        for (auto _ : state) {
            benchmark::DoNotOptimize(handlers.data());
            for (const auto& handler : handlers) handler(side);
            side = -side;
        }
    }
    benchmark::DoNotOptimize(listeners.front().sum);
}
BENCHMARK(BM_Notify_StdFunctionLoop)->Arg(0)->Arg(1)->Arg(4)->Arg(16);

#if KAVO2_HAVE_BOOST_SIGNALS2
// The common library answer: one Boost.Signals2 signal per event, its slots bound to members.
void BM_Notify_BoostSignals2(benchmark::State& state) {
    std::vector<Listener> listeners(static_cast<std::size_t>(state.range(0)) + 1);
    boost::signals2::signal<void(int)> signal;
    for (std::int64_t i = 0; i < state.range(0); ++i) {
        Listener* listener = &listeners[static_cast<std::size_t>(i)];
        signal.connect([listener](int side) { listener->OnSide(side); });
    }
    int side = 1;
    {
        AllocationCounter allocations(state);
        for (auto _ : state) {
            signal(side);
            side = -side;
        }
    }
    benchmark::DoNotOptimize(listeners.front().sum);
}
BENCHMARK(BM_Notify_BoostSignals2)->Arg(0)->Arg(1)->Arg(4)->Arg(16);
#endif

// A composed identifier and a string argument, as the economy sends them.
void BM_Notify_BalanceChanged(benchmark::State& state) {
    ObserverService bus;
    Listener listener;
    FillWithOtherEvents(bus, listener);
    const std::string identifier = ObserverEvent::OnEconomy::BalanceChangedFor("CURRENCY_GOLD");
    const std::string economyId = "CURRENCY_GOLD";
    bus.Subscribe<&Listener::OnBalance>(identifier, &listener);
    {
        AllocationCounter allocations(state);
        for (auto _ : state) bus.Notify(identifier, economyId, 125.0);
    }
    benchmark::DoNotOptimize(listener.sum);
}
BENCHMARK(BM_Notify_BalanceChanged);

// A component's enable and disable: the identifier keeps other listeners, so its entry stays.
void BM_SubscribeUnsubscribe(benchmark::State& state) {
    ObserverService bus;
    Listener resident;
    Listener component;
    FillWithOtherEvents(bus, resident);
    bus.Subscribe<&Listener::OnSide>(ObserverEvent::Input, &resident);
    {
        AllocationCounter allocations(state);
        for (auto _ : state) {
            bus.Subscribe<&Listener::OnSide>(ObserverEvent::Input, &component);
            bus.Unsubscribe<&Listener::OnSide>(ObserverEvent::Input, &component);
        }
    }
}
BENCHMARK(BM_SubscribeUnsubscribe);

// The last listener leaves and comes back: the entry is created and removed each time.
void BM_SubscribeUnsubscribe_NewEntry(benchmark::State& state) {
    ObserverService bus;
    Listener resident;
    Listener component;
    FillWithOtherEvents(bus, resident);
    {
        AllocationCounter allocations(state);
        for (auto _ : state) {
            bus.Subscribe<&Listener::OnSide>(ObserverEvent::Input, &component);
            bus.Unsubscribe<&Listener::OnSide>(ObserverEvent::Input, &component);
        }
    }
}
BENCHMARK(BM_SubscribeUnsubscribe_NewEntry);

// A pooled enemy's enable and disable: four subscriptions into the set it owns, ended together.
void BM_SubscriptionsOfAnEnemy(benchmark::State& state) {
    ObserverService bus;
    Listener resident;
    Listener enemy;
    FillWithOtherEvents(bus, resident);
    bus.Subscribe<&Listener::OnSide>(ObserverEvent::Input, &resident);
    Mirefold::Engine::Subscriptions subscriptions;
    {
        AllocationCounter allocations(state);
        for (auto _ : state) {
            subscriptions += bus.Subscribe<&Listener::OnSide>(ObserverEvent::Input, &enemy);
            subscriptions += bus.Subscribe<&Listener::OnSide>(ObserverEvent::Gameplay::OnBossWin, &enemy);
            subscriptions +=
                bus.Subscribe<&Listener::OnSide>(ObserverEvent::Gameplay::OnPlayWillHitEnemy, &enemy);
            subscriptions += bus.Subscribe<&Listener::OnSide>(ObserverEvent::UI::OnOpenItemSlot, &enemy);
            subscriptions.Clear();
        }
    }
}
BENCHMARK(BM_SubscriptionsOfAnEnemy);

}  // namespace
