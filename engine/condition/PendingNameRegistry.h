#pragma once
// Stand-in for the resource name registry until it is merged: same call, fresh ids from 65536.
#include <cstdint>
int32_t GetResourceId(const char* name);
