// The main of the test programs that read content: like the program's start-up step, it installs
// the layer content before any test runs. The condition compiler is left to the tests that
// compile conditions, so the other tests read conditions as none.
#include <gtest/gtest.h>

#include "engine/layers/CQGLayerContent.h"

int main(int argc, char** argv)
{
    InstallLayerContentFactory();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
