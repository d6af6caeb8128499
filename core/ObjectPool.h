#pragma once
// Small pools that keep per-frame and per-item work free of allocations.
//
//   auto* snap = OrderSnapshot::Get();      // PooledObject<T>: from ObjectPool under T
//   ...
//   OrderSnapshot::Release(snap);           // Dispose() clears it, then it waits for reuse
//
//   ListPool<int>::Scoped ids;              // a pooled std::vector<int>, given back at scope end
//
// Ownership: an object handed out by Get belongs to the caller until it is released; idle objects
// belong to the pool and live until the end of the process. Never use an object after releasing it:
// the next Get may hand it to someone else. Releasing an idle object again is ignored.
#include "core/Log.h"
#include "core/TypeName.h"

#include <algorithm>
#include <deque>
#include <exception>
#include <memory>
#include <vector>

namespace Game {

class ObjectPool {
public:
    // The oldest idle T, or a new one.
    template <class T> static T* Get() {
        auto& queue = Queue<T>();
        if (queue.empty()) return new T();
        T* obj = queue.front().release();
        queue.pop_front();
        return obj;
    }
    // Resets obj (Dispose) and queues it. An absent or already idle object is ignored; an object
    // whose Dispose throws is logged and destroyed, never queued half-cleared.
    template <class T> static void Release(T* obj) {
        if (obj == nullptr) return;
        auto& queue = Queue<T>();
        for (auto& idle : queue)
            if (idle.get() == obj) return;
        try {
            obj->Dispose();
        } catch (const std::exception& e) {
            Log::Error("对象池回收异常,Msg:{0}\n{1}", e.what(), TypeName<T>());
            delete obj;
            return;
        } catch (...) {
            Log::Error("对象池回收异常,Msg:{0}\n{1}", "unknown exception", TypeName<T>());
            delete obj;
            return;
        }
        queue.emplace_back(obj);
    }
    template <class T> static int IdleCount() { return static_cast<int>(Queue<T>().size()); }

private:
    template <class T> static std::deque<std::unique_ptr<T>>& Queue() {
        static std::deque<std::unique_ptr<T>> queue;
        return queue;
    }
};

// Base of pooled record types: T::Get() and T::Release(obj) go through ObjectPool under T.
template <class T> class PooledObject {
public:
    static T* Get() { return ObjectPool::Get<T>(); }
    static void Release(T* obj) { ObjectPool::Release<T>(obj); }
};

// Idle lists of T, oldest first.
template <class T> class ListPool {
public:
    using List = std::vector<T>;
    static List* Get() {
        auto& queue = Queue();
        if (queue.empty()) return new List();
        List* list = queue.front().release();
        queue.pop_front();
        return list;
    }
    // Clears the list and queues it; an absent or already queued list is ignored.
    static void Release(List* list) {
        if (list == nullptr) return;
        auto& queue = Queue();
        for (auto& idle : queue)
            if (idle.get() == list) return;
        list->clear();
        queue.emplace_back(list);
    }
    static int IdleCount() { return static_cast<int>(Queue().size()); }

    // A pooled list for one scope.
    class Scoped {
    public:
        Scoped() : list(Get()) {}
        ~Scoped() { Release(list); }
        Scoped(const Scoped&) = delete;
        Scoped& operator=(const Scoped&) = delete;
        List& operator*() const { return *list; }
        List* operator->() const { return list; }
        List* Raw() const { return list; }

    private:
        List* list;
    };

private:
    static std::deque<std::unique_ptr<List>>& Queue() {
        static std::deque<std::unique_ptr<List>> queue;
        return queue;
    }
};

// A poolable holder of one value (a flag shared by a routine and its caller, for instance).
template <class T> class ValueBox : public PooledObject<ValueBox<T>> {
public:
    T value{};
    const T& Value() const { return value; }
    void SetValue(T v) { value = std::move(v); }
    void Dispose() { value = T{}; }
};

// Base of objects kept in a Recyclable<T> pool.
class RecyclableBase {
public:
    virtual ~RecyclableBase() = default;
    bool inPool = false;

protected:
    RecyclableBase() = default;
    // Called when the object goes back into its pool.
    virtual void OnRecycle() = 0;
    template <class T> friend class Recyclable;
};

// A stack of idle objects.
template <class T> class RecyclablePool {
public:
    RecyclablePool() { stack.reserve(10); }
    bool Empty() const { return stack.empty(); }
    int Count() const { return static_cast<int>(stack.size()); }
    void Push(T* obj) { stack.emplace_back(obj); }
    T* Pop() {
        T* obj = stack.back().release();
        stack.pop_back();
        return obj;
    }

private:
    std::vector<std::unique_ptr<T>> stack;
};

// One static pool per type: class Effect : public Recyclable<Effect> { void OnRecycle() override; };
template <class T> class Recyclable : public RecyclableBase {
public:
    static T* Get() {
        auto& pool = Pool();
        if (pool.Empty()) return new T();
        T* obj = pool.Pop();
        obj->inPool = false;
        return obj;
    }
    // Ignores an absent object and one already in the pool. An OnRecycle that throws is logged and
    // the object destroyed.
    static void Release(T* obj) {
        if (obj == nullptr || obj->inPool) return;
        obj->inPool = true;
        try {
            static_cast<RecyclableBase*>(obj)->OnRecycle();
        } catch (const std::exception& e) {
            Log::Error("对象池回收异常,Msg:{0}\n{1}", e.what(), TypeName<T>());
            delete obj;
            return;
        } catch (...) {
            Log::Error("对象池回收异常,Msg:{0}\n{1}", "unknown exception", TypeName<T>());
            delete obj;
            return;
        }
        Pool().Push(obj);
    }
    static int IdleCount() { return Pool().Count(); }

private:
    static RecyclablePool<T>& Pool() {
        static RecyclablePool<T> pool;
        return pool;
    }
};

} // namespace Game
