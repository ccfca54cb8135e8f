// Handlers of plain receivers are bound through an owner the bus checks before each call.
#include "src/core/message/MorvaPipe.h"

#include <gtest/gtest.h>

#include <memory>

using namespace MorvaMessage;

namespace {

struct OwnerPayload {
    int value;
};

struct PlainListener {
    HandlerOwner owner;
    int* calls;
    std::unique_ptr<PlainListener>* other = nullptr; // freed by this listener when it is called
    void On(OwnerPayload) {
        ++*calls;
        if (other) other->reset();
    }
};

} // namespace

TEST(MessageBusOwner, AHandlerWhoseOwnerIsGoneIsSkippedAndDropped) {
    int calls = 0;
    std::unique_ptr<PlainListener> a(new PlainListener{{}, &calls});
    std::unique_ptr<PlainListener> b(new PlainListener{{}, &calls});
    a->other = &b;
    b->other = &a;
    auto ha = MorvaPipe::Subscriber<OwnerPayload>(a.get(), &PlainListener::On, a->owner);
    auto hb = MorvaPipe::Subscriber<OwnerPayload>(b.get(), &PlainListener::On, b->owner);
    auto broker = std::dynamic_pointer_cast<Broker<OwnerPayload>>(MorvaPipe::Publisher<OwnerPayload>());
    ASSERT_EQ(broker->SubscriberCount(), 2);

    // The first one called frees the other, which is then skipped in the same publish.
    EXPECT_TRUE(MorvaPipe::Publish(OwnerPayload{1}));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(broker->SubscriberCount(), 1);

    // A listener freed without unsubscribing is no longer called, and the publish says so.
    a.reset();
    b.reset();
    EXPECT_FALSE(MorvaPipe::Publish(OwnerPayload{2}));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(broker->SubscriberCount(), 0);
    ha->Dispose();
    hb->Dispose();
}
