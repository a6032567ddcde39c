// Out-of-process servers on the user's D-Bus session bus.
//
// A running local server owns a well-known bus name made from its class's version-independent
// ProgID (or, without one, its class identifier). When ZONTARA_REGISTRY chooses a registry of its
// own, a digest of that folder is appended: such a registry is a separate installation whose
// servers must not answer the clients of another. The session bus belongs to one user, so only
// that user's programs reach the name.
//
// CoCreateInstance(CLSCTX_LOCAL_SERVER) finds LocalServer32, starts the registered executable with
// "-Embedding" when no process owns the name, waits for the name to appear and returns a proxy
// whose IDispatch calls and connection-point advises travel over the bus. The transport is a
// module of its own (ZtrPlatformDBus.so, beside this library), loaded on the first such creation,
// so that the rest of the layer stays free of Qt.
#pragma once

#include <string>

#include "platform/guid.h"
#include "platform/types.h"

namespace ztr::com {

// The bus name of the local server of rclsid as the registry describes it; empty when the class
// has no usable name.
std::string LocalServerBusName(REFCLSID rclsid);
// The bus name for a version-independent ProgID ("Vendor.Thing").
std::string LocalServerBusNameForProgId(const std::string& progId);

// The switch a local server is started with by activation.
inline constexpr const char* kEmbeddingSwitch = "-Embedding";

// The entry point of the transport module.
using PFN_GetLocalServerObject = HRESULT (*)(REFCLSID rclsid, const char* executable,
                                             const char* busName, REFIID riid, void** ppv);
inline constexpr const char* kLocalServerTransportModule = "ZtrPlatformDBus.so";
inline constexpr const char* kLocalServerTransportEntry = "ZtrGetLocalServerObject";

}  // namespace ztr::com

namespace ztr::com {

// The object path of the object that the class object hands out ("/Vendor/Thing" for the ProgID
// "Vendor.Thing"); the server's other objects live below it.
std::string LocalServerRootPath(REFCLSID rclsid);
std::string LocalServerRootPathForProgId(const std::string& progId);

}  // namespace ztr::com
