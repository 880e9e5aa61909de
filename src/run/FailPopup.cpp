#include "run/FailPopup.h"

#include "engine/GameObject.h"
#include "engine/Inspector.h"
#include "engine/Log.h"

void FailPopup::Show() {
  gameObject()->SetActive(true);
  engine::Log::Debug("Fail popup shown; continuing and leaving the run are not offered yet");
}

void FailPopup::Hide() { gameObject()->SetActive(false); }

bool FailPopup::IsShowing() const { return gameObject()->activeInHierarchy(); }

void FailPopup::Inspect(engine::Inspector& inspector) {
  engine::Component::Inspect(inspector);
  inspector.Field("showing", IsShowing());
  inspector.Operation("Show", [this] { Show(); });
  inspector.Operation("Hide", [this] { Hide(); });
}
