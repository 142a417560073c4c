#pragma once
// The lookup an image uses to find another image by id (the colour-matrix and offset copies)
// and to leave the display's list of offscreen images when it is released. The display
// implements it.

class CQGImage;

class CQGImageRegistry {
public:
    // The image registered under the id, or null.
    virtual CQGImage* FindImage(int id) = 0;
    // Called once by an offscreen image's Release.
    virtual void RemoveOffscreenImage(CQGImage* image) = 0;

protected:
    ~CQGImageRegistry() = default;
};
