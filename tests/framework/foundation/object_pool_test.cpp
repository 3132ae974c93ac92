// The pool's bookkeeping: reuse, the reserve limit, populating, clearing, and elements that died meanwhile.

#include "framework/foundation/object_pool.hpp"

#include <gtest/gtest.h>

namespace Vantorel {
namespace {

struct Bullet {
    bool fired = false;
    bool alive = true;
};

/// Counts what it made and destroyed; an element whose `alive` is false counts as gone.
class BulletPool : public BaseObjectPool<std::shared_ptr<Bullet>> {
public:
    int made = 0;
    int destroyed = 0;
    int returned = 0;

protected:
    std::shared_ptr<Bullet> CreateElement() override {
        ++made;
        return std::make_shared<Bullet>();
    }
    void DestroyElement(const std::shared_ptr<Bullet>&) override { ++destroyed; }
    void OnObjectReturned(const std::shared_ptr<Bullet>&) override { ++returned; }
    bool IsPresent(const std::shared_ptr<Bullet>& element) const override { return element && element->alive; }
};

TEST(ObjectPool, KeepsAtMostItsReserveAndSkipsDeadElements) {
    BulletPool pool;
    pool.SetMaximumInactiveElements(2);
    auto a = pool.Get();
    auto b = pool.Get();
    auto c = pool.Get();
    EXPECT_EQ(pool.Count(), 3);
    pool.Release(a);
    pool.Release(b);
    pool.Release(c);  // The reserve is full: destroyed after being returned.
    EXPECT_EQ(pool.returned, 3);
    EXPECT_EQ(pool.destroyed, 1);
    EXPECT_EQ(pool.Count(), 2);
    pool.Release(c);  // Twice: nothing.
    EXPECT_EQ(pool.Count(), 2);

    EXPECT_EQ(pool.Get(), b);  // The last returned comes first.
    a->alive = false;          // Destroyed from outside while it waited.
    auto fresh = pool.Get();
    EXPECT_NE(fresh, a);
    EXPECT_EQ(pool.Count(), 2);
    EXPECT_EQ(pool.Active(), 2);
}

TEST(ObjectPool, PopulateAndClear) {
    BulletPool pool;
    pool.Populate(2);
    pool.Populate(5);
    EXPECT_EQ(pool.made, 5);  // Exactly three more.
    auto held = pool.Get();
    pool.Clear();
    EXPECT_EQ(pool.destroyed, 4);
    EXPECT_EQ(pool.Count(), 1);  // The one in use stays counted and can come back.
    pool.Release(held);
    EXPECT_EQ(pool.Inactive(), 1);

    ObjectPool<Bullet> plain(nullptr, nullptr, [](const std::shared_ptr<Bullet>& bullet) { bullet->fired = false; });
    auto bullet = plain.Get();  // No creator: made with its default constructor.
    bullet->fired = true;
    plain.Release(bullet);
    EXPECT_FALSE(plain.Get()->fired);
}

}  // namespace
}  // namespace Vantorel
