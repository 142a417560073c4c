#include "game/CUser.h"
