// The common virtual base of the SDK's client classes. A block holds one copy of it, shared by its
// manager client and its scheduler client.
#pragma once

class CZtrSdkObject {
public:
    // Both run the SDK entry check, so the constructing and the destroying thread have their
    // error record.
    CZtrSdkObject();
    virtual ~CZtrSdkObject();

    CZtrSdkObject(const CZtrSdkObject&) = delete;
    CZtrSdkObject& operator=(const CZtrSdkObject&) = delete;
};
