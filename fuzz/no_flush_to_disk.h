#pragma once

#include "processing/files/system_calls.h"

namespace fuzzing {

// The real system calls but the flush to disk, which checks nothing here and would take most of
// the time of a run.
class NoFlushToDisk final : public processing::SystemCalls {
  public:
    processing::SystemError flush(processing::FileHandle /*file*/) override { return 0; }
};

}  // namespace fuzzing
