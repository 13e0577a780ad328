#pragma once
#include "export/IFlippable.h"

namespace velmora {

// An invisible flag for the scripts: shows nothing and raises no message.
class StateBoolean : public IFlippable {
  public:
    explicit StateBoolean(bool value = false) : _value(value) {}

    bool enabled() const override { return _value; }
    void setEnabled(bool value) override { _value = value; }

  private:
    bool _value;
};

} // namespace velmora
