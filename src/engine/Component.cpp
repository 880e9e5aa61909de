/*
 * Links a component to the running engine. Teardown, the enabled switch and timed sequences are
 * all handed to Engine::Current(), which does the work; the code here only checks that the call
 * makes sense first.
 */
#include "engine/Component.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Inspector.h"
#include "engine/Log.h"

namespace engine {

Component::~Component() {
  if (!Engine::HasCurrent()) return;
  Engine& engine = Engine::Current();
  engine.ForgetComponent(*this);
  engine.coroutines().StopAll(this);
}

Transform& Component::transform() const { return gameObject_->transform(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Before the component is attached to an object only the flag is kept.
  if (gameObject_) Engine::Current().RefreshComponent(*this);
}

CoroutineId Component::StartCoroutine(Routine routine) {
  // Asks for an active object, not for enabled_, so a disabled component may still start a
  // sequence.
  if (!gameObject_ || !gameObject_->activeInHierarchy() || IsDestroyPending()) {
    Log::Errorf("Timed sequence not started: {} is inactive", gameObject_ ? gameObject_->name() : std::string("?"));
    return 0;
  }
  return Engine::Current().coroutines().Start(this, std::move(routine));
}

void Component::StopCoroutine(CoroutineId id) {
  if (id != 0) Engine::Current().coroutines().Stop(id);
}

void Component::StopAllCoroutines() { Engine::Current().coroutines().StopAll(this); }

bool Component::ReceiveMessage(std::string_view, const std::string&) { return false; }

void Component::Inspect(Inspector& inspector) {
  inspector.Field("enabled", enabled_);
  inspector.Field("isActiveAndEnabled", running_);
}

}  // namespace engine
