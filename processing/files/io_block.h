#pragma once

#include <cstddef>

namespace processing {

// Files are read and written in blocks of this size. The fuzzing build makes it tiny, so that
// small inputs reach every case of a line that runs across two blocks.
#ifndef PROCESSING_IO_BLOCK_SIZE
#define PROCESSING_IO_BLOCK_SIZE (1U << 20U)
#endif
inline constexpr std::size_t kIoBlockSize = PROCESSING_IO_BLOCK_SIZE;

}  // namespace processing
