// Typed multicast events. Subscribing the same (object, method) twice has no effect; handlers
// bound to a scene object are skipped and dropped once that object is destroyed. A
// `Connection` names one subscribe call; `ScopedConnection` ends it when it goes out of scope.
// A repeated member subscribe stays until every connection it returned has ended (or
// `Unsubscribe` ends them all), so one owner letting go does not cut off another.
#pragma once

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/object.h"

namespace engine {

namespace detail {

struct EventCoreBase {
    virtual ~EventCoreBase() = default;
    virtual void Disconnect(uint64_t id) = 0;
};

// Identity of a subscription made from an object and a member function.
struct HandlerKey {
    const void* object = nullptr;
    std::array<unsigned char, 2 * sizeof(void*)> method{};
    bool valid = false;
    bool operator==(const HandlerKey& o) const {
        return valid && o.valid && object == o.object && method == o.method;
    }
};

template <class T, class M>
HandlerKey MakeKey(const T* object, M method) {
    static_assert(sizeof(M) <= 2 * sizeof(void*));
    HandlerKey key;
    key.object = object;
    std::memcpy(key.method.data(), &method, sizeof(M));
    key.valid = true;
    return key;
}

}  // namespace detail

class Connection {
public:
    Connection() = default;
    Connection(std::weak_ptr<detail::EventCoreBase> core, uint64_t id)
        : m_core(std::move(core)), m_id(id) {}
    void Disconnect() {
        if (auto core = m_core.lock()) core->Disconnect(m_id);
        m_core.reset();
    }
    bool Connected() const { return !m_core.expired() && m_id != 0; }

private:
    std::weak_ptr<detail::EventCoreBase> m_core;
    uint64_t m_id = 0;
};

// Disconnects when destroyed or reassigned. Copying yields an empty connection, so components
// holding one can still be copied from templates.
class ScopedConnection {
public:
    ScopedConnection() = default;
    ScopedConnection(Connection c) : m_connection(std::move(c)) {}
    ScopedConnection(const ScopedConnection&) {}
    ScopedConnection& operator=(const ScopedConnection&) {
        Reset();
        return *this;
    }
    ScopedConnection(ScopedConnection&& o) noexcept : m_connection(std::move(o.m_connection)) {
        o.m_connection = {};
    }
    ScopedConnection& operator=(ScopedConnection&& o) noexcept {
        if (this != &o) {
            Reset();
            m_connection = std::move(o.m_connection);
            o.m_connection = {};
        }
        return *this;
    }
    ScopedConnection& operator=(Connection c) {
        Reset();
        m_connection = std::move(c);
        return *this;
    }
    ~ScopedConnection() { Reset(); }
    void Reset() { m_connection.Disconnect(); }
    bool Connected() const { return m_connection.Connected(); }

private:
    Connection m_connection;
};

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() : m_core(std::make_shared<Core>()) {}
    // Copies start with no subscribers: handlers belong to the original.
    Event(const Event&) : Event() {}
    Event& operator=(const Event&) { return *this; }
    ~Event() = default;

    // An anonymous handler; every call adds one.
    Connection Subscribe(Handler handler) {
        return m_core->Add(detail::HandlerKey{}, {}, std::move(handler));
    }

    // A member-function handler; subscribing the same pair again has no effect.
    template <class T, class R, class... P>
    Connection Subscribe(T* object, R (T::*method)(P...)) {
        std::weak_ptr<Anchor> life;
        if constexpr (std::is_base_of_v<Object, T>) life = object->GetAnchor();
        return m_core->Add(detail::MakeKey(object, method), std::move(life),
                           [object, method](Args... args) { (object->*method)(args...); });
    }

    template <class T, class R, class... P>
    void Unsubscribe(T* object, R (T::*method)(P...)) {
        m_core->Remove(detail::MakeKey(object, method));
    }

    void Invoke(Args... args) const { m_core->Invoke(args...); }
    void operator()(Args... args) const { Invoke(args...); }

    size_t Count() const { return m_core->CountLive(); }
    void Clear() { m_core->slots.clear(); }

private:
    struct Slot {
        std::vector<uint64_t> claims;  // one per subscribe call still holding the handler
        detail::HandlerKey key;
        std::weak_ptr<Anchor> life;
        bool bound;  // handler tied to a scene object's lifetime
        Handler handler;
        bool removed = false;
    };

    struct Core : detail::EventCoreBase, std::enable_shared_from_this<Core> {
        std::vector<std::shared_ptr<Slot>> slots;
        uint64_t nextId = 1;

        Connection Add(const detail::HandlerKey& key, std::weak_ptr<Anchor> life, Handler h) {
            const uint64_t id = nextId++;
            if (key.valid) {
                for (auto& s : slots) {
                    if (!s->removed && s->key == key) {
                        s->claims.push_back(id);
                        return Connection(this->weak_from_this(), id);
                    }
                }
            }
            bool bound = !life.expired();
            slots.push_back(
                std::make_shared<Slot>(Slot{{id}, key, std::move(life), bound, std::move(h)}));
            return Connection(this->weak_from_this(), id);
        }

        void Remove(const detail::HandlerKey& key) {
            for (auto& s : slots) {
                if (s->key == key) s->removed = true;
            }
            Compact();
        }

        void Disconnect(uint64_t id) override {
            for (auto& s : slots) {
                if (std::erase(s->claims, id) > 0 && s->claims.empty()) s->removed = true;
            }
            Compact();
        }

        static bool Dead(const Slot& s) {
            if (s.removed) return true;
            if (!s.bound) return false;
            auto anchor = s.life.lock();
            return !anchor || !anchor->object;
        }

        void Compact() {
            std::erase_if(slots, [](const std::shared_ptr<Slot>& s) { return Dead(*s); });
        }

        size_t CountLive() const {
            return std::count_if(slots.begin(), slots.end(),
                                 [](const std::shared_ptr<Slot>& s) { return !Dead(*s); });
        }

        void Invoke(Args... args) {
            // Handlers added while dispatching wait for the next dispatch; removed ones are skipped.
            auto keepAlive = this->shared_from_this();
            std::vector<std::shared_ptr<Slot>> snapshot = slots;
            bool sawDead = false;
            for (auto& s : snapshot) {
                if (Dead(*s)) {
                    sawDead = true;
                    continue;
                }
                s->handler(args...);
            }
            if (sawDead) Compact();
        }
    };

    std::shared_ptr<Core> m_core;
};

}  // namespace engine
