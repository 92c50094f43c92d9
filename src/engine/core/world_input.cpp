// The current World's input, read through the Input statics.
#include "engine/core/input.h"
#include "engine/core/world.h"

namespace engine {

// Forwards each static input query to the InputState of the current world, so callers need no
// World pointer. World::Get aborts when no world is current, so one must be made current before
// the first query. Within a frame the state is renewed and the PollInput phase run before Start,
// FixedUpdate and Update, which therefore read input already polled for that frame.
bool Input::GetButtonDown(std::string_view b) { return World::Get().input().GetButtonDown(b); }
bool Input::GetButton(std::string_view b) { return World::Get().input().GetButton(b); }
bool Input::GetButtonUp(std::string_view b) { return World::Get().input().GetButtonUp(b); }
float Input::GetAxis(std::string_view a) { return World::Get().input().GetAxis(a); }
bool Input::GetKeyDown(KeyCode k) { return World::Get().input().GetKeyDown(k); }
bool Input::GetKey(KeyCode k) { return World::Get().input().GetKey(k); }
bool Input::GetKeyUp(KeyCode k) { return World::Get().input().GetKeyUp(k); }
Vector2 Input::mousePosition() { return World::Get().input().mousePosition(); }
bool Input::GetMouseButtonDown(int b) { return World::Get().input().GetMouseButtonDown(b); }
bool Input::GetMouseButton(int b) { return World::Get().input().GetMouseButton(b); }
bool Input::GetMouseButtonUp(int b) { return World::Get().input().GetMouseButtonUp(b); }
int Input::touchCount() { return World::Get().input().touchCount(); }
Touch Input::GetTouch(int i) { return World::Get().input().GetTouch(i); }

}  // namespace engine
