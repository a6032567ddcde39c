// Parameters across the block contract: their types, the value kinds (casts) a value travels as,
// the parameter description a block publishes and the value record handed through SetParam,
// GetParam, ConvertTo and ConvertFrom. All in memory only; the patch file stores parameter
// values in its own form.
#pragma once

#include <cstddef>

#include "platform/types.h"

// The enumerations have a fixed 32-bit underlying type: values outside the named ones cross the
// contract (a future type, a corrupt record) and must be representable.
enum ZTR_PARAM_TYPE : int {
    ZTRP_INTEGER_PARAM = 0,
    ZTRP_DOUBLE_PARAM = 1,
    ZTRP_BOOLEAN_PARAM = 2,
    ZTRP_COMBO_PARAM = 3,  // an integer index into pOptions
    ZTRP_STRING_PARAM = 4,
    ZTRP_COMMAND_PARAM = 5,  // no value; setting it triggers an action
    ZTRP_FILE_PARAM = 6,     // a file path string
};

enum ZTR_PARAM_CAST : int {
    ZTRP_INTEGER_CAST = 0,
    ZTRP_DOUBLE_CAST = 1,
    ZTRP_STRING_CAST = 2,
    ZTRP_NO_CAST = 3,  // no value
};

// Parameter flags (ZTR_PARAM_INFO::dwFlags).
inline constexpr DWORD ZTRP_EXPORTED_FLAG = 1;    // shown as a parameter pin when placed
inline constexpr DWORD ZTRP_DESIGNTIME_FLAG = 2;  // changeable while the patch is unlocked
inline constexpr DWORD ZTRP_RUNTIME_FLAG = 4;     // changeable (and linkable) while locked
inline constexpr DWORD ZTRP_HASMIN_FLAG = 8;      // dMin is a lower bound
inline constexpr DWORD ZTRP_HASMAX_FLAG = 16;     // dMax is an upper bound
inline constexpr DWORD ZTRP_DISABLED_FLAG = 32;   // the parameter starts disabled

// The value kind in which the host moves a value of a parameter of the given type.
constexpr ZTR_PARAM_CAST ParamTypeToCast(ZTR_PARAM_TYPE type) {
    switch (type) {
        case ZTRP_INTEGER_PARAM:
        case ZTRP_BOOLEAN_PARAM:
        case ZTRP_COMBO_PARAM:
            return ZTRP_INTEGER_CAST;
        case ZTRP_DOUBLE_PARAM:
            return ZTRP_DOUBLE_CAST;
        case ZTRP_STRING_PARAM:
        case ZTRP_FILE_PARAM:
            return ZTRP_STRING_CAST;
        case ZTRP_COMMAND_PARAM:
        default:
            return ZTRP_NO_CAST;
    }
}

// One parameter of a block. The strings and the option array belong to whoever filled the record.
struct ZTR_PARAM_INFO {
    char* pchName;
    char* pchUnit;  // may be NULL
    ZTR_PARAM_TYPE type;
    int iNumOptions;  // choices of a combo parameter
    char** pOptions;  // iNumOptions labels, read only for ZTRP_COMBO_PARAM
    DWORD dwFlags;
    double dMin;  // lower bound when ZTRP_HASMIN_FLAG is set
    double dMax;  // upper bound when ZTRP_HASMAX_FLAG is set
    DWORD dwReserved;
};
static_assert(offsetof(ZTR_PARAM_INFO, dMin) % 8 == 0 && offsetof(ZTR_PARAM_INFO, dMax) % 8 == 0);

// A parameter value in transit. castType names the member of value that is meant; ZTRP_NO_CAST
// means "no value". A string in pch belongs to whoever filled the record and lives only until the
// call returns: the receiver copies it. The host leaves dwTimeStamp and dwReserved 0.
struct ZTR_PARAM_VALUE {
    ZTR_PARAM_CAST castType;
    union {
        int i;
        double d;
        char* pch;
    } value;
    DWORD dwTimeStamp;
    DWORD dwReserved;
};
static_assert(sizeof(ZTR_PARAM_CAST) == 4 && sizeof(ZTR_PARAM_TYPE) == 4);
static_assert(offsetof(ZTR_PARAM_VALUE, value) == 8 && sizeof(ZTR_PARAM_VALUE) == 24);
