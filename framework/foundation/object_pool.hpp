#pragma once
// Pools of reusable elements with a bounded reserve of inactive ones. `Count` is always the elements in use
// plus the inactive ones.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Vantorel {

template <class T>
class IObjectPool {
public:
    virtual ~IObjectPool() = default;
    virtual int Count() const = 0;
    virtual int Active() const = 0;
    virtual int Inactive() const = 0;
    virtual uint32_t MaximumInactiveElements() const = 0;
    virtual void SetMaximumInactiveElements(uint32_t maximum) = 0;
    virtual T Get() = 0;
    virtual void Release(const T& element) = 0;
    virtual void Clear() = 0;
    virtual void Populate(uint32_t size) = 0;
};

/// T is a handle: a pointer or a shared pointer, whose null means an element that is gone.
template <class T>
class BaseObjectPool : public IObjectPool<T> {
public:
    int Count() const override { return count_; }
    int Active() const override { return count_ - Inactive(); }
    int Inactive() const override { return static_cast<int>(stack_.size()); }
    /// 0: no limit.
    uint32_t MaximumInactiveElements() const override { return maximumInactive_; }
    void SetMaximumInactiveElements(uint32_t maximum) override { maximumInactive_ = maximum; }

    T Get() override {
        T element{};
        for (;;) {
            if (stack_.empty()) {
                element = CreateElement();
                ++count_;
                break;
            }
            element = std::move(stack_.back());
            stack_.pop_back();
            if (IsPresent(element)) {
                break;
            }
            --count_;  // Destroyed while it waited: take the next one.
        }
        inUse_.push_back(element);
        OnObjectTaken(element);
        return element;
    }

    void Release(const T& element) override {
        const auto found = std::find(inUse_.begin(), inUse_.end(), element);
        if (found == inUse_.end()) {
            return;  // Not handed out by this pool, or released already.
        }
        inUse_.erase(found);
        if (IsPresent(element) && (maximumInactive_ == 0 || stack_.size() < maximumInactive_)) {
            stack_.push_back(element);
            OnObjectReturned(element);
            return;
        }
        OnObjectReturned(element);
        DestroyElement(element);
        --count_;
    }

    /// Destroys the inactive elements; those in use stay counted, and may be released later.
    void Clear() override {
        while (!stack_.empty()) {
            T element = std::move(stack_.back());
            stack_.pop_back();
            DestroyElement(element);
        }
        count_ = static_cast<int>(inUse_.size());
    }

    void Populate(uint32_t size) override {
        while (static_cast<uint32_t>(Inactive()) < size) {
            stack_.push_back(CreateElement());
            ++count_;
        }
    }

protected:
    virtual T CreateElement() = 0;
    virtual void DestroyElement(const T& element) = 0;
    virtual void OnObjectTaken(const T&) {}
    virtual void OnObjectReturned(const T&) {}
    virtual bool IsPresent(const T& element) const { return static_cast<bool>(element); }

private:
    std::vector<T> stack_;
    std::vector<T> inUse_;
    int count_ = 0;
    uint32_t maximumInactive_ = 0;
};

/// A pool with its creation, destruction and reset given as functions. Without a creator it makes
/// `std::make_shared` of the element type.
template <class E>
class ObjectPool : public BaseObjectPool<std::shared_ptr<E>> {
public:
    using Element = std::shared_ptr<E>;

    ObjectPool() = default;
    ObjectPool(std::function<Element()> creator, std::function<void(const Element&)> destructor,
               std::function<void(const Element&)> resetter = nullptr, uint32_t initialSize = 0)
        : creator_(std::move(creator)), destructor_(std::move(destructor)), resetter_(std::move(resetter)) {
        this->Populate(initialSize);
    }

protected:
    Element CreateElement() override { return creator_ ? creator_() : std::make_shared<E>(); }
    void DestroyElement(const Element& element) override {
        if (destructor_) {
            destructor_(element);
        }
    }
    void OnObjectReturned(const Element& element) override {
        if (resetter_) {
            resetter_(element);
        }
    }

private:
    std::function<Element()> creator_;
    std::function<void(const Element&)> destructor_;
    std::function<void(const Element&)> resetter_;
};

}  // namespace Vantorel
