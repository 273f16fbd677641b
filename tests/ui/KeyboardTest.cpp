#include "KeyboardFixture.h"
