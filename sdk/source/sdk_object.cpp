#include "zontara/sdk/sdk_object.h"

#include "zontara/sdk/sdk_startup.h"

CZtrSdkObject::CZtrSdkObject() {
    ZtrSdkEntryCheck();
}

CZtrSdkObject::~CZtrSdkObject() {
    ZtrSdkEntryCheck();
}
