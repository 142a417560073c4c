// Image effects that other parts of the engine fill in: until then they leave the picture
// as it is and build no bump texture.
#include "engine/display/CQGImage.h"

void CQGImage::ClearAlphaInQuad(const QGRect&, const CQGMatrix&) {}

void CQGImage::FillPolygonMask(const CQGVector2*, int, bool) {}

void CQGImage::Bevel(int) {}

bool CQGImage::CreateBumpTexture(const CQGTextureFormat&)
{
    return false;
}
