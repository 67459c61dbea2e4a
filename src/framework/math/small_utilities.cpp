/*
 * Implements independent helpers: reading a grid vector from text, picking random values while
 * skipping recent ones, capturing a stack trace in an exception, and fitting a collider to a
 * rectangle. The picker rebuilds its candidates from a short history on each call. The exception
 * stores its frames when built and joins them on first request, and the collider is refitted when
 * the rectangle's size changes.
 */
#include "framework/math/small_utilities.h"

#include <execinfo.h>

#include <sstream>

#include "engine/core/random.h"
#include "engine/scene/game_object.h"
#include "framework/extensions/string_extension.h"

namespace quillmoor::framework {

Vector2i Vector2i::Parse(std::string_view text) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  // A trailing space leaves start equal to the size, where substr is still valid and yields an
  // empty part that is dropped.
  while (start <= text.size()) {
    const std::size_t at = text.find(' ', start);
    const std::string_view part = text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start);
    if (!part.empty()) parts.push_back(part);
    if (at == std::string_view::npos) break;
    start = at + 1;
  }
  if (parts.size() != 2) return {};
  return {StringExtension::ParseInt(parts[0], 0), StringExtension::ParseInt(parts[1], 0)};
}

// Caps the history at count - 1 so one value is always left to pick: a count of 5 with a stackSize
// of 9 keeps 4.
StackRandomizer::StackRandomizer(int startValue, int count, int stackSize_)
    : stackSize(stackSize_ < count ? stackSize_ : count - 1) {
  for (int i = 0; i < count; ++i) objects.push_back(startValue + i);
}

int StackRandomizer::GetRandomIndex() {
  copyArray.clear();
  for (int value : objects)
    if (std::find(stack.begin(), stack.end(), value) == stack.end()) copyArray.push_back(value);
  if (copyArray.empty()) throw std::logic_error("StackRandomizer has no value to pick");
  const int picked = copyArray[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(copyArray.size())))];
  stack.push_back(picked);
  // The new pick goes in before the oldest leaves. With size 0 it leaves at once and may repeat;
  // with 3 values and size 2, the order of the first three picks repeats from then on.
  if (static_cast<int>(stack.size()) > stackSize) stack.erase(stack.begin());
  return picked;
}

AssertionException::AssertionException(const std::string& message) : std::runtime_error(message) {
  void* addresses[64];
  const int count = backtrace(addresses, 64);
  // The strings lie inside the one block that backtrace_symbols allocates, so they are copied
  // first and the block is freed once. A null result leaves the trace empty.
  if (char** symbols = backtrace_symbols(addresses, count)) {
    // The first frame is this constructor: left out, like the frames of the error machinery.
    for (int i = 1; i < count; ++i) frames_.emplace_back(symbols[i]);
    free(symbols);
  }
}

const std::string& AssertionException::StackTrace() const {
  if (!stacktrace) {
    std::string text;
    for (const auto& frame : frames_) text += frame + "\n";
    stacktrace = std::move(text);
  }
  return *stacktrace;
}

void Box2dColliderScaler::Describe(engine::ComponentType<Box2dColliderScaler>& type) {
  type.Field("rootTransform", &Box2dColliderScaler::rootTransform)
      .Field("rootCollider", &Box2dColliderScaler::rootCollider);
}

void Box2dColliderScaler::Reset() {
  if (!rootTransform) rootTransform = GetComponent<engine::RectTransform>();
  if (!rootCollider) rootCollider = GetComponent<engine::BoxCollider2D>();
  Fit();
}

void Box2dColliderScaler::Fit() {
  if (!rootTransform || !rootCollider) return;
  const engine::Rect rect = rootTransform->GetRect();
  rootCollider->SetSize(rect.Size());
  rootCollider->SetOffset(rect.Center());
  // Lets LateUpdate skip the collider while the size is unchanged; while this is empty, the next
  // LateUpdate fits.
  fitted_size_ = rect.Size();
}

void Box2dColliderScaler::LateUpdate() {
  if (!rootTransform || !rootCollider) return;
  const engine::Vector2 size = rootTransform->GetRect().Size();
  if (!fitted_size_ || fitted_size_->x != size.x || fitted_size_->y != size.y) Fit();
}

}  // namespace quillmoor::framework
