/*
 * Edits an object's fields between Begin and End, either drawing an ImGui row for each or, when
 * not drawing, only collecting their descriptions. Enter and Leave keep a stack of levels that
 * supplies paths and passes read-only down, and Offer turns a key and its hint into the record the
 * Draw methods take. Values are changed in place, except that a choice returns an index, and what
 * happened is noted in one record that End hands over. Which number box is active or refused is
 * kept from frame to frame, since typing spans many; Forget clears it.
 */
#include "engine/ui/field_inspector.h"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "engine/ui/debug_gui.h"

namespace engine {

namespace {

const ImVec4 kRefusedColor(1.0f, 0.43f, 0.35f, 1.0f);
constexpr const char* kComponentNames[] = {"x", "y", "z"};

// "%.2f s": digits enough for the step, the unit after the number ('%' written as "%%").
std::string NumberFormat(const InspectorField& f, bool integer, bool withUnit) {
  // A step of 0.05 gives 2 digits and 0.001 gives 3. The 1e-9 keeps a logarithm that lands a hair
  // above a whole number from adding a digit.
  int digits = 2;
  if (integer) {
    digits = 0;
  } else if (f.step > 0 && f.step < 1) {
    digits = std::clamp(static_cast<int>(std::ceil(-std::log10(f.step) - 1e-9)), 2, 6);
  }
  std::string format = "%." + std::to_string(digits) + "f";
  if (withUnit && !f.unit.empty()) {
    format += f.kind == InspectorField::Kind::Angles ? "" : " ";
    for (char c : f.unit) format += c == '%' ? std::string("%%") : std::string(1, c);
  }
  return format;
}

}  // namespace

// Asks the show callback by key path, not by label; without a callback every field can be edited.
FieldInspector::Show FieldInspector::Showing(const char* key) const {
  if (!show) return Show::Edit;
  return show(levels_.back().keyPath + key);
}

// Resets the levels and the edits. The ID pushed when drawing is popped by End, so the two must be
// paired.
void FieldInspector::Begin(const std::string& root, bool drawing) {
  levels_.assign(1, Level{root, "", false});
  drawing_ = drawing;
  described_.clear();
  edits_ = {};
  if (!drawing_) return;
  ImGui::PushID(root.c_str());
  columnX_ = ImGui::GetCursorPosX() + ImGui::GetContentRegionAvail().x * 0.36f;
}

InspectorEdits FieldInspector::End() {
  if (drawing_) ImGui::PopID();
  drawing_ = false;
  return std::move(edits_);
}

void FieldInspector::Forget() {
  activeId_ = 0;
  refusedId_ = 0;
  refusal_.clear();
}

// An empty range text also leaves min and max out of the record. Read-only holds if either the
// field or its level asks for it.
InspectorField FieldInspector::Offer(Kind kind, const char* key, const FieldHint& hint, bool readOnly,
                                     std::string range) {
  InspectorField f;
  f.kind = kind;
  f.label = hint.label.empty() ? std::string(key) : std::string(hint.label);
  f.unit = hint.unit.empty() && kind == Kind::Angles ? std::string("\xC2\xB0") : std::string(hint.unit);  // degrees
  f.range = std::move(range);
  if (!f.range.empty()) {
    f.min = hint.min;
    f.max = hint.max;
  }
  f.step = hint.step;
  f.readOnly = readOnly || levels_.back().readOnly;
  f.path = levels_.back().path + "/" + f.label;
  f.keyPath = levels_.back().keyPath + key;
  if (!drawing_) described_.push_back(f);
  return f;
}

// Inside "body", the key "mass" gets the key path "body.mass", while the display path joins labels
// with slashes. The outer reference must not be used after the push, which may move the levels in
// memory.
void FieldInspector::Enter(const char* key, const FieldHint& hint, bool readOnly) {
  const Level& outer = levels_.back();
  const std::string label = hint.label.empty() ? std::string(key) : std::string(hint.label);
  levels_.push_back(Level{outer.path + "/" + label, outer.keyPath + key + ".", readOnly || outer.readOnly});
  if (!drawing_) return;
  ImGui::PushID(key);
  ImGui::Spacing();
  ImGui::TextDisabled("%s", label.c_str());
  ImGui::Indent();
}

void FieldInspector::Leave() {
  levels_.pop_back();
  if (!drawing_) return;
  ImGui::Unindent();
  ImGui::PopID();
}

void FieldInspector::Label(const InspectorField& f) {
  ImGui::AlignTextToFramePadding();
  if (f.readOnly)
    ImGui::TextDisabled("%s", f.label.c_str());
  else
    ImGui::TextUnformatted(f.label.c_str());
  ImGui::SameLine(columnX_);
}

void FieldInspector::Below(const std::string& text, bool refused) {
  ImGui::SetCursorPosX(columnX_);
  if (refused) {
    ImGui::PushStyleColor(ImGuiCol_Text, kRefusedColor);
    ImGui::PushTextWrapPos(0);
    ImGui::TextUnformatted(text.c_str());
    ImGui::PopTextWrapPos();
    ImGui::PopStyleColor();
  } else {
    ImGui::TextDisabled("%s", text.c_str());
  }
}

void FieldInspector::DrawTick(const InspectorField& f, bool& value) {
  ImGui::PushID(f.label.c_str());
  Label(f);
  if (f.readOnly) ImGui::BeginDisabled();
  if (ImGui::Checkbox("##v", &value)) edits_.chosen = true;
  if (f.readOnly) ImGui::EndDisabled();
  DebugGui::TrackItem(f.path);
  ImGui::PopID();
}

// Returns true when a value was changed, whether by typing, by a step button or by putting an old
// value back. The refuse callback gets the component index and the candidate, and returns an empty
// string to accept it.
bool FieldInspector::DrawNumbers(const InspectorField& f, double* values, int count, bool integer,
                                 const Refusal& refuse, const FieldHint& hint) {
  ImGui::PushID(f.label.c_str());
  Label(f);
  const ImGuiStyle& style = ImGui::GetStyle();
  const bool steps = count == 1 && f.step > 0 && !f.readOnly;
  const float button = ImGui::GetFrameHeight();
  float width = ImGui::GetContentRegionAvail().x;
  if (steps) width -= 2 * (button + style.ItemInnerSpacing.x);
  // What is left after the step buttons is shared out less the gaps: 300 wide, three boxes and
  // gaps of 4 give (300 - 8) / 3, about 97 each.
  width = (width - style.ItemInnerSpacing.x * static_cast<float>(count - 1)) / static_cast<float>(count);
  const bool unitInside = count == 1 || f.kind == Kind::Angles;
  const std::string format = NumberFormat(f, integer, unitInside);
  ImGuiInputTextFlags flags = ImGuiInputTextFlags_AutoSelectAll;
  if (f.readOnly) flags |= ImGuiInputTextFlags_ReadOnly;
  bool changed = false;
  bool refusedHere = false;
  for (int i = 0; i < count; ++i) {
    if (i > 0) ImGui::SameLine(0, style.ItemInnerSpacing.x);
    ImGui::PushID(i);
    const std::string path = count == 1 ? f.path : f.path + "/" + kComponentNames[i];
    // Taken under the same pushed index and label as the box below, so it is that box's own ID.
    const ImGuiID id = ImGui::GetID("##n");
    double typed = values[i];
    ImGui::SetNextItemWidth(std::max(1.0f, width));
    const bool edited = ImGui::InputDouble("##n", &typed, 0, 0, format.c_str(), flags);
    DebugGui::TrackItem(path);
    if (ImGui::IsItemActivated()) {
      activeId_ = id;
      // The box edits a copy, so this is still the value from before the typing began.
      before_ = values[i];
      edits_.taken = true;
    }
    if (edited) {
      // Rounded first, so that the check judges the number that would be stored.
      if (integer) typed = std::round(typed);
      const std::string why = refuse(i, typed);
      if (why.empty()) {
        values[i] = typed;
        changed = edits_.typed = true;
        if (refusedId_ == id) refusedId_ = 0;
      } else if (refusedId_ != id || refusedValue_ != typed) {
        // ImGui hands the text back every frame it differs from the value: told once.
        refusedId_ = id;
        refusedValue_ = typed;
        refusal_ = f.label + (count == 1 ? "" : std::string(" ") + kComponentNames[i]) + ": " + why + "; not taken";
        edits_.refused = refusal_;
        edits_.refusedPath = path;
      }
    }
    // Suppose values above 100 are refused and 250 is typed over 50: 2 and 25 are taken on the
    // way, then 250 is refused and 25 stays. Letting go then restores 50, so no half-typed number
    // is left behind.
    if (ImGui::IsItemDeactivated()) {
      edits_.letGo = true;
      // Let go while refused: the whole typing is refused.
      if (refusedId_ == id && activeId_ == id && values[i] != before_) {
        values[i] = before_;
        changed = edits_.typed = true;
      }
      if (refusedId_ == id) refusedId_ = 0;
      if (activeId_ == id) activeId_ = 0;
    }
    // Read after the release above has cleared the ID, so the message goes away once the box is
    // let go.
    refusedHere = refusedHere || refusedId_ == id;
    ImGui::PopID();
  }
  if (steps) {
    for (const char* sign : {"-", "+"}) {
      ImGui::SameLine(0, style.ItemInnerSpacing.x);
      const bool pressed = ImGui::Button(sign, ImVec2(button, button));
      DebugGui::TrackItem(f.path + "/" + sign);
      if (!pressed) continue;
      // Clamped to the hint's limits before the check: 9.5 with a step of 1 and a maximum of 10
      // becomes 10. At the limit nothing changes, so no edit is reported.
      double next = values[0] + (sign[0] == '-' ? -f.step : f.step);
      if (hint.min) next = std::max(next, *hint.min);
      if (hint.max) next = std::min(next, *hint.max);
      if (integer) next = std::round(next);
      if (next != values[0] && refuse(0, next).empty()) {
        values[0] = next;
        changed = edits_.chosen = true;
      }
    }
  }
  if (refusedHere)
    Below(refusal_, true);
  else if (!f.range.empty())
    Below(f.range, false);
  ImGui::PopID();
  return changed;
}

// The quaternion is rebuilt only after an edit, so merely showing a rotation does not pass it
// through Euler angles and back.
void FieldInspector::DrawAngles(const InspectorField& f, Quaternion& value) {
  const Vector3 euler = value.EulerAngles();
  double v[3] = {euler.x, euler.y, euler.z};
  const auto any = [](int, double) { return std::string(); };
  if (DrawNumbers(f, v, 3, false, any, FieldHint{}))
    value = Quaternion::Euler(static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2]));
}

void FieldInspector::DrawText(const InspectorField& f, std::string& value) {
  ImGui::PushID(f.label.c_str());
  Label(f);
  // Zero-filled, with the copy stopping one byte short, so the text is terminated whatever its
  // length.
  std::array<char, 256> buffer{};
  std::strncpy(buffer.data(), value.c_str(), buffer.size() - 1);
  ImGui::SetNextItemWidth(-FLT_MIN);
  const bool edited = ImGui::InputText("##t", buffer.data(), buffer.size(),
                                       f.readOnly ? ImGuiInputTextFlags_ReadOnly : ImGuiInputTextFlags_None);
  DebugGui::TrackItem(f.path);
  if (ImGui::IsItemActivated()) edits_.taken = true;
  if (edited) {
    value = buffer.data();
    edits_.typed = true;
  }
  if (ImGui::IsItemDeactivated()) edits_.letGo = true;
  ImGui::PopID();
}

// Returns the index of a newly picked name, or -1 when nothing was picked or the current one was
// picked again; the caller stores the result. A negative current means the value has no name, and
// the number text is shown instead.
int FieldInspector::DrawChoice(const InspectorField& f, const std::vector<std::string>& names, int current,
                               const std::string& number) {
  ImGui::PushID(f.label.c_str());
  Label(f);
  int chosen = -1;
  ImGui::SetNextItemWidth(-FLT_MIN);
  if (f.readOnly) ImGui::BeginDisabled();
  const std::string preview = current >= 0 ? names[static_cast<size_t>(current)] : number;
  const bool open = ImGui::BeginCombo("##c", preview.c_str());
  DebugGui::TrackItem(f.path);
  if (open) {
    for (size_t i = 0; i < names.size(); ++i) {
      if (ImGui::Selectable(names[i].c_str(), static_cast<int>(i) == current) && static_cast<int>(i) != current)
        chosen = static_cast<int>(i);
      DebugGui::TrackItem(f.path + "/" + names[i]);
    }
    ImGui::EndCombo();
  }
  if (f.readOnly) ImGui::EndDisabled();
  if (chosen >= 0) edits_.chosen = true;
  ImGui::PopID();
  return chosen;
}

void FieldInspector::DrawNote(const InspectorField& f, const std::string& note) {
  Label(f);
  ImGui::TextDisabled("%s", note.c_str());
}

}  // namespace engine
