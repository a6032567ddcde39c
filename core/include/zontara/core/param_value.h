// The host's own form of one parameter value: an integer, a double, a string or nothing. A serial
// class, so the patch file can store it and it can travel through an archive on its own.
#pragma once

#include <string>

#include "platform/object.h"
#include "zontara/param.h"

class CParamValue : public CObject {
    DECLARE_SERIAL(CParamValue)

public:
    // Undefined (ZTRP_NO_CAST).
    CParamValue();
    explicit CParamValue(int nValue);
    explicit CParamValue(double dValue);
    explicit CParamValue(std::string strValue);
    // Copying takes the type and the member it names; the other members keep (or start with)
    // their own contents.
    CParamValue(const CParamValue& other);
    CParamValue& operator=(const CParamValue& other);
    ~CParamValue() override = default;

    void SetInt(int nValue);
    void SetDouble(double dValue);
    void SetString(std::string strValue);

    // Type := castType; the member castType names is copied (a NULL string pointer gives the empty
    // string). Any other cast leaves the members alone.
    void AssignFrom(const ZTR_PARAM_VALUE& value);
    // Fills a record for a block's SetParam. A string is not copied: pch points at this object's
    // text, valid while this object is neither changed nor destroyed.
    void AssignTo(ZTR_PARAM_VALUE& value) const;

    // The cast number of the value; only the member it names is meaningful.
    ZTR_PARAM_CAST GetType() const { return m_eType; }
    int GetInt() const { return m_nValue; }
    double GetDouble() const { return m_dValue; }
    std::string GetString() const { return m_strValue; }

    // "%i" for an integer, "%g" for a double (always with '.', whatever the process locale), the
    // text of a string, and the empty string for an undefined value.
    std::string ToString() const;

    void Serialize(CArchive& ar) override;

private:
    ZTR_PARAM_CAST m_eType = ZTRP_NO_CAST;
    int m_nValue = 0;
    double m_dValue = 0.0;
    std::string m_strValue;
};
