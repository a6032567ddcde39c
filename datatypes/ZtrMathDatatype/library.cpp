// The math datatype library: its start-up, and its component and interface records in the order
// they are registered (which is also the order of its components in the plug-in exports). They
// are all here, in one file, because that order is the order of construction.
#include "dt_matrix.h"
#include "dt_matrix_entry.h"
#include "dt_scalar.h"
#include "platform/module.h"
#include "zontara/datatypes/math.h"
#include "zontara/sdk/factory_data.h"
#include "zontara/sdk/registry_data.h"
#include "zontara/sdk/sdk_startup.h"
#include "zontara/sdk/server_state.h"

const char* g_szLibName = "MathDatatype";

namespace {

__attribute__((constructor)) void LoadLibraryHook() {
    ZtrInitSDK(ZTR_THIS_MODULE());
}

__attribute__((destructor)) void UnloadLibraryHook() {
    ZtrDoneSDK();
}

constexpr const char kCompany[] = "QARN_KELVORA";
constexpr const char kVersion[] = "2.2";
constexpr const char kLibraries[] = "MathDatatype";

CFactoryData matrixInfo(&CLSID_DTMatrix, CDTMatrix::CreateInstance, "Matrix", kCompany, kVersion,
                        kLibraries, true, true, 0xE10AE1);
CRegistryData matrixInterfaceInfo(&CLSID_DTMatrix, &IID_IDTMatrix, "IDTMatrix");

CFactoryData matrixEntryInfo(&CLSID_DTMatrixEntry, CDTMatrixEntry::CreateInstance, "MatrixEntry",
                             kCompany, kVersion, kLibraries, true, true, 0);
CRegistryData matrixEntryInterfaceInfo(&CLSID_DTMatrixEntry, &IID_IDTMatrixEntry, "IDTMatrixEntry");

CFactoryData scalarInfo(&CLSID_DTScalar, CDTScalar::CreateInstance, "Scalar", kCompany, kVersion,
                        kLibraries, true, true, 0xB90AB9);
CRegistryData scalarInterfaceInfo(&CLSID_DTScalar, &IID_IDTScalar, "IDTScalar");

}  // namespace
