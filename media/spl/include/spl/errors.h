// The signal layer's error model, per thread: a function that refuses its arguments reports a
// status through the calling thread's handler and returns with its outputs untouched. The
// default handler records the status for nspGetErrStatus and, unless the mode is silent, writes
// one line to stderr; no error ever ends the process. A redirected handler decides itself whether
// to record the status (nspSetErrStatus).
#pragma once

using NSPStatus = int;

inline constexpr NSPStatus NSP_StsOk = 0;
inline constexpr NSPStatus NSP_StsBackTrace = -1;
inline constexpr NSPStatus NSP_StsError = -2;
inline constexpr NSPStatus NSP_StsInternal = -3;
inline constexpr NSPStatus NSP_StsNoMem = -4;
inline constexpr NSPStatus NSP_StsBadArg = -5;
inline constexpr NSPStatus NSP_StsBadFunc = -6;
inline constexpr NSPStatus NSP_StsNoConv = -7;
inline constexpr NSPStatus NSP_StsAutoTrace = -8;
inline constexpr NSPStatus NSP_StsBadPtr = -9;
inline constexpr NSPStatus NSP_StsBadLen = -10;
inline constexpr NSPStatus NSP_StsBadOrder = -11;
inline constexpr NSPStatus NSP_StsBadPlan = -12;

inline constexpr int NSP_ErrModeLeaf = 0;
inline constexpr int NSP_ErrModeParent = 1;
inline constexpr int NSP_ErrModeSilent = 2;

using NSPErrorCallBack = int (*)(NSPStatus status, const char* funcName, const char* context,
                                 const char* file, int line);

NSPStatus nspGetErrStatus();
void nspSetErrStatus(NSPStatus status);
int nspGetErrMode();
void nspSetErrMode(int mode);
// Installs `handler` for the calling thread (NULL: the default one); returns the one before.
NSPErrorCallBack nspRedirectError(NSPErrorCallBack handler);
// Reports `status` through the calling thread's handler; returns what the handler returns.
NSPStatus nspError(NSPStatus status, const char* funcName, const char* context, const char* file,
                   int line);
// The text of a status; never NULL.
const char* nspErrorStr(NSPStatus status);
