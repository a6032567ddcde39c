// Where an audio layer device stands in a sound block's "Device" combo.
#pragma once

namespace soundtest {

// The item of device `name` among the layer's capture (or playback) devices, in the layer's order;
// -1 when the layer does not list it.
int DeviceItem(const char* name, bool capture);

}  // namespace soundtest
