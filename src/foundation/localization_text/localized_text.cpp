/*
 * Keeps a text renderer in step with a localization key. Start subscribes to language changes and
 * shows the first text, Refresh does each update, and OnDestroy ends the subscription.
 */
#include "foundation/localization_text/localized_text.h"

#include "engine/core/log.h"
#include "engine/render/text_renderer.h"
#include "foundation/localization/i_localization_service.h"
#include "foundation/services/cached_services.h"

namespace quillmoor::foundation {

void LocalizedText::Describe(engine::ComponentType<LocalizedText>& type) {
  type.Field("key", &LocalizedText::key_).Operation("Refresh", &LocalizedText::Refresh);
}

void LocalizedText::SetKey(std::string key) {
  key_ = std::move(key);
  // Before Start the key is only stored; Start then shows it.
  if (started_) Refresh();
}

void LocalizedText::Refresh() {
  auto localization = CachedServices::Localization();
  auto text = GetComponent<engine::TextRenderer>();
  // An empty key leaves the text as it is, without a warning.
  if (!localization || !text || key_.empty()) return;
  try {
    text->SetText(localization->GetTextForKey(key_));
  } catch (const LocalizationException& error) {
    engine::LogWarning(std::string("LocalizedText ") + GetGameObject().GetName() + ": " + error.what());
  }
}

void LocalizedText::Start() {
  started_ = true;
  if (auto localization = CachedServices::Localization()) {
    // The handler holds a weak reference, so the subscription does not keep the component alive
    // and does nothing once it is gone.
    std::weak_ptr<engine::Object> self = weak_from_this();
    language_token_ = localization->AddOnLanguageChanged([self] {
      if (auto text = std::static_pointer_cast<LocalizedText>(self.lock())) text->Refresh();
    });
  }
  Refresh();
}

void LocalizedText::OnDestroy() {
  // Zero means no subscription was made, as when Start found no service.
  if (language_token_ == 0) return;
  if (auto localization = CachedServices::Localization()) localization->RemoveOnLanguageChanged(language_token_);
  language_token_ = 0;
}

}  // namespace quillmoor::foundation
