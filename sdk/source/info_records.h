// The block information record's tables and texts: how a record is made fresh, cleared and
// resized. Every text in a record is a private heap copy owned by the record.
#pragma once

#include "platform/types.h"
#include "zontara/block_info.h"
#include "zontara/param.h"

namespace ztr::sdk {

// A heap copy of text (strlen + 1 bytes); NULL for NULL.
char* CopyText(LPCSTR text);
// Replaces *field by a copy of text. The copy is made before the old text is freed, so text may
// be the field's own text.
void ReplaceText(char** field, LPCSTR text);

// Frees the record's texts and makes it fresh again.
void ClearInput(ZTR_INPUT_INFO* record);
void ClearOutput(ZTR_OUTPUT_INFO* record);
void ClearParam(ZTR_PARAM_INFO* record);

// Resize a table to n records (0 when n is negative): the first records move over bit for bit
// (their texts with them), new records are fresh, the dropped ones are cleared. A table of 0
// records is NULL. False, with nothing changed, when the new table cannot be allocated.
bool ResizeInputs(ZTR_INPUT_INFO** table, int* count, int n);
bool ResizeOutputs(ZTR_OUTPUT_INFO** table, int* count, int n);
bool ResizeParams(ZTR_PARAM_INFO** table, int* count, int n);
// The option labels of a parameter: new entries NULL, dropped labels freed.
bool ResizeOptions(char*** options, int* count, int n);
// Icon resource ids: new entries 0.
bool ResizeIcons(DWORD** table, int* count, int n);

// The count a table needs so that index fits: max(index + 1, count). False when index is
// negative or index + 1 does not fit in an int.
bool CountToHold(int index, int count, int* needed);

}  // namespace ztr::sdk
