#include "engine/platform/preferences.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/clock.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/base/utf8.h"
#include "engine/platform/background_writer.h"
#include "engine/serialization/fields.h"

namespace engine {

const char* const PlayerPrefs::kFileName = "prefs.json";

namespace {
struct Store {
  bool loaded = false;
  bool dirty = false;
  bool keepOff = false;  // the file on disk could not be read nor moved aside: never written over
  Json values = Json::object();
};

Store& TheStore() {
  static Store store;
  return store;
}

std::string PrefsPath() { return Files::Combine(Files::persistentDataPath(), PlayerPrefs::kFileName); }

std::string AsideName(const std::string& path, const char* why) {
  return path + "." + why + "-" + std::to_string(Clock::ToFileTimeUtc(Clock::UtcNow()));
}

// A file that cannot be used is kept for the player instead of being written over: moved aside
// under a name saying why, or, if even that fails, left alone and never saved over this run.
void KeepAside(Store& s, const std::string& path, const char* why, const std::string& reason) {
  const std::string aside = AsideName(path, why);
  if (Files::Move(path, aside)) {
    Debug::LogError("Preferences could not be read, starting fresh (old file kept as " + aside + "): " + reason);
    return;
  }
  s.keepOff = true;
  Debug::LogError("Preferences could not be read and could not be moved aside, so they are not saved this run: " +
                  reason);
}

Store& Loaded() {
  Store& s = TheStore();
  if (s.loaded) return s;
  s.loaded = true;
  s.values = Json::object();
  const std::string path = PrefsPath();
  // A version still on its way to the disk is the one to read.
  auto waiting = BackgroundWriter::Waiting(path);
  OutsideRead read = waiting ? OutsideRead{OutsideRead::Status::Read, std::move(*waiting), {}}
                             : Files::ReadOutside(path, Files::kSaveLimit);
  if (read.status == OutsideRead::Status::Missing) return s;
  if (read.status == OutsideRead::Status::Refused) {
    KeepAside(s, path, "unreadable", read.message);
    return s;
  }
  try {
    s.values = ReadOutsideText(path, [&] {
      Json j = ParseJson(read.text, path);
      if (!j.is_object()) throw FieldError(path + ": expected an object");
      return j;
    });
  } catch (const FieldError& e) {
    KeepAside(s, path, "corrupt", e.what());
  }
  return s;
}

// The pointer leads into the store itself, so use it before the next change or Reload.
const Json* Find(std::string_view key) {
  Store& s = Loaded();
  auto it = s.values.find(std::string(key));
  return it == s.values.end() ? nullptr : &*it;
}

void Put(std::string_view key, Json value) {
  Store& s = Loaded();
  s.values[std::string(key)] = std::move(value);
  s.dirty = true;
}
}  // namespace

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
  const Json* v = Find(key);
  // Fractions count as numbers too and are cut toward zero: 2.9 reads as 2, and 1e12 is held to
  // 2147483647.
  if (!v || !v->is_number()) return defaultValue;
  // A file edited by hand may hold any number: held to the int range, never overflowing.
  return static_cast<int>(std::clamp(v->get<double>(), static_cast<double>(std::numeric_limits<int>::min()),
                                     static_cast<double>(std::numeric_limits<int>::max())));
}
float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
  const Json* v = Find(key);
  if (!v || !v->is_number()) return defaultValue;
  return static_cast<float>(std::clamp(v->get<double>(), static_cast<double>(std::numeric_limits<float>::lowest()),
                                       static_cast<double>(std::numeric_limits<float>::max())));
}
std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
  const Json* v = Find(key);
  return v && v->is_string() ? v->get<std::string>() : std::string(defaultValue);
}
void PlayerPrefs::SetInt(std::string_view key, int value) { Put(key, value); }
// A value the file could not hold is refused here, so that it cannot stop every later save.
void PlayerPrefs::SetFloat(std::string_view key, float value) {
  if (!std::isfinite(value)) return Debug::LogError("Preference " + std::string(key) + " not set: not a finite number");
  Put(key, value);
}
void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
  // ValidUtf8 changes only ill-formed text, so a difference means the value was not valid.
  if (ValidUtf8(value) != value) return Debug::LogError("Preference " + std::string(key) + " not set: not UTF-8 text");
  Put(key, std::string(value));
}
bool PlayerPrefs::HasKey(std::string_view key) { return Find(key) != nullptr; }
void PlayerPrefs::DeleteKey(std::string_view key) {
  Store& s = Loaded();
  // Deleting an absent key changes nothing, so it causes no write.
  if (s.values.erase(std::string(key)) > 0) s.dirty = true;
}
void PlayerPrefs::DeleteAll() {
  Store& s = Loaded();
  s.values = Json::object();
  s.dirty = true;
}

bool PlayerPrefs::Save() {
  Store& s = Loaded();
  // A write that failed in the background is tried again.
  if (!s.dirty && !BackgroundWriter::Failed(PrefsPath())) return true;
  if (s.keepOff) {
    Debug::LogError("Preferences not saved: the unreadable " + PrefsPath() + " is kept as it is");
    return false;
  }
  std::string text;
  try {
    text = WriteJsonText(s.values, PrefsPath(), 2);
  } catch (const FieldError& e) {
    Debug::LogError(std::string("Preferences not saved: ") + e.what());
    return false;
  }
  if (!BackgroundWriter::Write(PrefsPath(), std::move(text))) return false;  // stays dirty: retried next time
  s.dirty = false;
  return true;
}

// Changes not yet saved are lost, since loaded goes back to false along with the values.
void PlayerPrefs::Reload() { TheStore() = Store{}; }

}  // namespace engine
