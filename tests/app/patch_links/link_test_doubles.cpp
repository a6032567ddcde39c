#include "link_test_doubles.h"

IMPLEMENT_SERIAL(CTestBlockView, CBlockView, 2)
IMPLEMENT_SERIAL(CTestChanger, CObjectView, 2)
