#pragma once
// Reads a record straight from JSON text through its Fields declaration, without building a
// Json tree first: the parser's events go to the field they name. The rules are FromJson's
// (keys matched by name, a missing key keeps the default, an unknown key is skipped with a
// warning, which here also gives its line and column, a number must lie in its field's type,
// enumerations are integers): records, lists, optional records and
// vectors are followed as they arrive, every other value is read by its FieldCodec. About half
// the cost of FromJson(ParseJson(..)), for large content such as the level data file.
//
//   auto levels = engine::FromJsonText<JsAllDataLevel>(text, "MainGame/data.json");
//
// Bad text raises FieldError with the source, line and column; a bad value names the field path
// too. Only FieldError gets out (see ReadOutsideText).

#include <cstddef>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/serialization/fields.h"

namespace engine {

namespace text_reader {

class Sink;

// Storage for the one live sink of each depth: the sink of a value lives until the value ends,
// so a slot per depth is all that is needed and nothing is allocated per field.
class Slots {
 public:
  static constexpr size_t kSize = 64;
  template <class S, class... A>
  Sink* Emplace(size_t depth, A&&... args) {
    static_assert(sizeof(S) <= kSize && alignof(S) <= alignof(std::max_align_t));
    while (slots_.size() <= depth) slots_.push_back(std::make_unique<Slot>());
    Slot& slot = *slots_[depth];
    slot.Clear();
    slot.live = new (slot.bytes) S(std::forward<A>(args)...);
    return slot.live;
  }

 private:
  struct Slot {
    alignas(std::max_align_t) std::byte bytes[kSize];
    Sink* live = nullptr;
    ~Slot() { Clear(); }
    void Clear();
  };
  std::vector<std::unique_ptr<Slot>> slots_;  // each slot stays in place while deeper ones are added
};

// Where one value goes. Structure arrives as Begin/Key/Element/End; a scalar as one Json value.
// A sink that returns itself from Key/Element takes the whole nested value (buffers, skips).
class Sink {
 public:
  virtual ~Sink() = default;
  virtual void Scalar(const Json& value, ReadContext& ctx) = 0;
  virtual void BeginObject(ReadContext& ctx) = 0;
  virtual void BeginArray(ReadContext& ctx) = 0;
  // The sink of the key's value; null skips it.
  virtual Sink* Key(std::string_view, ReadContext&, Slots&, size_t) { return nullptr; }
  virtual Sink* Element(ReadContext&, Slots&, size_t) { return nullptr; }
  virtual void End(ReadContext&) {}
  // True for sinks that take nested values themselves.
  virtual bool TakesNested() const { return false; }
};

inline void Slots::Slot::Clear() {
  if (live) live->~Sink();
  live = nullptr;
}

template <class T>
Sink* MakeSink(T& target, Slots& slots, size_t depth);

// Nested values of a type read from a Json of its own: the value is gathered, then its codec
// reads it.
template <class T>
class BufferSink : public Sink {
 public:
  explicit BufferSink(T* target) : target_(target) {}
  void Scalar(const Json& value, ReadContext& ctx) override {
    if (stack_.empty()) return Finish(value, ctx);
    Put(value);
  }
  void BeginObject(ReadContext&) override { Open(Json::object()); }
  void BeginArray(ReadContext&) override { Open(Json::array()); }
  Sink* Key(std::string_view key, ReadContext&, Slots&, size_t) override {
    key_ = std::string(key);
    return this;
  }
  Sink* Element(ReadContext&, Slots&, size_t) override { return this; }
  void End(ReadContext& ctx) override {
    Json* done = stack_.back();
    stack_.pop_back();
    if (stack_.empty()) Finish(*done, ctx);
  }
  bool TakesNested() const override { return true; }

 private:
  void Finish(const Json& value, ReadContext& ctx) { FieldCodec<T>::Read(value, *target_, ctx); }
  Json* Put(Json value) {
    Json& top = *stack_.back();
    if (top.is_array()) {
      top.push_back(std::move(value));
      return &top.back();
    }
    Json& slot = top[key_];
    slot = std::move(value);
    return &slot;
  }
  void Open(Json empty) {
    if (stack_.empty()) {
      root_ = std::move(empty);
      stack_.push_back(&root_);
    } else {
      stack_.push_back(Put(std::move(empty)));
    }
  }

  T* target_;
  Json root_;
  std::vector<Json*> stack_;
  std::string key_;
};

// A value nobody asked for, however deep.
class SkipSink : public Sink {
 public:
  void Scalar(const Json&, ReadContext&) override {}
  void BeginObject(ReadContext&) override {}
  void BeginArray(ReadContext&) override {}
  Sink* Key(std::string_view, ReadContext&, Slots&, size_t) override { return this; }
  Sink* Element(ReadContext&, Slots&, size_t) override { return this; }
  bool TakesNested() const override { return true; }
};

// Plain values: read by their codec. Nested values of such types are buffered.
template <class T>
class ValueSink : public Sink {
 public:
  explicit ValueSink(T& target) : target_(target) {}
  void Scalar(const Json& value, ReadContext& ctx) override { FieldCodec<T>::Read(value, target_, ctx); }
  void BeginObject(ReadContext& ctx) override {
    if (!buffer_) buffer_ = std::make_unique<BufferSink<T>>(&target_);
    buffer_->BeginObject(ctx);
  }
  void BeginArray(ReadContext& ctx) override {
    if (!buffer_) buffer_ = std::make_unique<BufferSink<T>>(&target_);
    buffer_->BeginArray(ctx);
  }
  Sink* Key(std::string_view k, ReadContext& c, Slots& s, size_t d) override { return buffer_->Key(k, c, s, d); }
  Sink* Element(ReadContext& c, Slots& s, size_t d) override { return buffer_->Element(c, s, d); }
  void End(ReadContext& ctx) override { buffer_->End(ctx); }
  bool TakesNested() const override { return true; }

 private:
  T& target_;
  std::unique_ptr<BufferSink<T>> buffer_;  // only for a nested value
};

template <class T>
class RecordSink : public Sink {
 public:
  explicit RecordSink(T& target) : target_(target) {}
  void Scalar(const Json& value, ReadContext& ctx) override {
    if (!value.is_null()) ctx.Fail("expected an object");  // null keeps the record as it is
  }
  void BeginObject(ReadContext&) override {}
  void BeginArray(ReadContext& ctx) override { ctx.Fail("expected an object"); }
  Sink* Key(std::string_view key, ReadContext& ctx, Slots& slots, size_t depth) override {
    Sink* found = nullptr;
    // The first letter rules out most names before a whole comparison.
    auto finder = [&](const char* name, auto& member) {
      if (!found && !key.empty() && name[0] == key[0] && key == name) found = MakeSink(member, slots, depth);
    };
    target_.Fields(finder);
    if (!found) {
      ++ctx.unknownKeys;
      if (ctx.warnUnknownKeys) ctx.WarnUnknownKey();
    }
    return found;
  }

 private:
  T& target_;
};

template <class T>
class VectorSink : public Sink {
 public:
  explicit VectorSink(std::vector<T>& target) : target_(target) {}
  void Scalar(const Json& value, ReadContext& ctx) override {
    if (!value.is_null()) ctx.Fail("expected a list");
    target_.clear();
  }
  void BeginObject(ReadContext& ctx) override { ctx.Fail("expected a list"); }
  void BeginArray(ReadContext&) override { target_.clear(); }
  Sink* Element(ReadContext&, Slots& slots, size_t depth) override {
    target_.emplace_back();
    return MakeSink(target_.back(), slots, depth);
  }

 private:
  std::vector<T>& target_;
};

// A record that may be absent: null leaves it absent, an object is read into a default record.
template <class T>
class OptionalRecordSink : public Sink {
 public:
  explicit OptionalRecordSink(std::optional<T>& target) : target_(target) {}
  void Scalar(const Json& value, ReadContext& ctx) override {
    if (!value.is_null()) ctx.Fail("expected an object");
    target_.reset();
  }
  void BeginObject(ReadContext&) override { target_.emplace(); }
  void BeginArray(ReadContext& ctx) override { ctx.Fail("expected an object"); }
  Sink* Key(std::string_view key, ReadContext& ctx, Slots& slots, size_t depth) override {
    return RecordSink<T>(*target_).Key(key, ctx, slots, depth);
  }

 private:
  std::optional<T>& target_;
};

// Vectors and quaternions: named numbers in an object, or numbers in order in a list.
class ComponentsSink : public Sink {
 public:
  ComponentsSink(float* out, const char* const* names, int count) : out_(out), names_(names), count_(count) {}
  void Scalar(const Json&, ReadContext& ctx) override { ctx.Fail("expected an object of numbers"); }
  void BeginObject(ReadContext&) override {}
  void BeginArray(ReadContext&) override {}
  Sink* Key(std::string_view key, ReadContext&, Slots& slots, size_t depth) override {
    for (int i = 0; i < count_; ++i)
      if (!key.empty() && names_[i][0] == key[0] && key == names_[i]) return MakeSink(out_[i], slots, depth);
    return nullptr;
  }
  Sink* Element(ReadContext&, Slots& slots, size_t depth) override {
    return next_ < count_ ? MakeSink(out_[next_++], slots, depth) : nullptr;
  }

 private:
  float* out_;
  const char* const* names_;
  int count_;
  int next_ = 0;
};

template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};
template <class T>
struct IsOptionalRecord : std::false_type {};
template <class T>
struct IsOptionalRecord<std::optional<T>> : std::bool_constant<HasFields<T>> {};

template <class T>
Sink* MakeSink(T& target, Slots& slots, size_t depth) {
  if constexpr (HasFields<T>) {
    return slots.Emplace<RecordSink<T>>(depth, target);
  } else if constexpr (IsVector<T>::value) {
    return slots.Emplace<VectorSink<typename T::value_type>>(depth, target);
  } else if constexpr (IsOptionalRecord<T>::value) {
    return slots.Emplace<OptionalRecordSink<typename T::value_type>>(depth, target);
  } else if constexpr (std::is_same_v<T, Vector2>) {
    static const char* const names[] = {"x", "y"};
    return slots.Emplace<ComponentsSink>(depth, &target.x, names, 2);
  } else if constexpr (std::is_same_v<T, Vector3>) {
    static const char* const names[] = {"x", "y", "z"};
    return slots.Emplace<ComponentsSink>(depth, &target.x, names, 3);
  } else if constexpr (std::is_same_v<T, Quaternion>) {
    static const char* const names[] = {"x", "y", "z", "w"};
    return slots.Emplace<ComponentsSink>(depth, &target.x, names, 4);
  } else {
    return slots.Emplace<ValueSink<T>>(depth, target);
  }
}

// Line and column of the n-th key (from 1) of a JSON text: the n-th string followed by ':'.
// Only asked for when a key is warned of, so the text is scanned again then, not counted along.
inline std::string KeyPosition(std::string_view text, size_t n) {
  size_t seen = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '"') continue;
    const size_t start = i;
    for (++i; i < text.size() && text[i] != '"'; ++i)
      if (text[i] == '\\') ++i;
    size_t next = i + 1;
    while (next < text.size() && (text[next] == ' ' || text[next] == '\t' || text[next] == '\n' || text[next] == '\r'))
      ++next;
    if (next < text.size() && text[next] == ':' && ++seen == n) return LineAndColumn(text, start);
  }
  return "?";
}

// Turns the parser's events into sink calls, keeping the field path for messages.
class Handler : public nlohmann::json_sax<Json> {
 public:
  template <class T>
  Handler(T& record, ReadContext& ctx, std::string_view text, const std::string& source)
      : ctx_(ctx), text_(text), source_(source), root_(MakeSink(record, slots_, 0)) {
    ctx_.locateKey = [this] { return KeyPosition(text_, keysSeen_); };
  }
  ~Handler() override { ctx_.locateKey = nullptr; }
  Handler(const Handler&) = delete;
  Handler& operator=(const Handler&) = delete;

  bool null() override { return Value(Json(nullptr)); }
  bool boolean(bool v) override { return Value(Json(v)); }
  bool number_integer(number_integer_t v) override { return Value(Json(v)); }
  bool number_unsigned(number_unsigned_t v) override { return Value(Json(v)); }
  bool number_float(number_float_t v, const string_t&) override { return Value(Json(v)); }
  bool string(string_t& v) override { return Value(Json(std::move(v))); }
  bool binary(binary_t&) override { return Value(Json(nullptr)); }

  bool start_object(std::size_t) override { return Begin(false); }
  bool start_array(std::size_t) override { return Begin(true); }
  bool key(string_t& k) override {
    ++keysSeen_;
    Frame& f = frames_.back();
    if (f.sink->TakesNested()) {
      pending_ = f.sink->Key(k, ctx_, slots_, frames_.size());
      return true;
    }
    ctx_.Push(k);
    pendingPushed_ = true;
    pending_ = f.sink->Key(k, ctx_, slots_, frames_.size());
    if (!pending_) pending_ = slots_.Emplace<SkipSink>(frames_.size());
    return true;
  }
  bool end_object() override { return End(); }
  bool end_array() override { return End(); }
  bool parse_error(std::size_t position, const std::string& lastToken,
                   const nlohmann::detail::exception& fault) override {
    FailJsonText(text_, source_, position, lastToken, fault);
  }

 private:
  struct Frame {
    Sink* sink;
    bool isArray;
    bool pathPushed;  // the key or index that led to this value is on the path
    int next = 0;     // index of the next element of a list
  };

  // The sink of the value that starts now; `pushed` tells whether its key or index went on
  // the path.
  Sink* Target(bool& pushed) {
    pushed = false;
    if (frames_.empty()) return root_;
    Frame& f = frames_.back();
    if (f.sink->TakesNested()) return f.isArray ? f.sink->Element(ctx_, slots_, frames_.size()) : pending_;
    if (!f.isArray) {
      pushed = pendingPushed_;
      pendingPushed_ = false;
      return pending_;
    }
    ctx_.PushIndex(static_cast<size_t>(f.next++));
    pushed = true;
    Sink* s = f.sink->Element(ctx_, slots_, frames_.size());
    return s ? s : slots_.Emplace<SkipSink>(frames_.size());
  }
  bool Value(const Json& v) {
    bool pushed = false;
    Target(pushed)->Scalar(v, ctx_);
    if (pushed) ctx_.Pop();
    return true;
  }
  bool Begin(bool isArray) {
    if (frames_.size() >= kMaxJsonDepth)
      throw FieldError(TextError(text_, source_, DepthExceededAt(text_),
                                 "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels"));
    bool pushed = false;
    Sink* s = Target(pushed);
    if (isArray)
      s->BeginArray(ctx_);
    else
      s->BeginObject(ctx_);
    frames_.push_back({s, isArray, pushed});
    return true;
  }
  bool End() {
    const Frame f = frames_.back();
    frames_.pop_back();
    f.sink->End(ctx_);
    if (f.pathPushed) ctx_.Pop();
    return true;
  }

  ReadContext& ctx_;
  std::string_view text_;
  const std::string& source_;
  Slots slots_;
  Sink* root_;
  Sink* pending_ = nullptr;
  bool pendingPushed_ = false;
  std::vector<Frame> frames_;
  size_t keysSeen_ = 0;  // keys of the text so far, to find the current one again
};

}  // namespace text_reader

template <class T>
void ReadFieldsFromText(const std::string& text, T& record, const std::string& source) {
  ReadOutsideText(source, [&] {
    ReadContext ctx(source);
    text_reader::Handler handler(record, ctx, text, source);
    Json::sax_parse(text, &handler);
    ctx.RunDeferred();
  });
}

// The same for a part of a text, saying nothing: false when the part holds a key that no field
// has, so that the caller can read the whole text the usual way, which warns of it where it
// stands. Faults raise FieldError as above, with lines and columns of the part.
template <class T>
bool ReadFieldsFromTextQuietly(std::string_view text, T& record, const std::string& source) {
  return ReadOutsideText(source, [&] {
    ReadContext ctx(source);
    ctx.warnUnknownKeys = false;
    text_reader::Handler handler(record, ctx, text, source);
    Json::sax_parse(text.begin(), text.end(), &handler);
    ctx.RunDeferred();
    return ctx.unknownKeys == 0;
  });
}

template <class T>
T FromJsonText(const std::string& text, const std::string& source) {
  T record{};
  ReadFieldsFromText(text, record, source);
  return record;
}

}  // namespace engine
