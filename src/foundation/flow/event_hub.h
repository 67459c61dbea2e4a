#pragma once
// The pieces every battle hub repeats. A hub lists its events once as an X-macro of
// (name, argument types...); these macros turn that list into the read side's subscribe and
// unsubscribe declarations, the hub's definitions over CallbackLists, and the lists themselves.
// SubscribeOn<Name> returns the token for the matching UnsubscribeOn<Name>; On<Name>Count tells
// how many listeners are left (tests check that teardown unsubscribed).
//
//   #define MY_EVENTS(X) X(Started) X(Moved, float)
//   class IReadOnlyMyEvents { public: virtual ~IReadOnlyMyEvents() = default; QM_HUB_DECLARE_SUBSCRIPTIONS(MY_EVENTS)
//   }; class MyEvents : public IReadOnlyMyEvents { public: QM_HUB_DEFINE_SUBSCRIPTIONS(MY_EVENTS) ...
//    private: QM_HUB_DEFINE_LISTS(MY_EVENTS) };   // raise with on_Moved_.Raise(1.0f)

#include <functional>

#include "foundation/flow/callback_list.h"

#define QM_HUB_DECLARE_SUBSCRIBE_(name, ...)                                    \
  virtual int SubscribeOn##name(std::function<void(__VA_ARGS__)> callback) = 0; \
  virtual void UnsubscribeOn##name(int token) = 0;
#define QM_HUB_DECLARE_SUBSCRIPTIONS(events) events(QM_HUB_DECLARE_SUBSCRIBE_)

#define QM_HUB_DEFINE_SUBSCRIBE_(name, ...)                                         \
  int SubscribeOn##name(std::function<void(__VA_ARGS__)> callback) override {       \
    return on_##name##_.Subscribe(std::move(callback));                             \
  }                                                                                 \
  void UnsubscribeOn##name(int token) override { on_##name##_.Unsubscribe(token); } \
  std::size_t On##name##Count() const { return on_##name##_.Count(); }
#define QM_HUB_DEFINE_SUBSCRIPTIONS(events) events(QM_HUB_DEFINE_SUBSCRIBE_)

#define QM_HUB_DEFINE_LIST_(name, ...) ::quillmoor::foundation::CallbackList<__VA_ARGS__> on_##name##_;
#define QM_HUB_DEFINE_LISTS(events) events(QM_HUB_DEFINE_LIST_)
