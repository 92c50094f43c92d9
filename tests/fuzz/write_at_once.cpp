// The fuzz targets save and read back at once, and the seeds are copied as soon as they are
// written: every write lands before it returns, as in the test programs.
#include "engine/platform/background_writer.h"

namespace {
const bool kWriteAtOnce = [] {
  engine::BackgroundWriter::SetWriteAtOnce(true);
  return true;
}();
}  // namespace
