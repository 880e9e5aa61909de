#pragma once

#include <string>

#include "engine/Clickable.h"
#include "engine/Object.h"
#include "engine/Selectable.h"
#include "engine/UIEvent.h"

namespace engine {

class Text;

// A one-line text field. A tap focuses it and opens text input (the on-screen keyboard on
// phones); typed characters are appended up to characterLimit (0 = no limit, counted in
// characters, not bytes), Backspace deletes the last one, Return or a tap elsewhere ends
// editing and tells onEndEdit. Deactivating the field ends editing without telling anyone,
// since the panel around it may be going away. The label shows the text as typed (tags are
// not interpreted) with a caret while focused; the placeholder shows while the field is
// empty and not focused.
class InputField : public Selectable, public Clickable {
  ENGINE_COMPONENT(InputField, Selectable)

 public:
  Ref<Text> textComponent;
  Ref<Text> placeholder;
  int characterLimit = 0;
  UIEvent<const std::string&> onValueChanged;
  UIEvent<const std::string&> onEndEdit;

  const std::string& text() const { return text_; }
  // Cut to the character limit; notifies onValueChanged when the text changes.
  void SetText(const std::string& text);
  void SetTextWithoutNotify(const std::string& text);

  bool isFocused() const { return focused_; }
  void ActivateInputField();
  void DeactivateInputField();

  bool IsInteractable() const override { return Selectable::IsInteractable(); }
  // Focuses the field, as a tap does.
  void Click() override;

  void Awake() override;
  void Update() override;
  void OnDisable() override;
  void Inspect(Inspector& inspector) override;

  void OnPointerClick(const PointerEventData& event) override;
  void OnDeselect() override;

 private:
  void EndEditing(bool notify);
  void Type(const std::string& typed);
  void DeleteLast();
  void ShowText();

  std::string text_;
  bool focused_ = false;
};

}  // namespace engine
