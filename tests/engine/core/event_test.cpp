/*
 * Checks who an Event calls and for how long, by counting handler calls around Subscribe, Invoke
 * and the ways a subscription can end. Member handlers are identified by object and method, so
 * repeated subscriptions share one call while each returned connection holds its own claim.
 * Subscribers, connections and the event itself may go away in different orders.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/world.h"

using engine::Event;
using engine::ScopedConnection;

namespace {

// The count exposes double calls, and the last value shows that the argument arrived.
struct Listener {
    int calls = 0;
    int last = 0;
    void On(int v) {
        ++calls;
        last = v;
    }
};

TEST(Events, SameMemberHandlerTwiceIsANoOp) {
    Event<int> e;
    Listener l;
    // The returned connection is discarded and the handler stays subscribed; ending with a scope
    // takes a ScopedConnection.
    e.Subscribe(&l, &Listener::On);
    e.Subscribe(&l, &Listener::On);
    e.Invoke(3);
    EXPECT_EQ(l.calls, 1);
    EXPECT_EQ(l.last, 3);
    e.Unsubscribe(&l, &Listener::On);
    e.Invoke(4);
    EXPECT_EQ(l.calls, 1);
}

TEST(Events, RepeatedMemberSubscribeLastsUntilEveryConnectionEnds) {
    Event<int> e;
    Listener l;
    // The optional lets each connection end at a chosen point instead of at the closing brace.
    std::optional<ScopedConnection> first(e.Subscribe(&l, &Listener::On));
    std::optional<ScopedConnection> second(e.Subscribe(&l, &Listener::On));
    first.reset();
    e.Invoke(1);
    EXPECT_EQ(l.calls, 1) << "ending one owner's connection cut off the other";
    second.reset();
    e.Invoke(2);
    EXPECT_EQ(l.calls, 1);
    EXPECT_EQ(e.Count(), 0u);

    // Unsubscribe still ends the handler for every owner.
    ScopedConnection a = e.Subscribe(&l, &Listener::On);
    ScopedConnection b = e.Subscribe(&l, &Listener::On);
    e.Unsubscribe(&l, &Listener::On);
    e.Invoke(3);
    EXPECT_EQ(l.calls, 1);
    // And a fresh subscribe afterwards is not ended by the old connections.
    ScopedConnection c = e.Subscribe(&l, &Listener::On);
    // These connections belong to a subscription that Unsubscribe already ended, so resetting them
    // must leave c's alone.
    a.Reset();
    b.Reset();
    e.Invoke(4);
    EXPECT_EQ(l.calls, 2);
}

TEST(Events, ScopedConnectionEndsWithItsScope) {
    Event<> e;
    int n = 0;
    {
        ScopedConnection c = e.Subscribe([&] { ++n; });
        e.Invoke();
    }
    e.Invoke();
    EXPECT_EQ(n, 1);
    EXPECT_EQ(e.Count(), 0u);
}

TEST(Events, HandlersChangedDuringDispatchApplyFromTheNextDispatch) {
    Event<> e;
    int a = 0, b = 0;
    engine::Connection ca;
    ca = e.Subscribe([&] {
        ++a;
        e.Subscribe([&] { ++b; });
    });
    // Declared before Subscribe so that the lambda can capture it by reference and disconnect
    // itself while running.
    engine::Connection removedSelf;
    removedSelf = e.Subscribe([&] { removedSelf.Disconnect(); });
    e.Invoke();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    ca.Disconnect();
    e.Invoke();
    EXPECT_EQ(b, 1);
    EXPECT_EQ(e.Count(), 1u);
}

class Sub : public engine::ComponentOf<Sub> {
public:
    int calls = 0;
    void On() { ++calls; }
};

TEST(Events, HandlersOfDestroyedComponentsAreDropped) {
    engine::World world;
    Event<> e;
    auto* s = world.CreateGameObject("s")->AddComponent<Sub>();
    e.Subscribe(s, &Sub::On);
    e.Invoke();
    world.Destroy(&s->gameObject());
    // Destroy is deferred, so a frame has to pass before the component is gone.
    world.Frame(0.016f);
    e.Invoke();  // must not touch the destroyed component
    EXPECT_EQ(e.Count(), 0u);
}

TEST(Events, ConnectionOutlivingItsEventIsHarmless) {
    engine::Connection c;
    {
        Event<> e;
        c = e.Subscribe([] {});
    }
    c.Disconnect();
    EXPECT_FALSE(c.Connected());
}

}  // namespace
