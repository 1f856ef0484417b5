#include "ProcessDataTestSupport.h"
