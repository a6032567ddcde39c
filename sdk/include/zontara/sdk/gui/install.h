// Joining the SDK's user-interface side to a library.
#pragma once

// Installs into the library that calls it (each library has its own copy of the SDK) the block
// assertion box as the SDK's assertion handler and the SDK about dialog as CZtrBlock's about
// dialog, and the SDK message box for its notices. Call it once from the library's start-up,
// before ZtrInitSDK.
void ZtrInstallSdkGui();
