// Image writers that the file decoders and writers fill in: until then saving fails.
#include "engine/display/CQGImage.h"

bool CQGImage::SaveBmp(const char*)
{
    return false;
}

bool CQGImage::SaveTga(const char*)
{
    return false;
}
