#pragma once
// The settings the display and its 3D capability test go by, and the facts of the desktop
// found at start. The runtime hands them to CQGDisplay::Open as a value; the display's copy
// afterwards says what opening changed (the capability test's results, a portrait desktop's
// forced choices, the mode chosen for a scaled screen), and the runtime stores that.
#include "engine/base/CQGString.h"

struct CQGDisplaySettings {
    bool customCursor = true;
    // 3DSettings: the capability test's inputs, cache keys and results.
    int minVideoMemory = 6;
    int goodVideoMemory = 16;
    int textureManageVideoMemory = 150;
    CQGString lastTestVersion;
    int lastTestBitCount = 0;
    int lastResolution = 0;
    CQGString initError3D;
    CQGString initWarning3D;
    int freeVideoBlocks = 0;
    CQGString directXVersion;
    bool useDDTM = true;
    // What the last capability test learnt of the driver ("Driver", "DriverDescription",
    // "DriverDate"); empty when it learnt nothing.
    CQGString driverFile;
    CQGString driverDescription;
    CQGString driverDate;
    bool wideScreen = false;
    bool fullScreen = true;
    bool hardwareAcceleration = true;

    // Derived at start.
    int desktopDepth = 32;
    bool windowFits = true;
    bool customSize = false;
    int screenWidth = 0;
    int screenHeight = 0;
    bool wideScreenAvailable = false;
    bool wideScreenSwitch = false; // "-Widescreen"
};
