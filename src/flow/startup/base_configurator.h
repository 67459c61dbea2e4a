#pragma once
// The small base of the settings configurators of the A/B test, analytics and advertising
// modules: builds its settings object once.

#include <memory>

#include "flow/startup/flow_exceptions.h"

namespace quillmoor::flow {

template <class TConfig>
class BaseConfigurator {
 public:
  virtual ~BaseConfigurator() = default;

  bool IsConfigured() const noexcept { return is_configured_; }

  void Configure() {
    if (is_configured_) throw ConfiguratorException("Configurator has already configured");
    config_ = GetConfig();
    is_configured_ = true;
  }

  const std::shared_ptr<TConfig>& Config() const {
    if (!is_configured_) throw ConfiguratorException("Configurator not configured");
    return config_;
  }

 protected:
  virtual std::shared_ptr<TConfig> GetConfig() { return std::make_shared<TConfig>(); }

 private:
  std::shared_ptr<TConfig> config_;
  bool is_configured_ = false;
};

}  // namespace quillmoor::flow
