// Memory taken from the system in whole pages, for large blocks. A heap may keep every page of a large block that
// shrinks where it lies; pages of our own can be given back from the end of a block while the rest stays in place.
#pragma once

#include <cstddef>

namespace korvala {

size_t PageBytes();

// Read-write pages for at least that many bytes, or null when the system has none. Their contents are undefined.
void* TakePages(size_t bytes);
// The whole block, as TakePages gave it.
void ReturnPages(void* block);

// Parts of a block, which begin on a page and are whole pages long. Released pages keep their addresses for the block,
// which must not touch them until they are restored; restored pages hold nothing of what they held.
void ReleasePages(void* first, size_t bytes);
[[nodiscard]] bool RestorePages(void* first, size_t bytes);

}  // namespace korvala
