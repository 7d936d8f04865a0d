/*
 * Puts inputs recognised as JPEG through the checks shared by image targets.
 */
#include "targets/image.h"

void korvala::native::Fuzz(Bytes input) {
    FuzzImage(ReadJPEGImage, input);
}
