/*
 * Runs the editing of a one-line text field from focus to the end of editing. While focused, each
 * Update takes the frame's typed text and keys, and edits go through SetText, which applies the
 * limit, refreshes the label and notifies on a real change. The different ways of ending meet in
 * EndEditing, which releases the focus and stops SDL text input.
 */
#include "engine/InputField.h"

#include <SDL.h>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Inspector.h"
#include "engine/Text.h"
#include "engine/UIEventSystem.h"

namespace engine {
namespace {

constexpr const char* kCaret = "|";

// In UTF-8 each byte of a character after its first has the top bits 10.
bool IsContinuationByte(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// The first `limit` characters of text (UTF-8), never splitting one.
std::string FirstCharacters(const std::string& text, std::size_t limit) {
  std::size_t characters = 0;
  for (std::size_t index = 0; index < text.size(); ++index) {
    if (IsContinuationByte(text[index])) continue;
    // Stops at the first byte of the character past the limit: "aéb" with limit 2 is cut at byte
    // 3, after the two bytes of "é".
    if (characters == limit) return text.substr(0, index);
    ++characters;
  }
  return text;
}

}  // namespace

void InputField::Awake() {
  Selectable::Awake();
  ShowText();
}

void InputField::SetText(const std::string& text) {
  std::string previous = text_;
  SetTextWithoutNotify(text);
  // Compared after the cut, so typing into a full field notifies nobody.
  if (text_ != previous) onValueChanged.Invoke(text_);
}

void InputField::SetTextWithoutNotify(const std::string& text) {
  text_ = characterLimit > 0 ? FirstCharacters(text, static_cast<std::size_t>(characterLimit)) : text;
  ShowText();
}

void InputField::ActivateInputField() {
  if (focused_ || !IsInteractable()) return;
  focused_ = true;
  UIEventSystem::Get().SetFocused(this);
  // Started after the focus moves: if that ends another field's editing, its SDL_StopTextInput has
  // already run.
  SDL_StartTextInput();
  ShowText();
}

void InputField::DeactivateInputField() { EndEditing(true); }

void InputField::EndEditing(bool notify) {
  if (!focused_) return;
  // Cleared before the event system is told, so a nested call through OnDeselect returns at the
  // check above.
  focused_ = false;
  UIEventSystem* events = UIEventSystem::Find();
  // Leaves the focus alone if it already belongs to something else.
  if (events && events->focused() == this) events->SetFocused(nullptr);
  SDL_StopTextInput();
  ShowText();
  // Comes last, so listeners find the field unfocused and its label without the caret.
  if (notify) onEndEdit.Invoke(text_);
}

void InputField::Click() { ActivateInputField(); }

void InputField::OnPointerClick(const PointerEventData&) { ActivateInputField(); }

void InputField::OnDeselect() { DeactivateInputField(); }

void InputField::OnDisable() {
  Selectable::OnDisable();
  // Hidden or unloaded: the panel around it may be going away, so nobody is told.
  EndEditing(false);
}

void InputField::Update() {
  if (!focused_) return;
  // A field that stops being interactable while focused ends editing and still notifies.
  if (!IsInteractable()) {
    DeactivateInputField();
    return;
  }
  // Text is handled before Return, so characters typed in the same frame are part of what
  // onEndEdit receives.
  if (!Input::typedText().empty()) Type(Input::typedText());
  if (Input::GetKeyDown(Key::Backspace)) DeleteLast();
  if (Input::GetKeyDown(Key::Return)) DeactivateInputField();
}

void InputField::Type(const std::string& typed) {
  std::string added;
  for (char byte : typed) {
    // A one-line field: line breaks and other control characters are dropped.
    if (static_cast<unsigned char>(byte) >= 0x20 && byte != 0x7F) added += byte;
  }
  std::string combined = text_ + added;
  if (characterLimit > 0) combined = FirstCharacters(combined, static_cast<std::size_t>(characterLimit));
  SetText(combined);
}

void InputField::DeleteLast() {
  if (text_.empty()) return;
  // Steps back over continuation bytes to the character's first byte: for "aé" the cut goes from 2
  // to 1 and leaves "a".
  std::size_t cut = text_.size() - 1;
  while (cut > 0 && IsContinuationByte(text_[cut])) --cut;
  SetText(text_.substr(0, cut));
}

void InputField::ShowText() {
  if (Text* label = textComponent.get()) {
    label->richText = false;
    // The caret is added only to the label, never to the stored text.
    label->text = focused_ ? text_ + kCaret : text_;
  }
  if (Text* hint = placeholder.get()) hint->SetEnabled(text_.empty() && !focused_);
}

void InputField::Inspect(Inspector& inspector) {
  Selectable::Inspect(inspector);
  inspector.Field("text", text_);
  inspector.Field("characterLimit", characterLimit);
  inspector.Field("isFocused", focused_);
  inspector.Operation("Click", [this] { Click(); });
}

}  // namespace engine
