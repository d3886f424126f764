// Walking a sample's flat transcript as a tree of spans, one level at a time.
//
// A "span_begin" event opens a span and a later "span_end" event whose base span_id equals the
// begin's id closes it. A walk yields, level by level, a span node (the span's name and a walk
// over the events inside it) or a node for a single event. Nested spans are grouped when the
// caller walks a span node's own walk. Everything is borrowed: the events must outlive the walk
// and every node it yields; nothing is copied.
//
// The walk is written once for any event type E that answers two questions, found by
// argument-dependent lookup:
//   std::optional<SpanOpen> span_open(const E&);          // a span begin: its id and name
//   std::optional<std::string_view> span_close(const E&); // a span end: its span_id, if any
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "inspect/event/event.hpp"

namespace vesk::inspect::event {

// What a span begin tells the walk.
struct SpanOpen {
  std::string_view id;
  std::string_view name;
};

template <class E>
class BasicNodeIter;

// One step of a walk.
template <class E>
struct BasicNode {
  // A span: its name (borrowed from its begin event) and a walk over the events inside it.
  struct Span {
    std::string_view name;
    BasicNodeIter<E> events;
  };
  // One event of any kind but a span begin.
  struct Event {
    const E* event;
  };
  std::variant<Span, Event> value;

  // The span, or null for an event node; the non-const form lets the caller walk it in place.
  const Span* span() const { return std::get_if<Span>(&value); }
  Span* span() { return std::get_if<Span>(&value); }
  // The event, or null for a span node.
  const E* event() const {
    auto* e = std::get_if<Event>(&value);
    return e ? e->event : nullptr;
  }
};

template <class E>
class BasicNodeIter {
 public:
  // Over a borrowed sequence of events.
  struct Slice {
    std::span<const E> events;
    std::size_t pos = 0;
  };
  // Over an owned list of references to events (the events of a span within such a list).
  struct List {
    std::vector<const E*> events;
    std::size_t pos = 0;
  };

  BasicNodeIter() : form_(Slice{}) {}
  explicit BasicNodeIter(std::span<const E> events) : form_(Slice{events, 0}) {}
  explicit BasicNodeIter(std::vector<const E*> events) : form_(List{std::move(events), 0}) {}

  // The next node, or none at the end (and at every call after it). A span's walk is a part of
  // this one's events (nothing is copied) when this one walks a borrowed sequence.
  std::optional<BasicNode<E>> next() {
    const E* e = take();
    if (!e) return std::nullopt;
    auto open = span_open(*e);
    if (!open) return BasicNode<E>{typename BasicNode<E>::Event{e}};
    if (auto* s = std::get_if<Slice>(&form_)) {
      const std::size_t first = s->pos;
      std::size_t end = first;
      while (end < s->events.size()) {
        if (auto close = span_close(s->events[end]); close && *close == open->id) break;
        ++end;
      }
      s->pos = end < s->events.size() ? end + 1 : end;  // the span's end is consumed
      return BasicNode<E>{typename BasicNode<E>::Span{open->name, BasicNodeIter(s->events.subspan(first, end - first))}};
    }
    std::vector<const E*> inside;
    while (const E* f = take()) {
      if (auto close = span_close(*f); close && *close == open->id) break;
      inside.push_back(f);
    }
    return BasicNode<E>{typename BasicNode<E>::Span{open->name, BasicNodeIter(std::move(inside))}};
  }

  // The next event at this level as it stands, without grouping: span begins and ends are
  // events like any other. Null at the end.
  const E* next_event() { return take(); }

  // The events not yet walked at this level.
  std::size_t remaining() const {
    return std::visit([](const auto& f) { return f.events.size() - f.pos; }, form_);
  }

  const std::variant<Slice, List>& form() const { return form_; }

 private:
  const E* take() {
    if (auto* s = std::get_if<Slice>(&form_)) return s->pos < s->events.size() ? &s->events[s->pos++] : nullptr;
    auto& l = std::get<List>(form_);
    return l.pos < l.events.size() ? l.events[l.pos++] : nullptr;
  }

  std::variant<Slice, List> form_;
};

// A span begin among transcript events: its id and name.
inline std::optional<SpanOpen> span_open(const Event& e) {
  const auto* begin = std::get_if<SpanBeginEvent>(&e);
  if (!begin) return std::nullopt;
  return SpanOpen{begin->id, begin->name};
}
// A span end among transcript events: its base span_id, when it has one.
inline std::optional<std::string_view> span_close(const Event& e) {
  const auto* end = std::get_if<SpanEndEvent>(&e);
  if (!end || !end->base.span_id) return std::nullopt;
  return std::string_view(*end->base.span_id);
}

// The walk over a sample's events, and what it yields.
using NodeIter = BasicNodeIter<Event>;
using Node = BasicNode<Event>;

}  // namespace vesk::inspect::event
