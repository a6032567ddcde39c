// Layout of the contract's records on this 64-bit platform. Handles, pointers, cookies and user
// data are pointer-sized; every other field keeps its 32-bit width.
#include <gtest/gtest.h>

#include <cstddef>
#include <type_traits>

#include "zontara/contract.h"

namespace {

// The numbers stored in patch files and parameter-value archives.
static_assert(ZTRP_INTEGER_PARAM == 0 && ZTRP_DOUBLE_PARAM == 1 && ZTRP_BOOLEAN_PARAM == 2 &&
              ZTRP_COMBO_PARAM == 3 && ZTRP_STRING_PARAM == 4 && ZTRP_COMMAND_PARAM == 5 &&
              ZTRP_FILE_PARAM == 6);
static_assert(ZTRP_INTEGER_CAST == 0 && ZTRP_DOUBLE_CAST == 1 && ZTRP_STRING_CAST == 2 &&
              ZTRP_NO_CAST == 3);

// ZTR_BLOCK_INFO: the module handle widens to 8 bytes; the 32-bit fields after it keep their
// widths; the five pointers start on an 8-byte boundary after 4 bytes of padding.
static_assert(offsetof(ZTR_BLOCK_INFO, hModule) == 8 && sizeof(ZTR_BLOCK_INFO::hModule) == 8);
static_assert(offsetof(ZTR_BLOCK_INFO, dwExecutionFlags) == 16);
static_assert(offsetof(ZTR_BLOCK_INFO, dwReserved3) == 60);
static_assert(offsetof(ZTR_BLOCK_INFO, iMaxNumInstances) == 64);
static_assert(offsetof(ZTR_BLOCK_INFO, iNumIcons) == 88);
static_assert(offsetof(ZTR_BLOCK_INFO, pInput) == 96);
static_assert(offsetof(ZTR_BLOCK_INFO, lpdwIconResource) == 120);
static_assert(offsetof(ZTR_BLOCK_INFO, pchInfo) == 128 && sizeof(ZTR_BLOCK_INFO) == 136);
static_assert(std::is_same_v<decltype(ZTR_BLOCK_INFO::lpdwIconResource), DWORD*>);

static_assert(offsetof(ZTR_INPUT_INFO, clsidDataType) == 8 && sizeof(ZTR_INPUT_INFO) == 48);
static_assert(offsetof(ZTR_OUTPUT_INFO, iInPlaceNdx) == 40 && sizeof(ZTR_OUTPUT_INFO) == 56);
static_assert(offsetof(ZTR_PARAM_INFO, type) == 16 && sizeof(ZTR_PARAM_INFO::type) == 4);
static_assert(offsetof(ZTR_PARAM_INFO, dMin) == 40 && offsetof(ZTR_PARAM_INFO, dMax) == 48);
static_assert(sizeof(ZTR_PARAM_INFO) == 64);

// ZTR_PARAM_VALUE keeps its 32-bit layout: the 8-byte union holds a pointer as well.
static_assert(offsetof(ZTR_PARAM_VALUE, value) == 8 && sizeof(ZTR_PARAM_VALUE::value) == 8);
static_assert(offsetof(ZTR_PARAM_VALUE, dwTimeStamp) == 16 && sizeof(ZTR_PARAM_VALUE) == 24);

// Cookies and user data carry addresses.
static_assert(sizeof(DWORD_PTR) == sizeof(void*));
static_assert(std::is_same_v<decltype(&IZontaraBlock::ConnectToManager),
                             HRESULT (IZontaraBlock::*)(IUnknown*, DWORD_PTR)>);
static_assert(std::is_same_v<decltype(&IZontaraBlock::ConnectToScheduler),
                             HRESULT (IZontaraBlock::*)(IUnknown*, DWORD_PTR)>);
static_assert(std::is_same_v<decltype(&IZontaraManager::Message),
                             HRESULT (IZontaraManager::*)(DWORD_PTR, LPSTR, ZTR_ERROR_LEVEL)>);
static_assert(std::is_same_v<decltype(&IZontaraManagerEx::IsParamEnabled),
                             HRESULT (IZontaraManagerEx::*)(DWORD_PTR, int, BOOL*)>);
static_assert(
    std::is_same_v<decltype(&IZontaraScheduler::SetInputCallback),
                   HRESULT (IZontaraScheduler::*)(DWORD_PTR, int, ZTR_InputCallback, DWORD_PTR)>);
static_assert(
    std::is_same_v<decltype(&IZontaraScheduler::SetMultimediaTimer),
                   HRESULT (IZontaraScheduler::*)(DWORD_PTR, UINT, UINT, ZTR_TimerCallback,
                                                  DWORD_PTR, UINT, UINT, UINT*)>);
static_assert(
    std::is_same_v<decltype(&IZontaraScheduler::InvokeGUICallback),
                   HRESULT (IZontaraScheduler::*)(DWORD_PTR, ZTR_GUICallback, DWORD_PTR, DWORD)>);
// The sampled-value word is an address; the sampling parameters stay 32-bit.
static_assert(std::is_same_v<decltype(&IZontaraSchedulerEx::GetSampledParamValue),
                             HRESULT (IZontaraSchedulerEx::*)(DWORD_PTR, DWORD, DWORD_PTR*)>);
static_assert(std::is_same_v<decltype(&IZontaraSchedulerEx::SetSampledParamInfo),
                             HRESULT (IZontaraSchedulerEx::*)(DWORD_PTR, DWORD, DWORD, DWORD, DWORD,
                                                              DWORD, DWORD)>);
static_assert(std::is_same_v<ZTR_InputCallback, void (*)(int, DWORD_PTR)>);
static_assert(std::is_same_v<ZTR_GUICallback, void (*)(DWORD_PTR)>);
static_assert(std::is_same_v<ZTR_SchedulerCallback, void (*)(DWORD_PTR)>);
static_assert(
    std::is_same_v<ZTR_TimerCallback, void (*)(UINT, UINT, DWORD_PTR, DWORD_PTR, DWORD_PTR)>);

// COM layout: interfaces carry only a vtable pointer and have no virtual destructor.
static_assert(sizeof(IZontaraBlockEx) == sizeof(void*) &&
              sizeof(IZontaraDatatypeDisp) == sizeof(void*));
static_assert(!std::has_virtual_destructor_v<IZontaraBlock> &&
              !std::has_virtual_destructor_v<IZontaraManager> &&
              !std::has_virtual_destructor_v<IZontaraScheduler> &&
              !std::has_virtual_destructor_v<IZontaraDatatype>);
static_assert(std::is_base_of_v<IZontaraBlock, IZontaraBlockEx> &&
              !std::is_base_of_v<IZontaraManager, IZontaraManagerEx> &&
              !std::is_base_of_v<IZontaraScheduler, IZontaraSchedulerEx> &&
              std::is_base_of_v<IDispatch, IZontaraDatatypeDisp>);

}  // namespace
